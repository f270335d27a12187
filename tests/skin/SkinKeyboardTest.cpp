/*
 * Drives a skin's focus and key handling directly, with no real key events. Each test loads the
 * shared keyboard skin, moves the focus with FocusEdge and MoveFocus, and passes keys to
 * HandleKey. The results are read from three places: the skin's own state, the list of clicks, and
 * the host, which records the focus ring and the announcements. A false return from HandleKey
 * means the key is left to the window.
 */
#include "SkinKeyboardTest.h"

#include "skin/Skin.h"

#include <gtest/gtest.h>

namespace kavix {
namespace {

class SkinKeyboard : public ::testing::Test {
protected:
    // The skin's files must be written before Load reads them, and the elements can be prepared
    // only once the skin exists. A failed Load stops here, before the skin pointer is used.
    void SetUp() override {
        test::WriteKeyboardSkin(folder);
        ASSERT_TRUE(s.Load(folder, "keys.ini"));
        test::PrepareKeyboardSkin(*s.skin);
    }
    std::vector<QString> Order() const {
        std::vector<QString> names;
        for (const TSkinButton* b : s.skin->FocusOrder()) {
            names.push_back(b->name);
        }
        return names;
    }
    QString Focused() const {
        const TSkinButton* b = s.skin->FocusedElement();
        return b ? b->name : QString();
    }
    // Enters at the first element and steps forward, so it works wherever the focus was before.
    // For a name outside the order MoveFocus returns false at the end and the ASSERT stops the
    // loop, but it leaves this helper only, not the calling test.
    void FocusOn(const QString& name) {
        ASSERT_TRUE(s.skin->FocusEdge(true));
        while (Focused() != name) {
            ASSERT_TRUE(s.skin->MoveFocus(true)) << name.toStdString();
        }
    }
    TSkinButton& Track() { return *s.skin->FindButton("Track"); }
    test::TSkinFolder folder;
    test::TLoadedSkin s;
};

TEST_F(SkinKeyboard, OrderRunsTopLeftToBottomRightOverActiveElementsOnly) {
    EXPECT_EQ(Order(), test::kKeyboardSkinOrder);
    // What the window shows or enables later joins the order where it stands.
    s.skin->SetVisible("Hidden", true);
    // Hidden stands at x 100 in the top row and so comes right after Name at x 10, while the
    // disabled Check drops out.
    s.skin->SetEnabled("Check", false);
    EXPECT_EQ(Order(), (std::vector<QString>{"Name", "Hidden", "Track", "Radio1", "Radio2",
                                             "BUTTON_CANCEL", "Ok"}));
    // A window's own order wins; names it does not have are left out.
    s.skin->SetFocusOrder({"Ok", "Nothing", "Track", "Off", "Name"});
    EXPECT_EQ(Order(), (std::vector<QString>{"Ok", "Track", "Name"}));
}

TEST_F(SkinKeyboard, TabAndShiftTabWalkTheOrderAndLeaveAtItsEnds) {
    std::vector<QString> forward;
    ASSERT_TRUE(s.skin->FocusEdge(true));
    // FocusEdge has already put the focus on the first element, so each pass records before it
    // moves. MoveFocus returns false when it steps off the end, which ends the loop.
    do {
        forward.push_back(Focused());
        EXPECT_EQ(s.host->focusRing.topLeft(), QPoint(s.skin->FocusedElement()->main.rect.left,
                                                      s.skin->FocusedElement()->main.rect.top));
    } while (s.skin->MoveFocus(true));
    EXPECT_EQ(forward, test::kKeyboardSkinOrder);
    // Past the last element the focus leaves the skin: no element, no ring.
    EXPECT_EQ(s.skin->FocusedElement(), nullptr);
    EXPECT_TRUE(s.host->focusRing.isEmpty());
    // One announcement for each element visited, and none for leaving the skin.
    EXPECT_EQ(s.host->focusAnnounced.size(), forward.size());
    EXPECT_EQ(s.host->focusAnnounced.front(), s.skin->IndexOf(s.skin->FindButton("Name")));

    std::vector<QString> backward;
    ASSERT_TRUE(s.skin->FocusEdge(false));
    do {
        backward.push_back(Focused());
    } while (s.skin->MoveFocus(false));
    EXPECT_EQ(backward, std::vector<QString>(forward.rbegin(), forward.rend()));
}

TEST_F(SkinKeyboard, AFocusedElementThatGoesAwayIsSkipped) {
    FocusOn("Check");
    s.skin->SetVisible("Check", false);
    EXPECT_EQ(s.skin->FocusedElement(), nullptr);
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_Space, 0));
    // The next Tab starts again from the first element.
    ASSERT_TRUE(s.skin->MoveFocus(true));
    EXPECT_EQ(Focused(), "Name");
}

TEST_F(SkinKeyboard, SpaceAndEnterClickAsTheMouseDoes) {
    FocusOn("Name");
    EXPECT_TRUE(s.skin->HandleKey(Qt::Key_Space, 0));
    EXPECT_TRUE(s.skin->HandleKey(Qt::Key_Return, 0));
    EXPECT_EQ(s.clicks, (std::vector<QString>{"Name", "Name"}));

    FocusOn("Check");
    // Check belongs to group -1 and flips with each key: Enter puts it down, Space lifts it again.
    EXPECT_TRUE(s.skin->HandleKey(Qt::Key_Enter, 0));
    EXPECT_TRUE(s.skin->GetDown("Check"));
    EXPECT_TRUE(s.skin->HandleKey(Qt::Key_Space, 0));
    EXPECT_FALSE(s.skin->GetDown("Check"));

    // Drops the earlier clicks so that the exact list below covers the radio buttons alone: three
    // key presses, two clicks.
    s.clicks.clear();
    FocusOn("Radio2");
    s.skin->HandleKey(Qt::Key_Space, 0);
    EXPECT_TRUE(s.skin->GetDown("Radio2"));
    s.skin->HandleKey(Qt::Key_Space, 0); // a chosen radio button stays chosen, no click
    EXPECT_TRUE(s.skin->GetDown("Radio2"));
    FocusOn("Radio1");
    s.skin->HandleKey(Qt::Key_Space, 0);
    // Both radio buttons are in group 1, so choosing one releases the other.
    EXPECT_TRUE(s.skin->GetDown("Radio1"));
    EXPECT_FALSE(s.skin->GetDown("Radio2"));
    EXPECT_EQ(s.clicks, (std::vector<QString>{"Radio2", "Radio1"}));

    // Keys with Ctrl or Alt are the window's.
    s.clicks.clear();
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_Space, Qt::ControlModifier));
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_Return, Qt::AltModifier));
    EXPECT_TRUE(s.clicks.empty());
}

TEST_F(SkinKeyboard, EscapeClicksTheCancelElementWithOrWithoutFocus) {
    // Nothing has the focus and no cancel element was named yet, and BUTTON_CANCEL is the one
    // clicked.
    EXPECT_TRUE(s.skin->HandleKey(Qt::Key_Escape, 0));
    EXPECT_EQ(s.clicks, std::vector<QString>{"BUTTON_CANCEL"});
    s.skin->SetCancelElement("Ok");
    FocusOn("Track");
    EXPECT_TRUE(s.skin->HandleKey(Qt::Key_Escape, 0));
    EXPECT_EQ(s.clicks.back(), "Ok");
    // A cancel element that is disabled does nothing, and the key goes on to the window.
    s.skin->SetEnabled("Ok", false);
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_Escape, 0));
    // Still two clicks: with Ok disabled, Escape does not fall back to BUTTON_CANCEL.
    EXPECT_EQ(s.clicks.size(), 2u);
}

TEST_F(SkinKeyboard, TrackBarKeysStepByOneByATenthAndToTheEnds) {
    // The range is 0 to 100, so a page step is 10. Steps stop at the ends: 95 goes to 100 rather
    // than 105, and 3 goes to 0.
    const struct {
        int key;
        int32_t from;
        int32_t to;
    } cases[] = {
        {Qt::Key_Right, 50, 51},   {Qt::Key_Up, 50, 51},      {Qt::Key_Left, 50, 49},
        {Qt::Key_Down, 50, 49},    {Qt::Key_PageUp, 50, 60},  {Qt::Key_PageDown, 50, 40},
        {Qt::Key_PageUp, 95, 100}, {Qt::Key_PageDown, 3, 0},  {Qt::Key_Home, 50, 0},
        {Qt::Key_End, 50, 100},    {Qt::Key_Right, 100, 100}, {Qt::Key_Left, 0, 0},
    };
    FocusOn("Track");
    const int index = s.skin->IndexOf(&Track());
    for (const auto& c : cases) {
        // The start position is set before the records are cleared, so that only the key's own
        // effect is counted.
        s.skin->SetTrackPosition("Track", c.from);
        s.clicks.clear();
        s.host->valueAnnounced.clear();
        // The key counts as handled even when the bar is already at its end and nothing moves.
        EXPECT_TRUE(s.skin->HandleKey(c.key, 0));
        EXPECT_EQ(Track().trackPosition, c.to) << c.key << " from " << c.from;
        // Only a move is a change: the window hears it once, as from the mouse.
        const bool moved = c.to != c.from;
        EXPECT_EQ(s.clicks.size(), moved ? 1u : 0u);
        EXPECT_EQ(s.host->valueAnnounced, moved ? std::vector<int>{index} : std::vector<int>{});
    }
    // Space does nothing on a track bar; other keys are the window's.
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_Space, 0));
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_A, 0));
}

TEST_F(SkinKeyboard, ArrowsOnButtonsAreLeftToTheWindow) {
    FocusOn("Name");
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_Right, 0));
    EXPECT_FALSE(s.skin->HandleKey(Qt::Key_End, 0));
    // The list was not cleared after FocusOn, so this also shows that moving the focus clicks
    // nothing.
    EXPECT_TRUE(s.clicks.empty());
}

} // namespace
} // namespace kavix
