// The main window's side of the device pages: the shared dialogs and the button-function menu.
#include "app/window/ButtonMenu.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"

namespace kavix {

// Pair each call with EndBusy: while the host's busy depth is above 0, the window's shortcuts do
// nothing and the question about unapplied changes is skipped.
void TMainWindow::BeginBusy() {
    host->BeginBusy();
}

void TMainWindow::EndBusy() {
    host->EndBusy();
}

int TMainWindow::ShowMessageBox(const QString& file, const QString& message, const QString& title,
                                const QString& message2) {
    return host->ShowMessageBox(file, message, title, message2);
}

bool TMainWindow::ChooseColor(uint32_t& color, int mode, uint8_t* extra) {
    return host->ChooseColor(color, mode, extra);
}

bool TMainWindow::ShowButtonMenu(TSkin& skin, const QString& element, int index) {
    return buttonMenu->ShowButtonMenu(skin, element, index);
}

// Opens no window directly: it assigns the "MacroManagement" function to the button at index,
// through the button menu's own assignment. False when no such function item exists or the
// assignment reports false.
bool TMainWindow::OpenMacroManager(int index) {
    const TFunctionItem* item = FindFunctionItem("MacroManagement");
    // The null test has to stay first, since the item is dereferenced right after it.
    return item != nullptr &&
           buttonMenu->AssignButtonFunction(*item, index, TButtonMenu::GetMacroTemplate());
}

} // namespace kavix
