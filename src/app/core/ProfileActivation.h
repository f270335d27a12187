#pragma once

#include <QStringList>

namespace kavix {

class TClassDevice;
class TDriverCore;
class TProfileFiles;

// The failures a model had counted before a write, so that only the write's own are said.
struct TWriteMark {
    int saveFailures = 0;
    int deviceFailures = 0;
};

TWriteMark MarkWrite(const TProfileFiles& files);

// What failed of the class's write since the mark, each as one sentence ("the PV21HK5 did not
// answer; ..."); empty when the device is present and took it and its files were saved.
QStringList WriteFailures(const TClassDevice& c, const TProfileFiles& files,
                          const TWriteMark& mark);

// Makes profile (0-4) the class's current and start-up profile and writes it to the device:
// through the core's switchProfile when the shell set one (the window's own switch, the one a
// game switch takes), else by the class's own apply. Returns the failures, as WriteFailures
// does; a class without profile files, or absent, gets nothing.
QStringList ActivateProfile(TDriverCore& core, TClassDevice& c, int profile);

} // namespace kavix
