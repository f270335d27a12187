/*
 * Builds a popup menu from the function catalogue and carries the chosen function over to a button
 * of the current device. The catalogue index ties the parts together: the constructor adds one
 * action per item in catalogue order, and later lookups rely on actions and catalogue lining up.
 * ShowButtonMenu keeps the button's index in tag and the outcome in changed while the host shows
 * the menu. Its callback passes the choice to AssignButtonFunction, which either copies the
 * function's block straight into the entry or lets a dialog edit a working copy first.
 */
#include "app/window/ButtonMenu.h"

#include "app/window/HostServices.h"
#include "device/ClassDevice.h"
#include "util/Utility.h"

#include <QAction>
#include <QMenu>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>

namespace kavix {
namespace {

// The dialogs edit the entry as its 295 bytes.
static_assert(std::is_standard_layout_v<TButtonEntry> &&
              std::is_trivially_copyable_v<TButtonEntry>);

// The functions that are assigned through a dialog.
struct TDialogFunction {
    const char* name;
    TButtonMenu::TDialogMode mode;
};
// A function that is missing here gets DIALOG_NONE from DialogMode and is assigned without a
// dialog. Names must match the catalogue exactly, as they are compared with strcmp.
constexpr TDialogFunction DIALOG_FUNCTIONS[] = {
    {"HotKey", TButtonMenu::DIALOG_SHORTCUT},
    {"MouseBtnRepeat", TButtonMenu::DIALOG_FIRE_BUTTON},
    {"KeyboardRepeat", TButtonMenu::DIALOG_FIRE_CLICK},
    {"MacroManagement", TButtonMenu::DIALOG_MACRO_MANAGER},
    {"MacroSelect", TButtonMenu::DIALOG_SELECT_MACRO},
    {"SmartKey", TButtonMenu::DIALOG_SMART_KEY_DELAY},
};

// The skin description file of each dialog mode, by mode.
constexpr const char* DIALOG_SKIN_FILES[] = {
    "skin_shortcut.ini",      "skin_fire_button.ini",  "skin_fire_click.ini",
    "skin_macro_manager.ini", "skin_select_macro.ini", "skin_mouse_smartkey_delay.ini",
};

// Modes whose dialog edits the whole entry, header included; the others take only the block.
bool CopiesWholeEntry(TButtonMenu::TDialogMode mode) {
    return mode == TButtonMenu::DIALOG_SHORTCUT || mode == TButtonMenu::DIALOG_MACRO_MANAGER ||
           mode == TButtonMenu::DIALOG_SELECT_MACRO;
}

} // namespace

TButtonMenu::TButtonMenu(THostServices& host, QWidget* owner) : host(host) {
    menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("TntPopupMenuButtonConfig"));

    const std::vector<TFunctionItem>& catalogue = FunctionCatalogue();
    std::set<std::string> parents;
    // The parent names are gathered in a pass of their own, because the loop below must know
    // whether an item opens a sub-menu at the moment it creates the action.
    for (const TFunctionItem& item : catalogue) {
        if (item.parent != nullptr) {
            parents.insert(item.parent);
        }
    }
    // Sub-menus belong to the owner rather than to the menu, so that the sizing the element
    // popup gives the menu's own items does not reach the items of its sub-menus.
    std::map<std::string, QMenu*> subMenuOf;
    actions.reserve(catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const TFunctionItem& item = catalogue[i];
        QMenu* parent = menu;
        // A parent has to stand before its children in the catalogue; a child whose parent has no
        // sub-menu yet lands in the top menu.
        if (item.parent != nullptr && subMenuOf.count(item.parent) != 0) {
            parent = subMenuOf[item.parent];
        }
        QAction* action = nullptr;
        if (parents.count(item.name) != 0) {
            auto* sub = new QMenu(owner);
            sub->setObjectName(QLatin1String(item.name));
            subMenus.emplace_back(sub);
            subMenuOf[item.name] = sub;
            action = parent->addMenu(sub);
        } else {
            // The text stays empty until ApplyTexts fills it in.
            action = parent->addAction(QString());
        }
        action->setObjectName(QLatin1String(item.name));
        action->setData(static_cast<int>(i)); // the item's tag: its function in the catalogue
        action->setVisible(item.shown);
        // Sub-menu actions are stored too, so that actions[i] always belongs to catalogue[i].
        actions.push_back(action);
    }
}

// The owner may have deleted the menus already. A QPointer is null by then, and deleting null does
// nothing. The sub-menus need their own loop because they are not children of the menu.
TButtonMenu::~TButtonMenu() {
    delete menu.data();
    for (const QPointer<QMenu>& sub : subMenus) {
        delete sub.data();
    }
}

// Can be run again after a change of language, as it replaces each text in place. An item with a
// negative caption gets an empty text.
void TButtonMenu::ApplyTexts() {
    const std::vector<TFunctionItem>& catalogue = FunctionCatalogue();
    for (size_t i = 0; i < actions.size(); ++i) {
        const int caption = catalogue[i].caption;
        // Qt takes a single ampersand in an action's text as the mark of a mnemonic, so a literal
        // one must be doubled.
        actions[i]->setText(caption >= 0 ? DoubleAmpersands(host.GetText(caption)) : QString());
    }
}

QMenu* TButtonMenu::Menu() const {
    return menu;
}

QAction* TButtonMenu::Action(const char* name) const {
    const std::vector<TFunctionItem>& catalogue = FunctionCatalogue();
    for (size_t i = 0; i < actions.size(); ++i) {
        if (std::strcmp(catalogue[i].name, name) == 0) {
            return actions[i];
        }
    }
    return nullptr;
}

bool TButtonMenu::ShowButtonMenu(TSkin& skin, const QString& element, int index) {
    tag = index;
    const TClassDevice* device = host.GetCurrentDevice();
    // Set on every call because the current device can differ from one showing to the next; this
    // overrides the visibility the constructor took from the catalogue.
    if (QAction* smartKey = Action("SmartKey")) {
        smartKey->setVisible(device != nullptr && device->HasSmartKey());
    }
    // Cleared first, so that closing the menu without a choice returns false.
    changed = false;
    host.ShowElementMenu(menu, &skin, element, false, [this](QAction*, int item) {
        const std::vector<TFunctionItem>& catalogue = FunctionCatalogue();
        // The index is checked before it is used on the catalogue, and items without a block,
        // which have nothing to assign, are ignored.
        if (item < 0 || item >= static_cast<int>(catalogue.size()) || !catalogue[item].hasBlock) {
            return;
        }
        changed = AssignButtonFunction(catalogue[item], tag, catalogue[item].block);
    });
    return changed;
}

TButtonMenu::TDialogMode TButtonMenu::DialogMode(const TFunctionItem& item, bool hasSmartKeyData) {
    for (const TDialogFunction& f : DIALOG_FUNCTIONS) {
        if (std::strcmp(f.name, item.name) == 0) {
            // The condition covers the whole "or": SmartKey without smart key data gives
            // DIALOG_NONE, while every other listed function gives its mode regardless of the
            // data.
            return f.mode != DIALOG_SMART_KEY_DELAY || hasSmartKeyData ? f.mode : DIALOG_NONE;
        }
    }
    return DIALOG_NONE;
}

QString TButtonMenu::DialogSkinFile(TDialogMode mode) {
    // DIALOG_NONE is ruled out before the mode serves as an array index, as the array holds no
    // file for it.
    return mode == DIALOG_NONE ? QString() : QLatin1String(DIALOG_SKIN_FILES[mode]);
}

bool TButtonMenu::AssignButtonFunction(const TFunctionItem& item, int index,
                                       const TFunctionBlock& block) {
    TClassDevice* device = host.GetCurrentDevice();
    // Stays null without a device or with a negative index, so every later use of the entry tests
    // it.
    TButtonEntry* entry = device != nullptr && index >= 0 ? device->GetButtonEntry(index) : nullptr;
    uint8_t* smartKeyData = device != nullptr ? device->GetSmartKeyData(index) : nullptr;
    if (std::strcmp(item.name, "AssignLaunch") == 0) {
        return false;
    }
    const TDialogMode mode = DialogMode(item, smartKeyData != nullptr);
    if (mode == DIALOG_NONE) {
        if (entry == nullptr) {
            return false;
        }
        entry->block = block;
        return true;
    }

    // The dialog edits this copy, so an answer other than 1 leaves the button's entry as it was.
    TButtonEntry work;
    if (entry != nullptr) {
        if (CopiesWholeEntry(mode)) {
            work = *entry;
        } else {
            work.block = entry->block;
        }
    }
    // A different function starts from the chosen template; the same one from the button's
    // present assignment.
    if (block.FunctionCode() != work.block.FunctionCode()) {
        work.block = block;
    }
    // The dialog gets the copy as raw bytes, which the layout assertion at the top permits. The
    // smart key data is passed separately as the device's own pointer and is not part of the copy.
    const int answer = host.OpenAssignDialog(DialogSkinFile(mode), mode,
                                             reinterpret_cast<uint8_t*>(&work), smartKeyData);
    if (answer != 1) {
        return false;
    }
    if (entry != nullptr) {
        *entry = work;
    }
    return true;
}

} // namespace kavix
