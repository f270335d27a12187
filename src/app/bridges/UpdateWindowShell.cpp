#include "app/bridges/UpdateWindowShell.h"

#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"

#include <QLineEdit>

namespace kavix {

TUpdateWindowShell::TUpdateWindowShell(THostServices& host, TMainWindow& main)
    : TShellWindowHost(main), host(host), main(main) {}

TUpdateWindowShell::~TUpdateWindowShell() = default;

void TUpdateWindowShell::Show() {
    if (!window) {
        // No parent: the main window hides the edits among its children when its pages
        // change, and the device pages change while the device restarts.
        window = std::make_unique<TUpdateWindow>(*this, nullptr);
    }
    window->setFont(main.font());
    window->ShowModal();
}

bool TUpdateWindowShell::IsVisible() const {
    return window && window->Running();
}

void TUpdateWindowShell::Close() {
    if (window) {
        window->CloseWindow();
    }
}

TClassDevice* TUpdateWindowShell::CurrentDevice() const {
    return host.GetCurrentDevice();
}

int TUpdateWindowShell::UpdateFirmware(TClassDevice* device, QLineEdit* fileEdit,
                                       const QString& stateElement, const QString& progressElement,
                                       TSkin* skin) {
    return host.UpdateFirmware(device, fileEdit, stateElement, progressElement, skin);
}

void TUpdateWindowShell::SetShellHookActive(bool active) {
    host.SetShellHookActive(active, false);
}

} // namespace kavix
