#pragma once

#include "device/DeviceHost.h"
#include "skin/WindowHost.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QLineEdit;
class QWidget;

namespace kavix {

class TSkin;

// What a device class's pages ask of the main window they live in besides what every window
// asks (texts, element menus, number edits, controls placed over page elements) and what the
// class asks itself (busy sections, whether the window is shown): the shared dialogs and the
// button menu. The shell implements it; page tests use an in-memory double that answers like
// a user would.
class TPageServices : public TWindowHost, public TDeviceHost {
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
    // Whether a class builds only the page that opens first and the others when they are
    // first shown (a window that should open quickly); otherwise it builds every page at once.
    virtual bool BuildPagesWhenShown() const { return false; }
};

} // namespace kavix
