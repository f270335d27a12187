// Editing the events of a macro in the macro manager: each edit reaches the stored macro at once.
#include "MacroWindowFixture.h"

#include <QLineEdit>

namespace kavix::test {
namespace {

const QString UP = QStringLiteral("Macro_Item_Up");
const QString DOWN = QStringLiteral("Macro_Item_Down");
const QString DELETE_SELECTED = QStringLiteral("Macro_Item_Delete");
const QString INSERT_DELAY = QStringLiteral("Insert_Delay");
const QString DELETE_ALL = QStringLiteral("Macro_Item_Delete_All");

using TWords = std::vector<uint16_t>;
// Three press and release pairs at rows 0 to 5. The rows and expected lists of the cases below
// count from this layout, so a change here means reworking them too.
const TWords SIX = {Word::A_DOWN, Word::A_UP, Word::B_DOWN, Word::B_UP, Word::C_DOWN, Word::C_UP};

class MacroEventEditingTest : public MacroWindowFixture {
protected:
    // Must run before Run: the window opens on the stored macro whose name the entry carries, so
    // the macro and the entry both get the name Edit. The returned index is kept for reading the
    // stored words back later.
    void Prepare(const std::vector<uint16_t>& words) {
        index = StoreMacro(u"Edit", words);
        entry.SetName(u"Edit");
    }
    int index = -1;
};

TEST_F(MacroEventEditingTest, ElementsEditTheSelectionAndTheStoredMacro) {
    struct TCase {
        const char* label;
        // Rows to select, counted from 0, followed by the caret row, which is passed separately
        // because a selection may span several rows.
        QList<int> selected;
        int caret;
        QString element;
        TWords words;
        QList<int> selectedAfter;
    };
    // In the case of three rows moved up, rows 2 to 4 hold B_DOWN, B_UP and C_DOWN. They shift to
    // rows 1 to 3, and the A_UP that stood at row 1 drops to row 4, below the block. The selection
    // travels with the moved events, hence 1, 2, 3.
    const TCase cases[] = {
        {"first down",
         {0},
         0,
         DOWN,
         {Word::A_UP, Word::A_DOWN, Word::B_DOWN, Word::B_UP, Word::C_DOWN, Word::C_UP},
         {1}},
        {"block of three up",
         {2, 3, 4},
         3,
         UP,
         {Word::A_DOWN, Word::B_DOWN, Word::B_UP, Word::C_DOWN, Word::A_UP, Word::C_UP},
         {1, 2, 3}},
        {"delete two",
         {1, 2},
         1,
         DELETE_SELECTED,
         {Word::A_DOWN, Word::B_UP, Word::C_DOWN, Word::C_UP},
         {1}},
        {"delete the last",
         {5},
         5,
         DELETE_SELECTED,
         {Word::A_DOWN, Word::A_UP, Word::B_DOWN, Word::B_UP, Word::C_DOWN},
         {4}},
        {"insert a delay",
         {2},
         2,
         INSERT_DELAY,
         {Word::A_DOWN, Word::A_UP, Word::Delay(20), Word::B_DOWN, Word::B_UP, Word::C_DOWN,
          Word::C_UP},
         {2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture, so the store is reloaded and emptied before the next macro
        // goes in. Otherwise an edited macro of the same name would be left over from the case
        // before.
        Store().Load();
        while (Store().Count() > 0) {
            Store().DeleteMacro(0);
        }
        Prepare(SIX);
        Run([&](TMacroWindow& w) {
            SelectEvents(w, c.selected, c.caret);
            Click(w, c.element);
            // These checks run while the window is still open and before OK is pressed, so a match
            // in the store shows that the edit did not wait for the dialog to close.
            EXPECT_EQ(ListWords(w), c.words);
            EXPECT_EQ(StoredWords(index), c.words) << "the store follows every edit";
            // After a deletion the selection falls on the row that took the place of the first
            // deleted one: deleting rows 1 and 2 leaves row 1 selected. Deleting row 5, the last,
            // leaves no such row, so it falls back to row 4.
            EXPECT_EQ(SelectedEvents(w), c.selectedAfter);
        });
    }
}

TEST_F(MacroEventEditingTest, MenuInsertsMouseEventsBeforeTheCaret) {
    struct TCase {
        const char* item;
        TWords inserted;
    };
    // A Down or Up item adds one word, while a Click item adds two, the press before the release.
    const TCase cases[] = {
        {"LeftDown", {Word::LEFT_DOWN}},
        {"LeftUp", {Word::LEFT_UP}},
        {"LeftClick", {Word::LEFT_DOWN, Word::LEFT_UP}},
        {"BackwardClick", {0x2008, 0x6008}},
        {"ForwardDown", {0x2010}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.item);
        Store().Load();
        while (Store().Count() > 0) {
            Store().DeleteMacro(0);
        }
        Prepare({Word::A_DOWN, Word::A_UP});
        Run([&](TMacroWindow& w) {
            // Row 1 is A_UP, so the menu's events have to land between the press and the release
            // of A.
            SelectEvents(w, {1}, 1);
            PickEventMenu(w, 1, c.item);
            // The expected list is built round the inserted words. For LeftClick it becomes
            // A_DOWN, LEFT_DOWN, LEFT_UP, A_UP.
            TWords words = {Word::A_DOWN};
            words.insert(words.end(), c.inserted.begin(), c.inserted.end());
            words.push_back(Word::A_UP);
            EXPECT_EQ(ListWords(w), words);
            EXPECT_EQ(StoredWords(index), words);
        });
    }
}

TEST_F(MacroEventEditingTest, DelayEditorCommitsOrCancels) {
    struct TCase {
        const char* typed;
        enum { ENTER, LEFT_OUTSIDE, RIGHT_OUTSIDE, ESCAPE } how;
        // The delay expected in the list afterwards: the typed one when it is committed, or the
        // original 100 when the edit is cancelled.
        int ms;
    };
    // A typed unit is accepted, so "250 ms" counts as 250. Text without a number becomes 10, 0 is
    // raised to 1 and 99999 is lowered to 16383. Enter and a left click outside commit, whereas
    // Escape and a right click outside drop the typed text.
    const TCase cases[] = {
        {"250", TCase::ENTER, 250},
        {"250 ms", TCase::LEFT_OUTSIDE, 250},
        {"abc", TCase::ENTER, 10},
        {"0", TCase::ENTER, 1},
        {"99999", TCase::LEFT_OUTSIDE, 16383},
        {"250", TCase::RIGHT_OUTSIDE, 100},
        {"250", TCase::ESCAPE, 100},
    };
    for (const TCase& c : cases) {
        // The way of ending the edit is part of the trace because "250" is typed in three cases,
        // and the text alone would not tell them apart.
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.how));
        Store().Load();
        while (Store().Count() > 0) {
            Store().DeleteMacro(0);
        }
        Prepare({Word::A_DOWN, Word::Delay(100), Word::A_UP});
        Run([&](TMacroWindow& w) {
            // A double click on the delay row opens the editor over it.
            const QPoint at = RowCentre(w, 1);
            QWidget* viewport = w.EventView()->viewport();
            // The events follow the order in which Qt reports a double click: press, release,
            // double click, release. The view's viewport is the target, as it receives the mouse
            // events of a scrolling view and the row's position is relative to it.
            MouseClick(viewport, at, Qt::LeftButton, 100);
            QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &twice);
            MouseButton(viewport, at, Qt::LeftButton, false, 200);
            QLineEdit* editor = w.DelayEditor();
            // A failed ASSERT leaves this lambda at once, so the steps below never work on an
            // editor that did not open.
            ASSERT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->text(), "100 ms");
            EXPECT_FALSE(w.EventView()->isEnabled()) << "the list waits for the editor";
            // Setting the text commits nothing by itself; the switch below ends the edit in the
            // way the case asks for.
            editor->setText(QString::fromLatin1(c.typed));
            switch (c.how) {
            case TCase::ENTER: {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(editor, &key);
                break;
            }
            case TCase::ESCAPE: {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(editor, &key);
                break;
            }
            case TCase::LEFT_OUTSIDE:
                MouseClick(w.Surface(), Background(w), Qt::LeftButton, 300);
                break;
            case TCase::RIGHT_OUTSIDE:
                MouseClick(w.Surface(), Background(w), Qt::RightButton, 300);
                break;
            }
            // Committed or cancelled, the editor has to disappear and the list has to be usable
            // again.
            EXPECT_FALSE(editor->isVisible());
            EXPECT_TRUE(w.EventView()->isEnabled());
            const TWords words = {Word::A_DOWN, Word::Delay(c.ms), Word::A_UP};
            EXPECT_EQ(ListWords(w), words);
            EXPECT_EQ(StoredWords(index), words);
            EXPECT_EQ(w.Events().At(1).text, QStringLiteral("%1 ms").arg(c.ms));
        });
    }
}

TEST_F(MacroEventEditingTest, DeleteAllAsksFirst) {
    Prepare({Word::A_DOWN, Word::A_UP});
    Run([&](TMacroWindow& w) {
        // The answer is arranged before the click that raises the question, because the line after
        // the click already checks the outcome.
        AnswerMessageBox("BUTTON_CANCEL");
        Click(w, DELETE_ALL);
        EXPECT_EQ(StoredWords(index), (TWords{Word::A_DOWN, Word::A_UP}));
        AnswerMessageBox("BUTTON_OK");
        Click(w, DELETE_ALL);
        EXPECT_TRUE(w.Events().IsEmpty());
        EXPECT_TRUE(StoredWords(index).empty());
        EXPECT_FALSE(w.Skin()->FindButton(DELETE_ALL)->enabled) << "nothing left to delete";
        EXPECT_EQ(boxMessages.last(), "DO YOU REALLY WANT TO DELETE THE MACRO CONTENT?");
    });
}

TEST_F(MacroEventEditingTest, AFullListOffersNoInsertion) {
    TButtonEntry full;
    // The macro is first added empty to obtain its index, then filled and stored again under that
    // index.
    index = Store().AddMacro(u"Full", full);
    // Even rows are presses and odd rows releases. With 125 events the last row is 124, a press.
    for (int i = 0; i < 125; ++i) {
        full.block.SetEvent(i, i % 2 == 0 ? Word::A_DOWN : Word::A_UP);
    }
    full.block.SetEventCount(125);
    Store().StoreMacro(index, full);
    Store().Save();
    entry.SetName(u"Full");
    Run([&](TMacroWindow& w) {
        ASSERT_EQ(w.Events().Count(), 125);
        SelectEvents(w, {3}, 3);
        PickEventMenu(w, 3, QString());
        // A full list does not suppress the menu. The items that would add events are hidden in
        // it, while the matching buttons stay visible but disabled.
        EXPECT_EQ(shownMenus.size(), 1u) << "the menu opens for the remaining items";
        EXPECT_FALSE(FindAction(w.EventMenu(), "InsertDelay")->isVisible());
        EXPECT_FALSE(FindAction(w.EventMenu(), "InsertMouseEvent")->isVisible());
        EXPECT_FALSE(FindAction(w.EventMenu(), "StartRecordAfter")->isVisible());
        EXPECT_FALSE(w.Skin()->FindButton(INSERT_DELAY)->enabled);
        EXPECT_FALSE(w.Skin()->FindButton(QStringLiteral("Macro_Item_Insert"))->enabled);
    });
}

} // namespace
} // namespace kavix::test
