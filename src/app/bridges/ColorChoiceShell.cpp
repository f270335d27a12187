/*
 * Runs the colour choice window on a record built from the caller's colour and option byte, and
 * copies the result back only if it was confirmed and differs. The host class adapts the shell's
 * services to the interface the window expects.
 */
#include "app/bridges/ColorChoiceShell.h"

#include "app/bridges/ShellWindowHost.h"
#include "app/core/DriverCore.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "editors/ColorChoice.h"
#include "editors/ColorChoiceHost.h"

namespace kavix {
namespace {

// The colour choice window's view of the shell's services.
class TShellColorChoiceHost : public TShellWindowHost<TColorChoiceHost> {
public:
    TShellColorChoiceHost(THostServices& services, TMainWindow& main)
        : TShellWindowHost(main), services(services) {}

    bool PlaceControlAtElementSampled(TSkin& skin, const QString& element,
                                      QWidget* control) override {
        return services.PlaceControlAtElementSampled(&skin, element, control, false, 0, 0);
    }

private:
    THostServices& services;
};

} // namespace

bool RunColorChoice(THostServices& services, TMainWindow& main, uint32_t& color, int mode,
                    uint8_t* option) {
    TColorChoiceRecord record = TColorChoiceRecord::Make(color, mode, option);
    // The window edits record in place, so this copy keeps the starting values for the comparison
    // below.
    const TColorChoiceRecord asked = record;
    TShellColorChoiceHost host(services, main);
    TColorChoice window(host, &main);
    const QString file =
        main.Core().DeviceContext().ConfigFolder() + QLatin1String(CUSTOM_COLORS_FILE_NAME);
    const int answer = window.ShowColourChoice(
        main.CurrentDevice(), QLatin1String(TColorChoice::SKIN_FILE), record, file);
    if (answer != COLOR_CHOICE_CONFIRMED) {
        return false;
    }
    // Both sides come from records, so they compare like for like. With an option given, the same
    // colour but an option going from 0 to 1 counts as a change; without one, only the colour
    // counts.
    const bool changed =
        record.Color() != asked.Color() || (option != nullptr && record.Option() != asked.Option());
    if (!changed) {
        return false;
    }
    color = record.Color();
    if (option != nullptr) {
        *option = record.Option();
    }
    return true;
}

} // namespace kavix
