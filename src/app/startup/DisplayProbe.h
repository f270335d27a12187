#pragma once

#include <QString>

namespace kavix {

// Whether the platform Qt is about to load can reach its display. Qt itself aborts when it
// cannot; the driver asks first and says so in one line.
struct TDisplayProbe {
    bool reachable = false;
    QString problem; // when not reachable: what is missing, for the user
};

TDisplayProbe ProbeDisplay();

} // namespace kavix
