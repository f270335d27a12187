#pragma once

#include <QString>
#include <cstdint>

namespace kavix {

// Process-wide application state, owned by the core (TDriverCore::state).
struct TAppState {
    bool showOnFirstAttach = true;
    bool deleteSettingsOnExit = false;
    bool demoMode = false;
    bool hidEventsEnabled = false;
    bool initDone = false;
    bool exitMark = false;
    QString webAddress;
    int32_t languageSetting = -1;
};

// The four start switches; each is compared whole and case-sensitively, others are ignored.
struct TStartSwitches {
    bool destroy = false;
    bool destroyDelete = false;
    bool hide = false;
    bool demo = false;
};

TStartSwitches ParseStartSwitches(const QStringList& arguments);

// The state a driver starts with under the given switches.
TAppState InitialAppState(const TStartSwitches& switches);

} // namespace kavix
