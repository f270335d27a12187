/*
 * Lets the keyboard work the main window through the same path as the mouse. The page and apply
 * keys look up a skin element by name and activate it as a click would, so a key does nothing
 * while its button is hidden or disabled. The next-device key has no element behind it: it calls
 * the device selection itself and so makes its own busy check.
 */
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowNames.h"

#include <QShortcut>

namespace kavix {

void TMainWindow::ClickMainElement(const QString& name) {
    if (!mainSkin || host->BusyDepth() > 0) {
        return;
    }
    // As a click would: only what the window shows and enables.
    TSkinButton* button = mainSkin->FindButton(name);
    if (button != nullptr && button->visible && button->enabled) {
        mainSkin->ActivateElement(*button);
    }
}

void TMainWindow::CreateShortcuts() {
    const auto add = [this](QKeySequence keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    const char* pages[] = {"Page1", "Page2", "Page3", "Page4"};
    for (int i = 0; i < 4; ++i) {
        const QString page = QLatin1String(pages[i]);
        // The digit keys have consecutive codes, so i = 0 pairs Ctrl+1 with "Page1" and i = 3
        // pairs Ctrl+4 with "Page4".
        add(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)),
            [this, page] { ClickMainElement(page); });
    }
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] {
        if (host->BusyDepth() == 0) {
            SelectNextDevice();
        }
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { ClickMainElement(MainElement::APPLY); });
}

} // namespace kavix
