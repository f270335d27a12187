// The macro manager's two lists from the keyboard: Tab reaches them, the arrows move in them,
// Delete deletes as the window's delete elements do, Enter edits a delay.
#include "MacroWindowFixture.h"

#include <QLineEdit>

namespace kavix::test {
namespace {

using TWords = std::vector<uint16_t>;

// The tests send keys to whichever widget has the focus rather than to a chosen one, so a list
// that cannot be reached or loses the focus makes them fail.
class MacroListKeysTest : public MacroWindowFixture {
protected:
    void SetUp() override {
        MacroWindowFixture::SetUp();
        StoreMacro(u"One", {Word::A_DOWN, Word::A_UP});
        // The second macro has a delay at row 1 for the Enter test. The entry names the first, so
        // the window opens on One and a single Down leads to this one.
        two = StoreMacro(u"Two", {Word::A_DOWN, Word::Delay(100), Word::A_UP, Word::B_DOWN});
        entry.SetName(u"One");
    }

    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The target is read once. When the press moves the focus, as Tab does, the release still
        // goes to the widget that had the focus before.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the focus";
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
    // Tabs on until the widget has the focus; false when a whole round of the window's
    // controls went by without it.
    static bool TabTo(QWidget* widget) {
        // If the widget already has the focus, no key is sent. The limit of 80 presses ends the
        // search for a widget that Tab does not reach, instead of looping forever.
        for (int i = 0; i < 80 && QApplication::focusWidget() != widget; ++i) {
            Press(Qt::Key_Tab);
        }
        return QApplication::focusWidget() == widget;
    }

    int two = -1;
};

TEST_F(MacroListKeysTest, TabReachesBothListsAndTheArrowsMoveInThem) {
    Run([&](TMacroWindow& w) {
        ASSERT_TRUE(TabTo(w.NameList())) << "Tab never reaches the name list";
        EXPECT_EQ(w.SelectedMacro(), 0);
        Press(Qt::Key_Down);
        EXPECT_EQ(w.SelectedMacro(), two) << "Down chooses the next macro";
        // Choosing a name has to load its events as well, so the event list is compared with the
        // stored words of the macro now selected.
        EXPECT_EQ(ListWords(w), StoredWords(two));

        ASSERT_NE(w.ListFocusFrame(), nullptr);
        EXPECT_TRUE(w.ListFocusFrame()->isVisible()) << "the list the keyboard holds is ringed";
        EXPECT_TRUE(w.ListFocusFrame()->geometry().contains(w.NameList()->geometry()));

        ASSERT_TRUE(TabTo(w.EventView())) << "Tab never reaches the event list";
        // There is one ring for both lists, and it moves along with the focus.
        EXPECT_TRUE(w.ListFocusFrame()->geometry().contains(w.EventView()->geometry()));
        MouseClick(w.EventView()->viewport(), RowCentre(w, 0), Qt::LeftButton, 100);
        EXPECT_FALSE(w.ListFocusFrame()->isVisible()) << "the mouse took over: no ring";
        ASSERT_EQ(QApplication::focusWidget(), w.EventView());
        // Home puts the current row at 0, so the next Down lands on row 1 wherever the click had
        // left it.
        Press(Qt::Key_Home);
        Press(Qt::Key_Down);
        EXPECT_EQ(SelectedEvents(w), QList<int>{1});
        // Shift keeps row 1 as the start and extends the selection to row 2.
        Press(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(SelectedEvents(w), (QList<int>{1, 2}));
        // Shift+Tab goes back the same way.
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), w.EventView());
    });
}

TEST_F(MacroListKeysTest, EnterEditsADelayAndDeleteDeletesTheSelection) {
    Run([&](TMacroWindow& w) {
        w.SelectMacro(two);
        ASSERT_TRUE(TabTo(w.EventView()));
        // Row 0 is A_DOWN, a key event, while row 1 is the delay of 100. The same key is tried on
        // both.
        SelectEvents(w, {0}, 0);
        Press(Qt::Key_Return);
        EXPECT_FALSE(w.DelayEditor()->isVisible()) << "a key event has no delay to edit";

        SelectEvents(w, {1}, 1);
        Press(Qt::Key_Return);
        ASSERT_TRUE(w.DelayEditor()->isVisible()) << "Enter on a delay opens its editor";
        // The editor must hold the focus here, as the Return below is sent to the focused widget
        // and would otherwise reach the list again.
        ASSERT_EQ(QApplication::focusWidget(), w.DelayEditor());
        w.DelayEditor()->setText("250");
        Press(Qt::Key_Return);
        EXPECT_FALSE(w.DelayEditor()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.EventView()) << "the list takes the focus back";
        EXPECT_EQ(StoredWords(two),
                  (TWords{Word::A_DOWN, Word::Delay(250), Word::A_UP, Word::B_DOWN}));

        // Rows 1 and 2 are now the delay of 250 and A_UP. Deleting them leaves A_DOWN and B_DOWN,
        // with the selection on row 1, where the deleted block began.
        SelectEvents(w, {1, 2}, 2);
        Press(Qt::Key_Delete);
        EXPECT_EQ(ListWords(w), (TWords{Word::A_DOWN, Word::B_DOWN}));
        EXPECT_EQ(StoredWords(two), ListWords(w)) << "as the window's delete, into the store";
        EXPECT_EQ(SelectedEvents(w), QList<int>{1});
    });
}

TEST_F(MacroListKeysTest, DeleteInTheNameListAsksAndDeletesTheMacro) {
    Run([&](TMacroWindow& w) {
        ASSERT_TRUE(TabTo(w.NameList()));
        Press(Qt::Key_Down);
        ASSERT_EQ(w.SelectedMacro(), two);
        AnswerMessageBox("BUTTON_CANCEL");
        Press(Qt::Key_Delete);
        QApplication::setActiveWindow(&w); // the box gave it back, as the desktop does
        ASSERT_EQ(boxMessages.size(), 1);
        EXPECT_EQ(boxMessages[0], "DO YOU REALLY WANT TO DELETE THE MACRO?");
        // After Cancel both macros must still be in the store, and the same key is then tried
        // again with OK.
        EXPECT_EQ(Store().Count(), 2);

        // This second Delete goes to the focused widget, so it depends on the window having been
        // made active again above; without that, Press would find no focus.
        AnswerMessageBox("BUTTON_OK");
        Press(Qt::Key_Delete);
        QApplication::setActiveWindow(&w);
        // The count is asserted first, because the checks that follow make sense only after the
        // macro has gone.
        ASSERT_EQ(Store().Count(), 1);
        EXPECT_EQ(w.NameList()->count(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w.NameList()) << "the list keeps the focus";
    });
}

} // namespace
} // namespace kavix::test
