#pragma once

#include "skin/WindowHost.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QLineEdit;
class QWidget;

namespace kavix {

class TSkin;

// What a device class's pages ask of the main window they live in besides what every window
// asks (texts, element menus, number edits, controls placed over page elements): the shared
// dialogs, the button menu and busy sections. The shell implements it; device tests
// use an in-memory double that answers like a user would.
class TPageServices : public TWindowHost {
public:
    // The skinned message box; answers 1 (OK), 2 (Cancel, or the skin is missing).
    virtual int ShowMessageBox(const QString& file, const QString& message, const QString& title,
                               const QString& message2) = 0;
    // The colour choice window on a colour 0x00BBGGRR; true when the user confirmed a colour,
    // which then replaces `color`. mode and extra are handed through to the window.
    virtual bool ChooseColor(uint32_t& color, int mode, uint8_t* extra) = 0;

    // Opens the button-function menu under the element for the current class's button `index`
    // and assigns the chosen function (directly or through its assignment dialog). True when
    // the button's entry changed.
    virtual bool ShowButtonMenu(TSkin& skin, const QString& element, int index) = 0;
    // Opens the macro manager to assign a macro to the current class's button `index` (the
    // entry of GetButtonEntry), or with no button for -1. True when the entry changed; false
    // when it was cancelled, and always while there is no macro manager.
    virtual bool OpenMacroManager(int /*index*/) { return false; }
    // A device write in progress: the wait cursor shows and the window takes no clicks, so
    // nothing can start a second write meanwhile. They nest; only the outermost pair acts.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}

    // Whether the main window is shown; a class that keeps the keyboard's view of another profile
    // only while the user looks at it asks here.
    virtual bool MainWindowVisible() const { return true; }

    // Whether a class builds only the page that opens first and the others when they are
    // first shown (a window that should open quickly); otherwise it builds every page at once.
    virtual bool BuildPagesWhenShown() const { return false; }
};

} // namespace kavix
