#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

// The options our programs take besides the four start switches.
struct TCommandLine {
    bool simulateGiven = false;
    QStringList simulate; // model names; both when --simulate has no list
    QString dataDir;
    bool trace = false;
    QString screenshotDir; // --screenshot DIR: pictures of every page, then exit
    QStringList rest;      // everything else, in order
    QString error;         // set when an option is malformed
};

TCommandLine ParseCommandLine(const QStringList& arguments);

} // namespace kavix
