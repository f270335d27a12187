#include "SkinTestSupport.h"
#include "skin/SkinWidget.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace kavix {
namespace {

// The hint window Qt shows, if one is up.
QWidget* ShownHint() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Whether a timer of the hint window would hide it within a day.
bool HintExpires(QWidget* hint) {
    for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(hint)) {
        if (timer.interval < 24 * 60 * 60 * 1000) {
            return true;
        }
    }
    return false;
}

// Processes events until Qt's hint is gone; Qt lets a hint go a moment after it is told to.
bool HintGoes() {
    const QDeadlineTimer deadline(5000);
    while (QToolTip::isVisible() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !QToolTip::isVisible();
}

// Shows the window and lets it become the active one.
void Settle(QWidget& window) {
    window.show();
    window.activateWindow();
    const QDeadlineTimer deadline(5000);
    while (!window.isActiveWindow() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QApplication::processEvents();
}

// Hints of a skinned window on the real widgets: up without a time limit while the element is
// hovered, gone when the pointer leaves the element or the window hides.
TEST(SkinBalloon, StaysWhileHoveredAndGoesOnLeaveOrHide) {
    test::TSkinFolder folder;
    folder.WriteSkin("skin.ini", {"Btn,10,200,50,20", "Other,100,200,50,20"});
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    auto skin = LoadSkin(folder.Path(), "skin.ini", &owner, nullptr, {});
    ASSERT_TRUE(skin);
    skin->SetHint("Btn", "Help text", true, false);
    skin->SetHint("Other", "Other text", true, false);

    for (const char* end : {"leave", "hide"}) {
        SCOPED_TRACE(end);
        Settle(owner); // Qt drops a hint when a window is activated after it
        skin->MouseUpdate(15, 205, false, true);
        QApplication::processEvents();
        QWidget* hint = ShownHint();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(QToolTip::text(), "Help text");
        EXPECT_FALSE(HintExpires(hint));
        skin->MouseUpdate(16, 206, false, true); // moving on the element keeps it
        EXPECT_TRUE(skin->Host().BalloonShowing());

        if (QByteArray(end) == "leave") {
            skin->MouseUpdate(250, 100, false, true);
        } else {
            owner.hide();
            skin->OnLeaveTick();
        }
        EXPECT_FALSE(skin->Host().BalloonShowing());
        EXPECT_TRUE(HintGoes());
    }
}

} // namespace
} // namespace kavix
