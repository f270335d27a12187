/*
 * Turns the command line into start switches and these into the driver's first state. Order and
 * repetition of arguments make no difference, since a match only sets its flag.
 */
#include "app/core/AppState.h"

#include <QStringList>

namespace kavix {

TStartSwitches ParseStartSwitches(const QStringList& arguments) {
    TStartSwitches switches;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("Destroy")) {
            switches.destroy = true;
        } else if (argument == QLatin1String("DestroyDelete")) {
            switches.destroyDelete = true;
        } else if (argument == QLatin1String("Hide")) {
            switches.hide = true;
        } else if (argument == QLatin1String("Demo")) {
            switches.demo = true;
        }
    }
    return switches;
}

TAppState InitialAppState(const TStartSwitches& switches) {
    TAppState state;
    state.demoMode = switches.demo;
    state.showOnFirstAttach = !switches.hide;
    // Needs both switches: DestroyDelete without Destroy leaves this false.
    state.deleteSettingsOnExit = switches.destroy && switches.destroyDelete;
    return state;
}

} // namespace kavix
