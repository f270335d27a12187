// The shortcut, fire button, fire key, macro select and smart-key dialogs on the macro window:
// what each makes of the entry on OK, the key field's capture, the value ranges as the user
// types, and the way from a device page to the emulated devices.
#include "MacroWindowFixture.h"
#include "app/window/ButtonMenu.h"
#include "device/ClassDevice.h"
#include "device/mouse/MouseProtocol.h"
#include "macro/DescribeAssignment.h"
#include "macro/FunctionCatalogue.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualModels.h"
#include "sim/VirtualMouse.h"

#include <QMenu>
#include <QScreen>
#include <cstring>
#include <optional>

namespace kavix::test {
namespace {

namespace EvdevKey {
// Linux evdev key codes, as the keyboard driver numbers keys. They differ from the codes in the
// event words: A is 30 here but 0x0004 in an entry, F5 is 63 here but 0x003E there.
constexpr uint32_t F5 = 63;
constexpr uint32_t A = 30;
} // namespace EvdevKey
// The press of F5 as an event word, with the key's USB HID usage in the low byte. In a shortcut it
// stands in the fifth word, after the four modifier words.
constexpr uint16_t F5_WORD = 0x003E;

// A fresh entry holding the catalogue's block for the function; the rest of the entry keeps its
// defaults. An unknown name gives a default entry rather than a failure, so a misspelt function
// shows up only in the later expectations.
TButtonEntry Template(const char* function) {
    const TFunctionItem* item = FindFunctionItem(function);
    TButtonEntry entry;
    if (item != nullptr) {
        entry.block = item->block;
    }
    return entry;
}

// Reads exactly EventCount() events, so comparing the result with a list checks the number of
// events as well as their values.
std::vector<uint16_t> Words(const TFunctionBlock& block) {
    std::vector<uint16_t> words;
    for (int i = 0; i < block.EventCount(); ++i) {
        words.push_back(block.Event(i));
    }
    return words;
}

// Types into an edit as a user does: the edit's text selected and replaced by the keys typed,
// or erased when there are none.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    // Backspace removes the selected text. Without this branch an empty string would send no key
    // at all and the old text would stay in the edit.
    if (text.isEmpty()) {
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(edit, &erase);
    }
    for (const QChar c : text) {
        // The key code is worked out for digits only: '7' gives Qt::Key_0 + 7, which is Qt::Key_7.
        // The first key replaces the selection and the next ones append. No Enter follows, so the
        // edit still holds the raw text afterwards.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier,
                        QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class AssignDialogsTest : public MacroWindowFixture {
protected:
    // Opens the dialog of the mode on the entry; `act` runs once it is up, then `answer` is
    // clicked. The dialog's answer.
    int RunDialog(int mode, TButtonEntry& on, const std::function<void(TMacroWindow&)>& act,
                  const QString& answer = QStringLiteral("BUTTON_OK"),
                  uint8_t* smartKey = nullptr) {
        // Has to be set up before the dialog opens, because OpenAssignDialog returns only with the
        // dialog's answer; by then it is too late to act on the window.
        WhenOpen(act, answer, 100);
        // The entry goes in as raw bytes and the dialog's result comes back in the same memory, so
        // a test that wants to compare must copy the entry first. The smart-key byte is passed the
        // same way and stays null for the other modes.
        return window->Host().OpenAssignDialog(
            TButtonMenu::DialogSkinFile(static_cast<TButtonMenu::TDialogMode>(mode)), mode,
            reinterpret_cast<uint8_t*>(&on), smartKey);
    }
    // Looks the mouse up on every call, so after a replug it finds the device plugged in now.
    // PV21HK5 must be plugged in when this is called.
    TVirtualMouse& EmulatedMouse() {
        return *dynamic_cast<TVirtualMouse*>(core->Emulated()->Find("PV21HK5")->Model());
    }
    // The button blocks lie back to back, BLOCK_SIZE bytes each, counted from 0: "Btn7" is button
    // 6. The pointer leads into the emulated mouse's own memory, so its contents change with the
    // next write.
    const uint8_t* MouseBlock(int button) {
        return EmulatedMouse().Buttons() + button * TVirtualMouse::BLOCK_SIZE;
    }
    // Decodes a device block: byte 3 is the number of events, and from byte 4 on each event takes
    // two bytes, low byte first. The bytes 0x1E, 0xC0 become 0xC01E, the same form Words() gives
    // for an entry on the host.
    static std::vector<uint16_t> BlockWords(const uint8_t* block) {
        std::vector<uint16_t> words;
        for (int i = 0; i < block[3]; ++i) {
            words.push_back(static_cast<uint16_t>(block[4 + 2 * i] | (block[5 + 2 * i] << 8)));
        }
        return words;
    }
    // Picks the menu item of that caption when the button menu opens.
    void PickMenuCaption(const QString& caption) {
        // Stands in for showing the menu: the action returned counts as the one picked, null as
        // none. The caption is captured by value because the hook stays installed after this
        // method returns.
        window->Host().platform.execMenu = [caption](QMenu* menu, QPoint) {
            return FindCaption(menu, caption);
        };
    }
    // Searches depth first through the submenus. An action that opens a submenu is never a match
    // itself, and a hidden action is passed over even when its caption fits.
    static QAction* FindCaption(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                if (QAction* found = FindCaption(a->menu(), caption)) {
                    return found;
                }
            } else if (a->text() == caption && a->isVisible()) {
                return a;
            }
        }
        return nullptr;
    }
    // Assigns the function through its dialog to mouse button `index`, as the button menu does.
    bool AssignThroughMenu(const char* function, int index) {
        // The answer is false for a function missing from the catalogue as well as for a dialog
        // that made no assignment. The caller must have set WhenOpen beforehand.
        const TFunctionItem* item = FindFunctionItem(function);
        return item != nullptr &&
               window->ButtonMenu().AssignButtonFunction(*item, index, item->block);
    }
};

// What each dialog makes of the entry on OK: the edge cases of the five dialogs.
struct TDialogCase {
    const char* what;
    int mode;
    const char* function;         // the template the entry starts from
    std::vector<uint16_t> before; // events the entry holds when the dialog opens
    // May be null, when the dialog is to be confirmed untouched.
    std::function<void(TMacroWindow&)> act;
    // The expected answer. BUTTON_OK is clicked in every case, so ASSIGN_CANCELLED here means that
    // the dialog had nothing to assign; words and repeatCount are then not looked at.
    int answer;
    std::vector<uint16_t> words; // on OK
    int repeatCount;
};

TEST_F(AssignDialogsTest, EachDialogFillsTheEntryOrLeavesIt) {
    // Returns an action instead of clicking at once, so that a single click can serve as a case's
    // whole act and several can be chained inside a lambda.
    auto click = [](const char* element) {
        return [element](TMacroWindow& w) {
            ClickElement(*w.Skin(), element);
        };
    };
    const TDialogCase cases[] = {
        {"Ctrl + Alt + F5",
         AssignMode::SHORTCUT,
         "HotKey",
         {},
         [&](TMacroWindow& w) {
             // A shortcut is five words: Ctrl puts 0x0100 into the first, Shift 0x0200 into the
             // second, Alt 0x0400 into the third, and the key takes the fifth. An unused place
             // stays 0. Releasing F5 does not take the key back.
             click("Ctrl")(w);
             click("Alt")(w);
             Key(w, EvdevKey::F5, true, 10);
             Key(w, EvdevKey::F5, false, 20);
         },
         ASSIGN_OK,
         {0x0100, 0, 0x0400, 0, F5_WORD},
         0},
        {"Shift alone",
         AssignMode::SHORTCUT,
         "HotKey",
         {},
         click("Shift"),
         ASSIGN_OK,
         {0, 0x0200, 0, 0, 0},
         0},
        {"None with no key",
         AssignMode::SHORTCUT,
         "HotKey",
         {},
         click("None"),
         ASSIGN_CANCELLED,
         {},
         0},
        {"None hides the modifiers",
         AssignMode::SHORTCUT,
         "HotKey",
         {},
         [&](TMacroWindow& w) {
             // The Ctrl set first must not survive "None": the four modifier words are 0 and F5
             // alone remains. With a key pressed this is a valid shortcut, whereas "None" without
             // a key is refused.
             click("Ctrl")(w);
             click("None")(w);
             Key(w, EvdevKey::F5, true, 10);
         },
         ASSIGN_OK,
         {0, 0, 0, 0, F5_WORD},
         0},
        {"RB Click, speed 30, times 5",
         AssignMode::FIRE_BUTTON,
         "MouseBtnRepeat",
         {},
         [&](TMacroWindow& w) {
             // Picks count from 0, so 1 is the menu's second item, "RB Click". The entry becomes
             // press 0x2002, delay, release 0x6002, delay. Speed 30 is 0x1E and gives the delay
             // word 0xC01E; the 5 goes into the repeat count, not into the events.
             menuPicks = {1};
             click("btn")(w);
             Type(w.SpeedEdit(), "30");
             Type(w.TimesEdit(), "5");
         },
         ASSIGN_OK,
         {0x2002, 0xC01E, 0x6002, 0xC01E},
         5},
        {"a new fire button starts at the smallest speed",
         AssignMode::FIRE_BUTTON,
         "MouseBtnRepeat",
         {},
         nullptr,
         ASSIGN_OK,
         {0x2001, 0xC002, 0x6001, 0xC002},
         0},
        {"fire key A",
         AssignMode::FIRE_KEY,
         "KeyboardRepeat",
         {},
         [&](TMacroWindow& w) {
             // Same pattern as the fire button, with a key: press 0x0004, release 0x4004, and
             // speed 20 (0x14) as 0xC014 after each.
             Key(w, EvdevKey::A, true, 10);
             Type(w.SpeedEdit(), "20");
             Type(w.TimesEdit(), "3");
         },
         ASSIGN_OK,
         {0x0004, 0xC014, 0x4004, 0xC014},
         3},
        {"fire key whose key has no name",
         AssignMode::FIRE_KEY,
         "KeyboardRepeat",
         {0x0087, 0xC014, 0x4087, 0xC014},
         [](TMacroWindow& w) { EXPECT_EQ(w.KeyEdit()->text(), ""); },
         ASSIGN_CANCELLED,
         {},
         0},
        {"smart key leaves the entry",
         AssignMode::SMART_KEY,
         "SmartKey",
         {},
         nullptr,
         ASSIGN_OK,
         {0x3008},
         1},
    };
    for (const TDialogCase& c : cases) {
        SCOPED_TRACE(c.what);
        TButtonEntry on = Template(c.function);
        // An empty list keeps the template's events. Otherwise the listed ones replace them and
        // the count is set to match, so that the entry holds exactly these. The case with key 0x87
        // uses this to open the dialog on a key it cannot name.
        if (!c.before.empty()) {
            for (size_t i = 0; i < c.before.size(); ++i) {
                on.block.SetEvent(static_cast<int>(i), c.before[i]);
            }
            on.block.SetEventCount(static_cast<uint8_t>(c.before.size()));
        }
        // Taken after the case's events are in and before the dialog runs, since the dialog works
        // on the entry itself.
        const TButtonEntry original = on;
        uint8_t smartKey = 30;
        // An empty std::function throws when called, so a case without an act gets one that does
        // nothing.
        const int answer = RunDialog(
            c.mode, on, c.act ? c.act : [](TMacroWindow&) {}, QStringLiteral("BUTTON_OK"),
            c.mode == AssignMode::SMART_KEY ? &smartKey : nullptr);
        EXPECT_EQ(answer, c.answer);
        if (c.answer != ASSIGN_OK) {
            EXPECT_TRUE(on == original) << "the entry is left as it was";
            continue;
        }
        EXPECT_EQ(Words(on.block), c.words);
        EXPECT_EQ(on.block.RepeatCount(), c.repeatCount);
        EXPECT_EQ(on.block.Kind(), original.block.Kind()) << "the template's kind stays";
    }
}

// Sets both a modifier and a key first, a combination that OK would accept, so that an entry
// written before the answer is known would show as a difference.
TEST_F(AssignDialogsTest, CancelKeepsTheEntryWhateverWasSet) {
    TButtonEntry on = Template("HotKey");
    const TButtonEntry original = on;
    EXPECT_EQ(RunDialog(
                  AssignMode::SHORTCUT, on,
                  [](TMacroWindow& w) {
                      ClickElement(*w.Skin(), "Ctrl");
                      Key(w, EvdevKey::F5, true, 10);
                  },
                  QStringLiteral("BUTTON_CANCEL")),
              ASSIGN_CANCELLED);
    EXPECT_TRUE(on == original);
}

// The key field shows the key's name and never the text the key types.
TEST_F(AssignDialogsTest, TheKeyFieldShowsTheKeysNameAndTypesNothing) {
    TButtonEntry on = Template("HotKey");
    RunDialog(AssignMode::SHORTCUT, on, [](TMacroWindow& w) {
        // No click comes before this, so the dialog itself must put the focus into the field. A
        // failed ASSERT leaves the lambda only; the test goes on after RunDialog.
        ASSERT_EQ(QApplication::focusWidget(), w.KeyEdit()) << "the field has the focus";
        // The native scan code is the evdev code plus XKB_OFFSET, and the key is read from that.
        // The event's text is a small "a" while the key's name is "A", which tells a shown name
        // from typed text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, EvdevKey::A + XKB_OFFSET, 0, 0,
                        QStringLiteral("a"));
        QApplication::sendEvent(w.KeyEdit(), &press);
        EXPECT_EQ(w.KeyEdit()->text(), "A");
        EXPECT_EQ(w.KeyWord(), 0x0004);
        // A key the platform gives no key code for is not taken, and not typed either.
        QKeyEvent unknown(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, 0, 0, 0,
                          QStringLiteral("x"));
        QApplication::sendEvent(w.KeyEdit(), &unknown);
        // The earlier key stays in place: an unknown key neither clears the field nor changes the
        // word.
        EXPECT_EQ(w.KeyEdit()->text(), "A");
        EXPECT_EQ(w.KeyWord(), 0x0004);
    });
    EXPECT_EQ(on.block.Event(4), 0x0004);
}

// Numbers are left as typed and corrected into their ranges when editing ends (Enter).
TEST_F(AssignDialogsTest, EditsCorrectTypedNumbersIntoTheirRanges) {
    struct TCase {
        int mode;
        const char* function;
        // A pointer to the window's accessor, so that one table covers the speed, times and
        // smart-key edits.
        QLineEdit* (TMacroWindow::*edit)() const;
        const char* typed;
        const char* shown;
    };
    // The ranges are 2 to 255 for speed, 0 to 255 for times and 1 to 255 for the smart key. An
    // empty edit becomes the lower bound: "" gives 2, 0 and 1 in turn.
    const TCase cases[] = {
        {AssignMode::FIRE_BUTTON, "MouseBtnRepeat", &TMacroWindow::SpeedEdit, "300", "255"},
        {AssignMode::FIRE_BUTTON, "MouseBtnRepeat", &TMacroWindow::SpeedEdit, "", "2"},
        {AssignMode::FIRE_BUTTON, "MouseBtnRepeat", &TMacroWindow::SpeedEdit, "1", "2"},
        {AssignMode::FIRE_BUTTON, "MouseBtnRepeat", &TMacroWindow::SpeedEdit, "77", "77"},
        {AssignMode::FIRE_BUTTON, "MouseBtnRepeat", &TMacroWindow::TimesEdit, "300", "255"},
        {AssignMode::FIRE_BUTTON, "MouseBtnRepeat", &TMacroWindow::TimesEdit, "0", "0"},
        {AssignMode::FIRE_KEY, "KeyboardRepeat", &TMacroWindow::SpeedEdit, "999", "255"},
        {AssignMode::FIRE_KEY, "KeyboardRepeat", &TMacroWindow::TimesEdit, "", "0"},
        {AssignMode::SMART_KEY, "SmartKey", &TMacroWindow::SmartKeyEdit, "0", "1"},
        {AssignMode::SMART_KEY, "SmartKey", &TMacroWindow::SmartKeyEdit, "256", "255"},
        {AssignMode::SMART_KEY, "SmartKey", &TMacroWindow::SmartKeyEdit, "", "1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " typed " + c.typed);
        TButtonEntry on = Template(c.function);
        // Differs from every value the smart-key cases expect, so a byte the dialog never wrote
        // cannot pass.
        uint8_t smartKey = 50;
        RunDialog(
            c.mode, on,
            [&](TMacroWindow& w) {
                QLineEdit* edit = (w.*c.edit)();
                // The first round checks that typing alone corrects nothing, even a number out of
                // range. The second types the same text again and ends the editing with Enter,
                // which brings the correction.
                Type(edit, QLatin1String(c.typed));
                EXPECT_EQ(edit->text(), QLatin1String(c.typed));
                TypeAndEnter(edit, QLatin1String(c.typed));
                EXPECT_EQ(edit->text(), QLatin1String(c.shown));
            },
            QStringLiteral("BUTTON_OK"), c.mode == AssignMode::SMART_KEY ? &smartKey : nullptr);
        // The stored byte must agree with the number shown: "256" is stored as 255 and does not
        // wrap round to 0.
        if (c.mode == AssignMode::SMART_KEY) {
            EXPECT_EQ(QString::number(smartKey), QLatin1String(c.shown));
        }
    }
}

// A delay of 0 lies below the range, so the edit opens with 1, and OK writes that 1 back although
// nothing was typed.
TEST_F(AssignDialogsTest, SmartKeyShowsTheButtonsDelayAndRefusesZero) {
    TButtonEntry on = Template("SmartKey");
    uint8_t smartKey = 0;
    RunDialog(
        AssignMode::SMART_KEY, on,
        [](TMacroWindow& w) { EXPECT_EQ(w.SmartKeyEdit()->text(), "1"); },
        QStringLiteral("BUTTON_OK"), &smartKey);
    EXPECT_EQ(smartKey, 1);
}

TEST_F(AssignDialogsTest, MacroSelectDoesNotOpenWithoutStoredMacros) {
    TButtonEntry on = Template("MacroSelect");
    bool opened = false;
    // A dialog that opened and was cancelled would give the same answer as one that never opened,
    // so the flag is what tells them apart. Pump() lets anything still pending run before the flag
    // is read.
    WhenOpen([&](TMacroWindow&) { opened = true; }, QStringLiteral("BUTTON_CANCEL"), 20);
    EXPECT_EQ(window->Host().OpenAssignDialog(QStringLiteral("skin_select_macro.ini"),
                                              AssignMode::MACRO_SELECT,
                                              reinterpret_cast<uint8_t*>(&on), nullptr),
              ASSIGN_CANCELLED);
    Pump();
    EXPECT_FALSE(opened);
}

TEST_F(AssignDialogsTest, MacroSelectTakesTheChosenMacroAndRepeatMode) {
    // The store must hold a macro before the dialog is opened, or it does not open at all. With
    // two in it, pick 1 is "Second".
    StoreMacro(u"First", {Word::A_DOWN, Word::A_UP});
    StoreMacro(u"Second", {Word::B_DOWN, Word::Delay(40), Word::B_UP});
    TButtonEntry on = Template("MacroSelect");
    const int answer = RunDialog(AssignMode::MACRO_SELECT, on, [&](TMacroWindow& w) {
        menuPicks = {1};
        ClickElement(*w.Skin(), "Macro Select");
        EXPECT_EQ(w.Skin()->GetCaption("Macro Select"), "Second");
        ClickElement(*w.Skin(), "Repeat Always");
    });
    ASSERT_EQ(answer, ASSIGN_OK);
    EXPECT_EQ(on.Name(), u"Second");
    // The entry receives the macro's events themselves along with its name, not just a reference
    // to the store.
    EXPECT_EQ(Words(on.block), (std::vector<uint16_t>{Word::B_DOWN, Word::Delay(40), Word::B_UP}));
    EXPECT_EQ(on.RepeatUntilPressedFlag(), 1);
    // The three repeat modes exclude each other; a sum of 0 means that neither of the other two
    // flags is set. The chosen mode also appears as a bit in the block's kind byte.
    EXPECT_EQ(on.RepeatTimesFlag() + on.RepeatUntilReleasedFlag(), 0);
    EXPECT_NE(on.block.KindByte() & TFunctionBlock::REPEAT_UNTIL_KEY, 0);
}

// With a store of 100 macros, the SELECT menus of the macro manager and of "Select a macro"
// fit the screen's available height and open with the current macro in view.
TEST_F(AssignDialogsTest, ALongMacroMenuFitsTheScreenAndShowsTheCurrentMacro) {
    // Two digits with a leading zero make the names M00 to M99, so the number in a name equals its
    // index. The events are the same in all of them, which leaves the name as the one thing that
    // tells them apart.
    for (int i = 0; i < TMacroStore::CAPACITY; ++i) {
        StoreMacro(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')).toStdU16String(),
                   {Word::A_DOWN, Word::A_UP});
    }
    // Measured while the menu is on screen. The menu and screen rectangles are in screen
    // coordinates, the current action's rectangle in the menu's own.
    struct TShown {
        QRect menu;
        QRect current;
        QRect screen;
        bool active = false;
    };
    const struct {
        int mode;
        const char* element;
    } dialogs[] = {{AssignMode::MACRO_MANAGER, "Macro_Select"},
                   {AssignMode::MACRO_SELECT, "Macro Select"}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.mode);
        std::optional<TShown> shown;
        window->Host().platform.execMenu = [&](QMenu* menu, QPoint at) -> QAction* {
            // popup() returns at once, unlike exec(), so the hook can measure the open menu
            // itself. Pump() lets it be laid out and scrolled first; returning null then picks
            // nothing.
            menu->popup(at);
            Pump();
            // Action 80 is the macro M80, the name given to the entry below. value() yields null
            // instead of failing if the menu is shorter.
            QAction* current = menu->actions().value(80);
            shown = TShown{menu->geometry(), menu->actionGeometry(current),
                           menu->screen()->availableGeometry(), menu->activeAction() == current};
            menu->hide();
            return nullptr;
        };
        TButtonEntry on = Template("MacroSelect");
        on.SetName(u"M80");
        RunDialog(
            dialog.mode, on, [&](TMacroWindow& w) { ClickElement(*w.Skin(), dialog.element); },
            QStringLiteral("BUTTON_CANCEL"));
        // Stays empty if the click never brought up a menu; the checks below need it filled.
        ASSERT_TRUE(shown.has_value());
        EXPECT_LE(shown->menu.height(), shown->screen.height());
        EXPECT_TRUE(QRect(QPoint(), shown->menu.size()).contains(shown->current))
            << "the current macro is scrolled into view";
        EXPECT_TRUE(shown->active) << "and marked";
    }
}

// Ctrl + Alt + F5 on "Btn7": the mouse's block 6 holds it after OK, and after a replug the
// entry read back is a shortcut with its flags again, captioned as before.
TEST_F(AssignDialogsTest, ShortcutReachesTheMouseAndComesBackAfterAReplug) {
    window->ShowMainPage(0);
    TSkin& buttonPage = *PagesOf(Mouse())[0];
    // The menu pick and the dialog's action must both be in place before "Btn7" is clicked,
    // because that one click runs through the menu and the dialog.
    PickMenuCaption(QStringLiteral("Single Key"));
    WhenOpen(
        [](TMacroWindow& w) {
            ClickElement(*w.Skin(), "Ctrl");
            ClickElement(*w.Skin(), "Alt");
            Key(w, EvdevKey::F5, true, 10);
            Key(w, EvdevKey::F5, false, 30);
        },
        QStringLiteral("BUTTON_OK"), 100);
    ClickElement(buttonPage, "Btn7");
    const QString caption = buttonPage.GetCaption("Btn7");
    EXPECT_EQ(caption, "CTRL+ALT+F5");
    ClickElement(Main(), "Ok");
    Pump();

    const uint8_t* block = MouseBlock(6);
    // Only the low seven bits of the first byte are compared with the function kind; the top bit
    // is left out.
    EXPECT_EQ(block[0] & 0x7F, FK_SINGLE_KEY);
    EXPECT_EQ(block[2], 0) << "device repeat count";
    EXPECT_EQ(BlockWords(block), (std::vector<uint16_t>{0x0100, 0, 0x0400, 0, F5_WORD}));
    // Sealing a copy works the checksum out afresh; if the block already carries the right one,
    // the copy does not change. SealBlock writes in place, so running it on the block itself would
    // hide a wrong checksum.
    uint8_t sealed[TVirtualMouse::BLOCK_SIZE];
    std::memcpy(sealed, block, sizeof sealed);
    TVirtualMouse::SealBlock(sealed);
    EXPECT_EQ(std::memcmp(sealed, block, sizeof sealed), 0) << "the block's checksum";

    Unplug("PV21HK5");
    std::memset(Mouse()->GetButtonEntry(6)->header, 0, 5); // forget the flags the host kept
    core->Emulated()->Plug(CreateVirtualDevice("PV21HK5"));
    Pump();
    ASSERT_TRUE(Mouse()->IsPresent());
    // Fetched again after the replug. As the flags were zeroed above, the values below can only
    // have been rebuilt from the events read from the mouse: two modifier words set, two flags
    // set.
    const TButtonEntry* adopted = Mouse()->GetButtonEntry(6);
    ASSERT_NE(adopted, nullptr);
    const uint8_t* flags = adopted->NameBytes();
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 5), (std::vector<uint8_t>{0, 1, 0, 1, 0}));
    window->ShowMainPage(0);
    EXPECT_EQ(PagesOf(Mouse())[0]->GetCaption("Btn7"), caption);
}

TEST_F(AssignDialogsTest, FireButtonReachesTheMouse) {
    window->ShowMainPage(0);
    WhenOpen(
        [&](TMacroWindow& w) {
            menuPicks = {1};
            ClickElement(*w.Skin(), "btn");
            EXPECT_EQ(w.Skin()->GetCaption("btn"), "RB Click");
            Type(w.SpeedEdit(), "30");
            Type(w.TimesEdit(), "5");
        },
        QStringLiteral("BUTTON_OK"), 100);
    // Goes past the button menu, so no caption has to be picked; the dialog still opens and is
    // answered by the action set above.
    ASSERT_TRUE(AssignThroughMenu("MouseBtnRepeat", 6));
    ClickElement(Main(), "Ok");
    Pump();
    const uint8_t* block = MouseBlock(6);
    EXPECT_EQ(block[0] & 0x7F, FK_MOUSE_REPEAT);
    // The times value travels in byte 2 of the block, apart from the events; the shortcut test
    // finds 0 there.
    EXPECT_EQ(block[2], 5) << "device repeat count";
    EXPECT_EQ(BlockWords(block), (std::vector<uint16_t>{0x2002, 0xC01E, 0x6002, 0xC01E}));
}

// A dialog that cannot make an assignment leaves the button and the mouse as they were.
TEST_F(AssignDialogsTest, AnEmptyAssignmentLeavesTheButtonAndSendsNothing) {
    struct TCase {
        const char* function;
        std::function<void(TMacroWindow&)> act;
    };
    const TCase cases[] = {
        {"HotKey",
         [](TMacroWindow& w) {
             ClickElement(*w.Skin(), "None");
         }},
        {"KeyboardRepeat",
         [](TMacroWindow& w) {
             // A speed without a key is not enough for a fire key: the key field is still empty,
             // so OK has nothing to assign.
             Type(w.SpeedEdit(), "40");
             EXPECT_EQ(w.KeyEdit()->text(), "");
         }},
    };
    window->ShowMainPage(0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.function);
        // Both the entry and the device block are copied by value, since the pointers lead to live
        // data. Each case takes its own copies, as the cases share one button.
        const TButtonEntry before = *Mouse()->GetButtonEntry(6);
        std::vector<uint8_t> memory(MouseBlock(6), MouseBlock(6) + TVirtualMouse::BLOCK_SIZE);
        WhenOpen(c.act, QStringLiteral("BUTTON_OK"), 100);
        EXPECT_FALSE(AssignThroughMenu(c.function, 6));
        EXPECT_TRUE(*Mouse()->GetButtonEntry(6) == before);
        // Confirming the main window is what would send a changed button, so the block is compared
        // only after it.
        ClickElement(Main(), "Ok");
        Pump();
        EXPECT_EQ(std::vector<uint8_t>(MouseBlock(6), MouseBlock(6) + TVirtualMouse::BLOCK_SIZE),
                  memory);
    }
}

TEST_F(AssignDialogsTest, SmartKeyDelayReachesTheMouse) {
    window->ShowMainPage(0);
    PickMenuCaption(QStringLiteral("Smart Key"));
    WhenOpen([](TMacroWindow& w) { Type(w.SmartKeyEdit(), "40"); }, QStringLiteral("BUTTON_OK"),
             100);
    ClickElement(*PagesOf(Mouse())[0], "Btn7");
    // The dialog's OK changes the value on the host; the mouse gets it with the main window's OK.
    // It arrives in the settings, not in the button's block.
    EXPECT_EQ(*Mouse()->GetSmartKeyData(6), 40);
    ClickElement(Main(), "Ok");
    Pump();
    EXPECT_EQ(EmulatedMouse().Settings()[MouseSettings::SMART_KEY_DELAY], 40);
}

// A G key of the keyboard, given a stored macro that repeats until the key is released.
class KeyboardAssignTest : public AssignDialogsTest {
protected:
    // Only the keyboard is simulated here, so EmulatedMouse() and MouseBlock(), which look for
    // PV21HK5, are not for tests of this class.
    QStringList Simulated() const override { return {"QK408RB"}; }
};

TEST_F(KeyboardAssignTest, MacroWithRepeatBreakReachesTheKeyboardsKeyBlock) {
    const int burst = StoreMacro(u"Burst", {Word::C_DOWN, Word::Delay(25), Word::C_UP});
    window->ShowMainPage(0);
    WhenOpen(
        [burst](TMacroWindow& w) {
            // Chooses the macro by the index StoreMacro returned, without going through the select
            // menu.
            w.SelectMacro(burst);
            ClickElement(*w.Skin(), "BUTTON_LoopTimes_Until_Release");
        },
        QStringLiteral("BUTTON_OK"), 100);
    ClickElement(*PagesOf(Keyboard())[0], "BtnG2");
    const TButtonEntry* entry = Keyboard()->GetButtonEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name(), u"Burst");
    // Header bytes 38 to 40 hold the repeat mode, one flag each; the last one is set for repeating
    // until the key is released.
    EXPECT_EQ(std::vector<uint8_t>(entry->header + 38, entry->header + 41),
              (std::vector<uint8_t>{0, 0, 1}));
    ClickElement(Main(), "Ok");
    Pump();
    auto* keyboard =
        dynamic_cast<TVirtualKeyboard*>(core->Emulated()->Find("QK408RB")->Model()->Unwrapped());
    ASSERT_NE(keyboard, nullptr);
    // Each layer has five key blocks in a row and "BtnG2" is the second of them: block 1 on layer
    // 0, block 6 on layer 1. The layer is read from the keyboard's settings rather than assumed to
    // be 0.
    const uint8_t layer = keyboard->Settings()[15];
    const uint8_t* block = keyboard->Block(5 * layer + 1);
    // Compared whole, without the mask used for the mouse, so a repeat bit left in the kind byte
    // would fail here.
    EXPECT_EQ(block[0], FK_MACRO) << "played once per press, not until another key";
    EXPECT_EQ(block[2], 0) << "no repeat count";
    EXPECT_EQ(BlockWords(block),
              (std::vector<uint16_t>{Word::C_DOWN, Word::Delay(25), Word::C_UP}));
}

} // namespace
} // namespace kavix::test
