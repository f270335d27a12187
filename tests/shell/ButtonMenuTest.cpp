/*
 * Checks how a choice in the button menu ends up in the mouse's record, either directly or through
 * an assignment dialog. The fixture replaces two of the host's platform functions, one that runs
 * the menu and one that opens a dialog, so a test sets the picked item and the dialog's answer
 * before it acts. Control then runs from the window through the menu function and, for some items,
 * the dialog function, and ends with the entry of one button being written or left alone. StartOn
 * comes first in each test, since it starts the window and puts both functions in place.
 */
#include "app/window/ButtonMenu.h"

#include "ShellFixture.h"
#include "device/ClassDevice.h"

#include <QAction>
#include <QKeyEvent>

namespace kavix::test {
namespace {

// A function block written out by hand: kind, function code, repeat count and event words.
TFunctionBlock MakeBlock(uint8_t kind, uint8_t code, uint8_t repeat,
                         std::initializer_list<uint16_t> events) {
    TFunctionBlock b;
    b.SetKindByte(kind);
    b.SetFunctionCode(code);
    b.SetRepeatCount(repeat);
    b.SetEvents(events);
    return b;
}

// The templates carry no events and a 10 ms delay in their first word.
TFunctionBlock MakeTemplate(uint8_t kind, uint8_t code, uint8_t repeat) {
    TFunctionBlock b = MakeBlock(kind, code, repeat, {});
    // 0xC00A is 0xC000 plus 10, the ten milliseconds in its low digits. It is set after MakeBlock
    // because the block itself is built with an empty event list.
    b.SetEvent(0, 0xC00A);
    return b;
}

// Depth-first search by object name, not by caption. An item is compared before its own sub menu
// is entered, and null means that no level holds the name.
QAction* FindAction(QMenu* menu, const QString& name) {
    for (QAction* a : menu->actions()) {
        if (a->objectName() == name) {
            return a;
        }
        if (a->menu()) {
            if (QAction* found = FindAction(a->menu(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Lists one level only: a sub menu adds its own caption, not those of its items. The order is that
// of the menu's actions, so comparing the list also checks the display order.
QStringList VisibleCaptions(QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions()) {
        if (a->isVisible()) {
            captions << a->text();
        }
    }
    return captions;
}

// Counted from zero: the page test clicks "Btn3" and expects this number as the menu's tag.
constexpr int BUTTON = 2;
const QString ELEMENT = QStringLiteral("Profile Select");

// The main window on the emulated mouse (or keyboard). The menu answers with the item named in
// `pick`; assignment dialogs are recorded and answer `dialogAnswer` after `dialogEdit` ran on
// their work entry.
class ButtonMenuTest : public ShellFixture {
protected:
    // What one dialog call was given. The entry is a copy, but smartKey is the caller's own
    // pointer, kept so that a test can compare addresses.
    struct TDialogCall {
        QString file;
        int mode;
        TButtonEntry entry;
        uint8_t* smartKey;
    };

    void StartOn(const char* model) {
        Start({.simulate = {model}});
        // Returns at once where a real menu would wait for the user. An empty pick gives null,
        // which stands for closing the menu. A name that is not in the menu gives null too, so a
        // misspelt pick looks like a closed menu.
        window->Host().platform.execMenu = [this](QMenu* menu, QPoint) -> QAction* {
            shownCaptions = VisibleCaptions(menu);
            ++menusShown;
            return pick.isEmpty() ? nullptr : FindAction(menu, pick);
        };
        window->Host().platform.openAssignDialog = [this](const QString& file, int mode,
                                                          uint8_t* entry, uint8_t* smartKey) {
            TDialogCall call{file, mode, {}, smartKey};
            // Copied before dialogEdit runs, so the record shows what the dialog started with. The
            // pointer has to lead to a whole TButtonEntry, even for dialogs that use only its
            // block.
            std::memcpy(&call.entry, entry, sizeof call.entry);
            dialogs.push_back(call);
            if (dialogEdit) {
                // The edit goes into the caller's buffer, whatever the answer will be. That lets
                // the cancelled cases show that an edited work entry is dropped.
                dialogEdit(*reinterpret_cast<TButtonEntry*>(entry));
            }
            return dialogAnswer;
        };
    }

    // A reference into the mouse's record, not a copy: assigning through it changes the device's
    // data, and a test that needs the old state must copy it first. It needs StartOn("mouse").
    TButtonEntry& Entry() { return *Mouse()->GetButtonEntry(BUTTON); }
    TButtonMenu& Menu() { return window->ButtonMenu(); }
    // Takes the whole way from the window through the menu and, where the item has one, its
    // dialog. The result is true when a function was assigned; an empty name closes the menu
    // without a choice.
    bool Choose(const QString& name) {
        pick = name;
        return window->ShowButtonMenu(Main(), ELEMENT, BUTTON);
    }

    QString pick;
    QStringList shownCaptions;
    int menusShown = 0;
    // Grows with each dialog opened, so tests that loop over cases clear it before each one to be
    // able to expect exactly one call.
    std::vector<TDialogCall> dialogs;
    std::function<void(TButtonEntry&)> dialogEdit;
    // The tests use 1 for a confirmed dialog and 2 for a cancelled one. Cancel is the default, so
    // a test that expects a dialog to change something has to set 1.
    int dialogAnswer = 2;
};

TEST_F(ButtonMenuTest, VisibleItemsInDisplayOrder) {
    StartOn("mouse");
    // Nothing is picked; the call is made only so that the menu function records the captions.
    Choose(QString());
    ASSERT_EQ(menusShown, 1);
    EXPECT_EQ(shownCaptions,
              QStringList({"Assign Macro", "Multimedia", "DPI switch", "Windows", "Basic commands",
                           "Left Click", "Right Click", "Middle Click", "Browser backward",
                           "Browser forward", "Double Click", "Fire button", "Single Key",
                           "Windows key", "Smart Key", "Button off"}));

    // The first column holds the names that Action() looks up, which are not the captions:
    // "MultiMedia" here is shown as "Multimedia" above.
    const struct {
        const char* subMenu;
        QStringList captions;
    } subMenus[] = {
        {"Macro", {"Macro manager", "Select a macro"}},
        {"MultiMedia",
         {"Open player", "Pre Track", "Next Track", "Play / pause", "Stop", "Mute", "Volume +",
          "Volume -"}},
        {"Dpi", {"DPI cycle", "DPI up", "DPI down"}},
        {"Window",
         {"Calculator", "Email", "www Favorites", "www Forward", "www Back", "www Stop",
          "My computer", "www Refresh", "www Home", "www Search", "Show Desktop"}},
        {"Editor", {"Cut", "Copy", "Paste", "Undo", "Select All", "Find", "New", "Save", "Open"}},
    };
    for (const auto& c : subMenus) {
        SCOPED_TRACE(c.subMenu);
        QAction* item = Menu().Action(c.subMenu);
        ASSERT_TRUE(item && item->menu());
        EXPECT_EQ(VisibleCaptions(item->menu()), c.captions);
    }
    // Hidden items stay in the menu for matching, but are never offered.
    for (const char* hidden : {"Profile", "ReportRate", "DpiShift", "HotKey"}) {
        ASSERT_NE(Menu().Action(hidden), nullptr) << hidden;
    }
    EXPECT_FALSE(Menu().Action("ReportRate")->isVisible());
    EXPECT_FALSE(Menu().Action("DpiShift")->isVisible());
}

TEST_F(ButtonMenuTest, SmartKeyOnlyForAClassWithOne) {
    StartOn("keyboard");
    // Secures the premise: with a smart key in the keyboard's class, the caption checks below
    // would mean nothing.
    ASSERT_FALSE(window->CurrentDevice()->HasSmartKey());
    Choose(QString());
    EXPECT_FALSE(shownCaptions.contains("Smart Key"));
    // The mouse shows sixteen captions; without "Smart Key" fifteen remain, so no other item may
    // vanish with it.
    EXPECT_EQ(shownCaptions.size(), 15);
}

TEST_F(ButtonMenuTest, CopyIsAssignedWithoutADialog) {
    StartOn("mouse");
    // A mark outside the function block, which tells an assignment of the block alone from one
    // that replaces the whole entry.
    Entry().header[0] = 0x55;
    const TButtonEntry before = Entry();

    EXPECT_FALSE(Choose(QString())) << "closing the menu chooses nothing";
    EXPECT_EQ(Entry(), before);

    EXPECT_TRUE(Choose("Copy"));
    EXPECT_EQ(Menu().Tag(), BUTTON);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Entry().block, MakeBlock(6, 36, 0, {0x0100, 0x0006}));
    EXPECT_EQ(Entry().header[0], 0x55) << "the host header is kept";
}

// A click on a button of the mouse's BUTTON page opens the menu for that button.
TEST_F(ButtonMenuTest, MousePageButtonTakesTheChosenFunction) {
    StartOn("mouse");
    TSkin* page = PagesOf(Mouse())[0].get();
    ASSERT_NE(page, nullptr);
    // The button starts with another function, so the caption "Copy" at the end has to come from
    // the click.
    Entry().block = MakeBlock(0, 15, 0, {0x2004});
    pick = "Copy";

    ClickElement(*page, "Btn3");

    ASSERT_EQ(menusShown, 1);
    EXPECT_EQ(Menu().Tag(), BUTTON);
    EXPECT_EQ(Entry().block, MakeBlock(6, 36, 0, {0x0100, 0x0006}));
    EXPECT_EQ(page->GetCaption("Btn3"), "Copy");
}

TEST_F(ButtonMenuTest, SingleKeyOpensTheShortcutDialog) {
    // A button that already has this function hands its own block to the dialog, so the present
    // key can be edited. With any other function the dialog starts from the item's template, as
    // the two cases with `copy` expect.
    const TFunctionBlock singleKey = MakeBlock(3, 19, 0, {0x0004, 0x4004});
    const TFunctionBlock copy = MakeBlock(6, 36, 0, {0x0100, 0x0006});
    const struct {
        const char* name;
        TFunctionBlock present;
        int answer;
        TFunctionBlock dialogStartsWith;
    } cases[] = {
        {"present single key, OK", singleKey, 1, singleKey},
        {"present single key, cancelled", singleKey, 2, singleKey},
        {"another function, OK", copy, 1, MakeTemplate(3, 19, 0)},
        {"another function, cancelled", copy, 2, MakeTemplate(3, 19, 0)},
    };
    StartOn("mouse");
    // The dialog edits its work entry: a new key and its shortcut flags.
    dialogEdit = [](TButtonEntry& work) {
        work.block.SetEvent(0, 0x0005);
        work.NameBytes()[1] = 0x02;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        Entry().block = c.present;
        // Byte 0 shows that the name bytes reach the dialog. Byte 1 starts at 0, so the 0x02
        // written by the edit would show in the record if a cancelled dialog were taken over.
        Entry().NameBytes()[0] = 0x01;
        Entry().NameBytes()[1] = 0;
        const TButtonEntry before = Entry();
        dialogAnswer = c.answer;

        EXPECT_EQ(Choose("HotKey"), c.answer == 1);

        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].file, "skin_shortcut.ini");
        EXPECT_EQ(dialogs[0].mode, 0);
        EXPECT_EQ(dialogs[0].entry.block, c.dialogStartsWith);
        EXPECT_EQ(dialogs[0].entry.NameBytes()[0], 0x01) << "the whole entry goes to the dialog";
        if (c.answer == 1) {
            // The recorded copy is from before the edit, so running the same edit on it gives the
            // entry that a confirmed dialog must leave in the record.
            TButtonEntry expected = dialogs[0].entry;
            dialogEdit(expected);
            EXPECT_EQ(Entry(), expected);
        } else {
            EXPECT_EQ(Entry(), before);
        }
    }
}

TEST_F(ButtonMenuTest, DialogsThatTakeOnlyTheFunctionBlock) {
    StartOn("mouse");
    const struct {
        const char* item;
        int mode;
        const char* file;
    } cases[] = {
        {"MouseBtnRepeat", 1, "skin_fire_button.ini"},
        {"KeyboardRepeat", 2, "skin_fire_click.ini"},
        {"SmartKey", 5, "skin_mouse_smartkey_delay.ini"},
    };
    dialogAnswer = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        dialogs.clear();
        // A mark that must not reach the dialog. Unlike Copy, which keeps the header, a confirmed
        // dialog of this kind leaves it zeroed.
        Entry().header[5] = 0x77;
        Entry().block = MakeBlock(0, 13, 0, {0x2001});
        const TFunctionItem* item = FindFunctionItem(c.item);
        ASSERT_NE(item, nullptr);

        // Calls the assignment directly, without the menu, with the item's own block as the one to
        // assign.
        EXPECT_TRUE(Menu().AssignButtonFunction(*item, BUTTON, item->block));

        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].file, c.file);
        EXPECT_EQ(dialogs[0].mode, c.mode);
        EXPECT_EQ(dialogs[0].entry.header[5], 0) << "the header does not go to the dialog";
        EXPECT_EQ(dialogs[0].entry.block, item->block);
        // Compares addresses: the dialog gets the device's own smart key data for this button, not
        // a copy.
        EXPECT_EQ(dialogs[0].smartKey, Mouse()->GetSmartKeyData(BUTTON));
        EXPECT_EQ(Entry().header[5], 0) << "the confirmed work entry replaces the whole entry";
        EXPECT_EQ(Entry().block, item->block);
    }
}

TEST_F(ButtonMenuTest, MacroManagerWithoutAButton) {
    StartOn("mouse");
    const TFunctionItem& manager = *FindFunctionItem("MacroManagement");
    for (int answer : {2, 1}) {
        dialogs.clear();
        dialogAnswer = answer;
        // With -1 there is no entry to write to, yet the dialog still opens and its answer decides
        // the result.
        EXPECT_EQ(Menu().AssignButtonFunction(manager, -1, TButtonMenu::GetMacroTemplate()),
                  answer == 1);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].file, "skin_macro_manager.ini");
        EXPECT_EQ(dialogs[0].mode, 3);
        TButtonEntry expected;
        expected.block = MakeTemplate(8, 7, 1);
        EXPECT_EQ(dialogs[0].entry, expected);
    }
    // A function without a dialog has nothing to change without a button.
    EXPECT_FALSE(
        Menu().AssignButtonFunction(*FindFunctionItem("Copy"), -1, FunctionBlockOf("Copy")));
}

// The desktop's own menu: the chosen item runs once, so its dialog opens once.
TEST_F(ButtonMenuTest, AnItemChosenInTheDesktopMenuRunsOnce) {
    StartOn("mouse");
    // Supplies the real menu function in place of the recording one; the dialog function stays the
    // recording one, which is what counts the runs.
    THostServices desktop(*window);
    window->Host().platform.execMenu = desktop.platform.execMenu;
    QAction* hotKey = Menu().Action("HotKey");
    // Has to be queued before the menu opens, because the menu's loop holds up the test until it
    // closes. The timers refer to locals of the test, which stay alive while ShowButtonMenu runs.
    std::function<void(int)> answer = [&](int tries) {
        QTimer::singleShot(10, window.get(), [&, tries] {
            QMenu* menu = Menu().Menu();
            if (!menu->isVisible()) {
                if (tries > 0) {
                    answer(tries - 1);
                }
                return;
            }
            // A chosen QMenu item both emits its triggered signal and is returned by exec. Code
            // that acted on both would open the dialog twice.
            menu->setActiveAction(hotKey);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        });
    };
    // One attempt and up to 100 more, 10 ms apart, allow the menu about a second to appear.
    answer(100);
    dialogAnswer = 1;

    EXPECT_TRUE(window->ShowButtonMenu(Main(), ELEMENT, BUTTON));
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ButtonMenuTest, AssignLaunchChangesNothing) {
    StartOn("mouse");
    const TButtonEntry before = Entry();
    const TFunctionItem& launch = *FindFunctionItem("AssignLaunch");
    // The item is in the function table, but assigning it returns false, opens no dialog and
    // leaves the entry as it was.
    EXPECT_FALSE(Menu().AssignButtonFunction(launch, BUTTON, launch.block));
    EXPECT_EQ(Entry(), before);
    EXPECT_TRUE(dialogs.empty());
}

} // namespace
} // namespace kavix::test
