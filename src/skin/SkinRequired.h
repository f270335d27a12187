#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

// The element names a window looks up in its skin description file. Required names are the
// ones the window cannot do without; optional names are used when the file has them. Each
// window layer says its own; the shell, which knows every window, lists them all
// (app/window/SkinWindows.h).
struct TSkinWindowNames {
    QString file; // the description file the window loads
    QStringList required;
    QStringList optional;
};

} // namespace kavix
