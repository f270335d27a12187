#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>

class QLineEdit;
class QWidget;

namespace kavix {

class TSkin;

// What a device class's pages ask of the main window they live in: texts, the shared dialogs
// and menus, and the controls placed over page elements. The shell implements it; device tests
// use an in-memory double that answers like a user would.
class TPageServices {
public:
    // As a colour argument of PlaceControlAtElement: the element's own colour.
    static constexpr int32_t ELEMENT_COLOR = std::numeric_limits<int32_t>::min();

    virtual ~TPageServices() = default;

    // The text of a string-table row in the current language.
    virtual QString GetText(int index) const = 0;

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
    // Opens a popup menu with the items under the element, left-aligned with it; answers the
    // index of the chosen item, or -1 when the menu was closed without a choice.
    virtual int ShowElementMenu(TSkin& skin, const QString& element, const QStringList& items) = 0;

    // A hidden number edit on the main window: centred text, digits and control characters
    // only, at most maxLength characters. Null when no more edits can be made.
    virtual QLineEdit* CreateNumberEdit(int maxLength) = 0;
    // Puts the control over the element's caption rectangle in the element's font; the skin
    // stops reacting to the element. Colours are 0x00BBGGRR or ELEMENT_COLOR. False (the
    // control hidden) when the element does not exist.
    virtual bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control,
                                       int32_t fontColor, int32_t backgroundColor) = 0;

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
