#pragma once

#include "macro/FunctionCatalogue.h"

#include <QPointer>
#include <QString>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace kavix {

class THostServices;
class TSkin;

// The button-function menu that every device page opens for a programmable button, and the
// assignment of a chosen function to the current class's button entry, directly or through
// the function's assignment dialog.
class TButtonMenu {
public:
    // Assignment dialog modes.
    enum TDialogMode {
        DIALOG_NONE = -1,
        DIALOG_SHORTCUT = 0,
        DIALOG_FIRE_BUTTON = 1,
        DIALOG_FIRE_CLICK = 2,
        DIALOG_MACRO_MANAGER = 3,
        DIALOG_SELECT_MACRO = 4,
        DIALOG_SMART_KEY_DELAY = 5,
    };

    // Builds the whole menu on the owner; its captions come with ApplyTexts.
    TButtonMenu(THostServices& host, QWidget* owner);
    ~TButtonMenu();
    TButtonMenu(const TButtonMenu&) = delete;
    TButtonMenu& operator=(const TButtonMenu&) = delete;

    // Puts the current language's captions on every item.
    void ApplyTexts();

    // Opens the menu under the element for button `index` of the current class and assigns the
    // chosen function. True when the button's entry changed.
    bool ShowButtonMenu(TSkin& skin, const QString& element, int index);

    // Turns the chosen function into the assignment of button `index` (negative: none) of the
    // current class. True when it changed, or when a dialog for no button was confirmed.
    bool AssignButtonFunction(const TFunctionItem& item, int index, const TFunctionBlock& block);

    static const TFunctionBlock& GetMacroTemplate() { return MacroTemplateBlock(); }
    // The dialog of the function and its skin description file; DIALOG_NONE when the function
    // is assigned directly. SmartKey has a dialog only where the class has smart-key data.
    static TDialogMode DialogMode(const TFunctionItem& item, bool hasSmartKeyData);
    static QString DialogSkinFile(TDialogMode mode);

    QMenu* Menu() const;
    // The menu item of that catalogue name (a sub-menu's own item for a sub-menu), or null.
    QAction* Action(const char* name) const;
    // The button the menu was last opened for.
    int Tag() const { return tag; }

private:
    THostServices& host;
    QPointer<QMenu> menu;
    std::vector<QPointer<QMenu>> subMenus;
    std::vector<QAction*> actions; // by catalogue index
    int tag = -1;
    bool changed = false;
};

} // namespace kavix
