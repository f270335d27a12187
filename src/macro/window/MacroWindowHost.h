#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace kavix {

class TMacroStore;
class TSkin;

// What the macro window needs of the shell.
class TMacroWindowHost {
public:
    virtual ~TMacroWindowHost() = default;

    // The folder of the skin files, ending with a separator.
    virtual QString SkinFolder() const = 0;
    // The main window's bounds on the screen: the window opens centred on them.
    virtual QRect MainWindowRect() const = 0;
    virtual QString GetText(int index) const = 0;
    // The one macro store of the data folder.
    virtual TMacroStore& Store() = 0;
    // Puts the control over the element's caption rectangle in the element's font and colours.
    virtual bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control) = 0;
    // The skinned message box with OK and Cancel; 1 for OK.
    virtual int ShowMessageBox(const QString& message) = 0;
    // Opens a menu below the element, or at a point on the screen; a chosen item triggers its
    // own action.
    // `current`, when given, is the item the menu opens on: a menu taller than the screen
    // scrolls it into view.
    virtual void ShowMenuAtElement(QMenu* menu, TSkin& skin, const QString& element,
                                   QAction* current = nullptr) = 0;
    virtual void ShowMenuAt(QMenu* menu, QPoint global) = 0;
    // The desktop's save and open dialogs for macro files; an empty answer is a cancel.
    virtual QString AskSaveMacroFile(QWidget* parent, const QString& proposedName) = 0;
    virtual QString AskOpenMacroFile(QWidget* parent) = 0;
    // The application-wide input filter that feeds recording is installed (on) or removed.
    virtual void SetKeyboardHook(bool on) = 0;
    virtual void SetMouseHook(bool on) = 0;
};

} // namespace kavix
