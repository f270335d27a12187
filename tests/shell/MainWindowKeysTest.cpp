/*
 * Drives the main window by keyboard and through Qt's accessibility interface, with simulated
 * devices in place of hardware. A test starts the program, makes its window the active one, then
 * sends key presses and reads the outcome from the window's page, the registry's current device
 * and the device's profile. The accessibility tests query the same window for names and roles,
 * while the last one steps focus through a page's skin directly and puts its own function in place
 * of the one that runs menus.
 */
#include "ShellFixture.h"
#include "app/texts/Languages.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

namespace kavix::test {
namespace {

class MainWindowKeysTest : public ShellFixture {
protected:
    // The window has to be active before keys are sent, because Qt reports a focus widget only in
    // an active window. A failed ASSERT here returns from this helper alone.
    void StartShown(const TStart& start) {
        Start(start);
        ASSERT_TRUE(window->isVisible());
        window->activateWindow();
        Pump();
        ASSERT_TRUE(window->isActiveWindow());
    }
    // A key as the desktop delivers it: to the focus widget, else the window.
    void Key(int key, Qt::KeyboardModifiers modifiers) {
        // Looked up anew for each key, since an earlier key may have moved the focus. Press and
        // release go to the same widget even if the press moves it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
        Pump();
    }
};

TEST_F(MainWindowKeysTest, CtrlDigitsChoosePagesCtrlTabTheNextDeviceCtrlSApplies) {
    StartShown({.simulate = {"keyboard", "mouse"}});
    ASSERT_EQ(core->registry.currentDevice, 0);
    const int tabs = TMainWindow::TabCount(*window->CurrentDevice());
    ASSERT_GE(tabs, 2);
    Key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentPage(), 1);
    Key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentPage(), 0);
    // Ctrl+4 is a real page on a device with four tabs, so the check runs only with fewer; page 0
    // then has to stay.
    if (tabs < 4) {
        Key(Qt::Key_4, Qt::ControlModifier); // a tab the device does not have
        EXPECT_EQ(window->CurrentPage(), 0);
    }

    // Three presses take the index from 0 to 1, back to 0 and to 1 again, which leaves the mouse
    // shown for the Ctrl+S part.
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(core->registry.currentDevice, 1);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(core->registry.currentDevice, 0) << "round to the first device";
    Key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(window->CurrentDevice(), Mouse());

    const int applied = Mouse()->userProfile;
    // The remainder keeps the choice within the five profiles and different from the applied one:
    // 1 gives 2, 4 gives 0.
    Mouse()->SelectProfile((applied + 1) % 5);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Mouse()->userProfile, (applied + 1) % 5) << "Ctrl+S applies as APPLY does";
    EXPECT_TRUE(window->isVisible()) << "and leaves the window open";
}

TEST_F(MainWindowKeysTest, ShortcutsDoNothingWhileTheWindowIsBusy) {
    StartShown({.simulate = {"keyboard", "mouse"}});
    window->BeginBusy();
    Key(Qt::Key_2, Qt::ControlModifier);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    window->EndBusy();
    // Read after EndBusy, so a key that was merely put off until then would show here too.
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(core->registry.currentDevice, 0);
}

TEST_F(MainWindowKeysTest, TheWindowIsAnnouncedByTheProgramsName) {
    StartShown({.simulate = {"mouse"}});
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "Kavix Gaming Driver");
}

// As a screen reader finds it: the window is a frame, and each element of the main skin and the
// keyboard's first page that a user acts on has a name, in every language.
TEST_F(MainWindowKeysTest, EveryElementToActOnHasANameInEveryLanguage) {
    StartShown({.simulate = {"keyboard"}});
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    const QAccessible::Role active[] = {QAccessible::Button, QAccessible::RadioButton,
                                        QAccessible::CheckBox, QAccessible::Slider,
                                        QAccessible::SpinBox};
    for (const TLanguageEntry& entry : LANGUAGE_LIST) {
        window->Languages().SetLanguage(entry.tag, QString());
        SCOPED_TRACE(LANGUAGE_CODES[entry.tag]);
        int named = 0;
        // The window's own skin and the keyboard's first page are drawn by different image
        // widgets, so the accessible parent is found separately for each.
        for (TSkin* skin : {window->Skin(), PagesOf(Keyboard())[0].get()}) {
            ASSERT_NE(skin, nullptr);
            for (const auto& element : skin->Elements()) {
                QAccessibleInterface* image =
                    QAccessible::queryAccessibleInterface(window->Image());
                if (skin != window->Skin()) {
                    image = nullptr;
                    for (TSkinImage* candidate : window->findChildren<TSkinImage*>()) {
                        if (candidate->Skin() == skin) {
                            image = QAccessible::queryAccessibleInterface(candidate);
                        }
                    }
                }
                ASSERT_NE(image, nullptr);
                // An element's index in its skin is also its child index in the accessible image.
                QAccessibleInterface* child = image->child(skin->IndexOf(element.get()));
                ASSERT_NE(child, nullptr);
                if (child->state().invisible || child->state().disabled ||
                    std::find(std::begin(active), std::end(active), child->role()) ==
                        std::end(active)) {
                    continue;
                }
                EXPECT_FALSE(child->text(QAccessible::Name).trimmed().isEmpty())
                    << element->name.toStdString();
                ++named;
            }
        }
        // Keeps the test from passing on nothing: at least 21 elements over both skins must have
        // been checked in each language.
        EXPECT_GT(named, 20);
    }
}

TEST_F(MainWindowKeysTest, SpaceOnAButtonOpensItsMenuOnTheFirstEntry) {
    StartShown({.simulate = {"PV21HK5"}});
    window->ShowMainPage(0);
    TSkin& page = *PagesOf(Mouse())[0];
    QAction* active = nullptr;
    QAction* first = nullptr;
    int menus = 0;
    window->Host().platform.execMenu = [&](QMenu* menu, QPoint) -> QAction* {
        ++menus;
        // Shown without a loop of its own, so that the highlighted entry can be read after one
        // round of events. Returning null means that nothing was chosen.
        menu->show(); // as the desktop's menu would be, for its loop's first turn
        QApplication::processEvents();
        active = menu->activeAction();
        first = menu->actions().value(0);
        menu->hide();
        return nullptr;
    };
    ASSERT_TRUE(page.FocusEdge(true));
    while (page.FocusedElement()->name != "Btn7") {
        // Stops the loop if focus can no longer move before Btn7 is reached.
        ASSERT_TRUE(page.MoveFocus(true));
    }
    EXPECT_TRUE(page.HandleKey(Qt::Key_Space, 0));
    ASSERT_EQ(menus, 1);
    // Rules out a match of two null pointers in the next check.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(active, first);

    // Opened with the mouse, the menu starts with nothing selected, as before.
    ClickElement(page, "Btn7");
    ASSERT_EQ(menus, 2);
    EXPECT_EQ(active, nullptr);
}

} // namespace
} // namespace kavix::test
