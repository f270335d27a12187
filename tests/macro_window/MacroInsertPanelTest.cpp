// The insert panel of the macro manager: recording into the selected place or inserting a delay
// before or after it, saved or undone as a whole.
#include "MacroWindowFixture.h"
#include "skin/Skin.h"

#include <QLineEdit>

namespace kavix::test {
namespace {

const QString INSERT = QStringLiteral("Macro_Item_Insert");
const QString START = QStringLiteral("BUTTON_Start_Record");
// An element name is looked up within one skin. BUTTON_OK is the panel's save in InsertSkin() but
// the dialog's own OK in Skin(), so a test has to ask the right skin.
const QString SAVE = QStringLiteral("BUTTON_OK");
const QString UNDO = QStringLiteral("BUTTON_CANCEL");
const QString MODE = QStringLiteral("Insert Mode Select");
const QString IGNORE_DELAYS = QStringLiteral("BUTTON_Delay_OFF");

using TWords = std::vector<uint16_t>;

// Each test starts from the same macro, A_DOWN, A_UP, B_DOWN, B_UP at rows 0 to 3. The insertion
// points and expected selections below count from these rows.
class MacroInsertPanelTest : public MacroWindowFixture {
protected:
    void SetUp() override {
        // The base class goes first, since Prepare works on the fixture's store and entry.
        MacroWindowFixture::SetUp();
        Prepare();
    }
    // The stored macro of four events, alone in the store.
    void Prepare() {
        // Tests that loop over cases call this again, so whatever the previous case inserted is
        // dropped before the four events are stored afresh.
        Store().Load();
        while (Store().Count() > 0) {
            Store().DeleteMacro(0);
        }
        index = StoreMacro(u"Ins", {Word::A_DOWN, Word::A_UP, Word::B_DOWN, Word::B_UP});
        entry.SetName(u"Ins");
    }
    // Opens the panel in an insert mode through its mode menu.
    void OpenPanel(TMacroWindow& w, int insertMode) {
        Click(w, INSERT);
        // A failed ASSERT returns from OpenPanel alone; the calling test carries on after it.
        ASSERT_NE(w.InsertSkin(), nullptr);
        // The mode number doubles as the position in the menu, so the mode constants must keep the
        // order of the menu's actions. The pick is set before the click, because that click opens
        // the menu and takes the choice from it.
        pickedAction = w.InsertMenu()->actions().at(insertMode);
        ClickElement(*w.InsertSkin(), MODE);
        ASSERT_EQ(w.CurrentInsertMode(), insertMode);
    }
    int index = -1;
};

TEST_F(MacroInsertPanelTest, RecordedKeysLandAtTheInsertionPointAndAreSaved) {
    struct TCase {
        int insertMode;
        TWords words;
    };
    // With the caret on row 1, A_UP, recording before it puts the C pair at rows 1 and 2, and
    // recording after it at rows 2 and 3.
    const TCase cases[] = {
        {TMacroWindow::RECORD_BEFORE,
         {Word::A_DOWN, Word::C_DOWN, Word::C_UP, Word::A_UP, Word::B_DOWN, Word::B_UP}},
        {TMacroWindow::RECORD_AFTER,
         {Word::A_DOWN, Word::A_UP, Word::C_DOWN, Word::C_UP, Word::B_DOWN, Word::B_UP}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.insertMode);
        Prepare();
        Run([&](TMacroWindow& w) {
            SelectEvents(w, {1}, 1);
            OpenPanel(w, c.insertMode);
            EXPECT_EQ(w.InsertPanel(), 1);
            EXPECT_FALSE(w.InsertSkin()->FindButton(SAVE)->enabled) << "nothing to save yet";
            // With delays ignored, the tap from 1000 to 1100 yields just C_DOWN and C_UP, which is
            // what the expected lists contain.
            ClickElement(*w.InsertSkin(), IGNORE_DELAYS);
            ClickElement(*w.InsertSkin(), START);
            EXPECT_TRUE(w.Recording());
            KeyTap(w, Evdev::C, 1000, 1100);
            // The same element starts and stops the recording. Saving becomes possible once this
            // second click has ended it.
            ClickElement(*w.InsertSkin(), START);
            EXPECT_FALSE(w.Recording());
            EXPECT_TRUE(w.InsertSkin()->FindButton(SAVE)->enabled);
            ClickElement(*w.InsertSkin(), SAVE);
            EXPECT_EQ(w.InsertPanel(), 0);
            EXPECT_FALSE(w.InsertSurface()->isVisible());
            EXPECT_EQ(ListWords(w), c.words);
            EXPECT_EQ(StoredWords(index), c.words);
        });
    }
}

TEST_F(MacroInsertPanelTest, SavedRecordingKeepsTheMacrosOwnSettings) {
    // The settings being edited: those of the assignment the window opened on.
    entry.SetRepeatCount(7);
    // These values differ from what the panel uses for recording, where delays are ignored. If the
    // panel's settings leaked into the macro on saving, the checks at the end would show it.
    entry.SetFixedDelay(300);
    entry.SetDelayFlags(TButtonEntry::DELAY_RECORDED | TButtonEntry::DELAY_FIXED);
    Run([&](TMacroWindow& w) {
        SelectEvents(w, {1}, 1);
        OpenPanel(w, TMacroWindow::RECORD_AFTER);
        ClickElement(*w.InsertSkin(), IGNORE_DELAYS);
        ClickElement(*w.InsertSkin(), START);
        KeyTap(w, Evdev::C, 1000, 1100);
        ClickElement(*w.InsertSkin(), START);
        ClickElement(*w.InsertSkin(), SAVE);
        EXPECT_EQ(ListWords(w), (TWords{Word::A_DOWN, Word::A_UP, Word::C_DOWN, Word::C_UP,
                                        Word::B_DOWN, Word::B_UP}));
        // The C pair went in after row 1 and so occupies rows 2 and 3, of which 3 is the last.
        EXPECT_EQ(SelectedEvents(w), QList<int>{3}) << "the last recorded event";
        EXPECT_EQ(w.RepeatEdit()->text(), "7");
        const TButtonEntry& stored = Store().Entry(index);
        EXPECT_EQ(stored.RepeatCount(), 7) << "the panel's settings served the recording only";
        EXPECT_EQ(stored.FixedDelay(), 300u);
        EXPECT_EQ(stored.DelayFlags() & TButtonEntry::DELAY_FIXED, TButtonEntry::DELAY_FIXED);
    });
}

TEST_F(MacroInsertPanelTest, UndoRestoresTheEventsTheSelectionAndTheStoredMacro) {
    const TWords before = {Word::A_DOWN, Word::A_UP, Word::B_DOWN, Word::B_UP};
    Run([&](TMacroWindow& w) {
        // Row 2 is selected so that there is a definite selection to come back to; recording moves
        // it, and undo has to restore it.
        SelectEvents(w, {2}, 2);
        OpenPanel(w, TMacroWindow::RECORD_AFTER);
        ClickElement(*w.InsertSkin(), IGNORE_DELAYS);
        ClickElement(*w.InsertSkin(), START);
        KeyTap(w, Evdev::C, 1000, 1100);
        ClickElement(*w.InsertSkin(), START);
        // Four events plus the recorded press and release make six. The keys are in the list
        // before any save, so undo really has something to take out.
        ASSERT_EQ(ListWords(w).size(), 6u);
        ClickElement(*w.InsertSkin(), UNDO);
        EXPECT_EQ(w.InsertPanel(), 0);
        EXPECT_EQ(ListWords(w), before);
        EXPECT_EQ(StoredWords(index), before) << "the store forgets the recorded keys too";
        EXPECT_EQ(SelectedEvents(w), QList<int>{2});
        EXPECT_EQ(w.Working().Name(), u"Ins");
    });
}

TEST_F(MacroInsertPanelTest, SavedDelayGoesBeforeOrAfterTheCaret) {
    struct TCase {
        int insertMode;
        int caret;
        const char* typed; // none: the edit keeps its 20 ms
        TWords words;
        int selectedAfter;
    };
    // Before row 1 the delay becomes row 1 itself, after row 1 it becomes row 2, and after the
    // last row, 3, it is appended as row 4. The panel limits the value to 1000, so a typed 5000 is
    // stored as 1000, although the editor in the event list accepts far longer delays.
    const TCase cases[] = {
        {TMacroWindow::DELAY_BEFORE,
         1,
         "300",
         {Word::A_DOWN, Word::Delay(300), Word::A_UP, Word::B_DOWN, Word::B_UP},
         1},
        {TMacroWindow::DELAY_AFTER,
         1,
         nullptr,
         {Word::A_DOWN, Word::A_UP, Word::Delay(20), Word::B_DOWN, Word::B_UP},
         2},
        {TMacroWindow::DELAY_AFTER,
         3,
         "5000",
         {Word::A_DOWN, Word::A_UP, Word::B_DOWN, Word::B_UP, Word::Delay(1000)},
         4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        Prepare();
        Run([&](TMacroWindow& w) {
            SelectEvents(w, {c.caret}, c.caret);
            OpenPanel(w, c.insertMode);
            // The panel reports 2 in the delay modes and 1 in the recording modes.
            EXPECT_EQ(w.InsertPanel(), 2);
            EXPECT_TRUE(w.InsertDelayEdit()->isVisible());
            // Unlike a recording, a delay can be saved straight away, because the edit already
            // holds a value.
            EXPECT_TRUE(w.InsertSkin()->FindButton(SAVE)->enabled);
            if (c.typed) {
                w.InsertDelayEdit()->setText(QString::fromLatin1(c.typed));
                // QLineEdit emits textEdited for the user's typing but not for setText, so the
                // signal is sent by hand to make the window take the new value.
                emit w.InsertDelayEdit()->textEdited(w.InsertDelayEdit()->text());
            }
            ClickElement(*w.InsertSkin(), SAVE);
            EXPECT_EQ(ListWords(w), c.words);
            EXPECT_EQ(StoredWords(index), c.words);
            EXPECT_EQ(SelectedEvents(w), QList<int>{c.selectedAfter});
        });
    }
}

TEST_F(MacroInsertPanelTest, PanelLocksTheMainControlsUntilItCloses) {
    Run([&](TMacroWindow& w) {
        SelectEvents(w, {0}, 0);
        EXPECT_TRUE(w.Skin()->FindButton(INSERT)->enabled);
        Click(w, INSERT);
        EXPECT_EQ(w.InsertPanel(), 1) << "the panel opens in the last mode, record after";
        EXPECT_TRUE(w.InsertSurface()->isVisible());
        // This is the main window's record button, looked up in its own skin; the panel has one of
        // the same name that has to stay usable.
        EXPECT_FALSE(w.Skin()->FindButton(START)->enabled);
        EXPECT_FALSE(w.Skin()->FindButton(SAVE)->enabled) << "the dialog's OK waits too";
        EXPECT_EQ(w.Skin()->GetCaption(QStringLiteral("Caption Insert Option")), "INSERT");
        // The insert button also closes the panel. Nothing was recorded in between, so the list
        // must come out unchanged.
        Click(w, INSERT);
        EXPECT_EQ(w.InsertPanel(), 0);
        EXPECT_FALSE(w.InsertSurface()->isVisible());
        EXPECT_TRUE(w.Skin()->FindButton(START)->enabled);
        EXPECT_TRUE(w.Skin()->FindButton(SAVE)->enabled);
        EXPECT_EQ(ListWords(w), (TWords{Word::A_DOWN, Word::A_UP, Word::B_DOWN, Word::B_UP}));
    });
}

TEST_F(MacroInsertPanelTest, FieldOfTheDelayEditFollowsItsCaption) {
    Run([&](TMacroWindow& w) {
        // Both panel skins, for recording and for delays, are examined without opening the panel,
        // so they have to exist as soon as the window does.
        for (TSkin* skin : {w.InsertSkin(), w.InsertDelaySkin()}) {
            ASSERT_NE(skin, nullptr);
            const TSkinButton* caption = skin->FindButton(QStringLiteral("Caption Delay Fixed"));
            const TSkinButton* edit = skin->FindButton(QStringLiteral("Edit_Fixed_Delay"));
            EXPECT_FALSE(edit->ownRect.IsEmpty()) << "the field's picture is there";
            // The field lies inside the caption's rectangle: it starts more than 8 to the right of
            // the caption's left edge, leaving room for the text, and may not reach past its right
            // edge.
            EXPECT_GT(edit->main.rect.left, caption->main.rect.left + 8) << "after the text";
            EXPECT_LE(edit->main.rect.right, caption->main.rect.right);
        }
    });
}

} // namespace
} // namespace kavix::test
