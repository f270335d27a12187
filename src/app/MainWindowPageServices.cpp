// The main window's side of the device pages: the shared dialogs and the button-function menu.
#include "app/HostServices.h"
#include "app/MainWindow.h"

namespace kavix {

int TMainWindow::ShowMessageBox(const QString& file, const QString& message, const QString& title,
                                const QString& message2) {
    return host->ShowMessageBox(file, message, title, message2);
}

bool TMainWindow::ChooseColor(uint32_t& color, int mode, uint8_t* extra) {
    return host->ChooseColor(color, mode, extra);
}

bool TMainWindow::ShowButtonMenu(TSkin&, const QString&, int) {
    return false; // the button-function menu is not built yet: nothing chosen
}

} // namespace kavix
