/*
 * Tests the services that the main window offers its devices: creating controls up to a limit,
 * placing them over skin elements, nesting busy sections, and answering questions about texts and
 * devices. The fixture starts the window with a simulated mouse, and each test calls a service and
 * then checks its effect on the control or on the window's own state, such as its children, tray
 * and shell hook.
 */
#include "ShellFixture.h"
#include "app/texts/StringTables.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kavix::test {
namespace {

class HostServicesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = {"mouse"}});
    }
    THostServices& Host() { return window->Host(); }
};

TEST_F(HostServicesTest, RegistriesStopAtTheirLimit) {
    // Each registry takes 256 controls; the 257th request creates nothing and answers false.
    struct TRegistry {
        const char* name;
        // Each call passes a fresh null pointer, because a pointer that is already set is left as
        // it is and would not fill the registry.
        std::function<bool()> create;
        std::function<int()> count;
    };
    THostServices& h = Host();
    const TRegistry registries[] = {
        {"menu",
         [&] {
             QMenu* m = nullptr;
             return h.CreatePopupMenu(m);
         },
         [&] {
             return h.MenuCount();
         }},
        {"edit",
         [&] {
             QLineEdit* e = nullptr;
             return h.CreateEdit(e, false, nullptr, {}, {}, 0);
         },
         [&] {
             return h.EditCount();
         }},
        {"number",
         [&] {
             QLineEdit* e = nullptr;
             return h.CreateNumberEdit(e, false, nullptr, {}, 3);
         },
         [&] {
             return h.NumberEditCount();
         }},
        {"timer",
         [&] {
             QTimer* t = nullptr;
             return h.CreateTimer(t, 100, nullptr, {}, false);
         },
         [&] {
             return h.TimerCount();
         }},
        {"colour", [&] { return h.AddColorControlSet({}); },
         [&] {
             return h.ColorSetCount();
         }},
    };
    for (const TRegistry& r : registries) {
        // Counts from what the window has already created for itself, so those controls use up
        // part of the limit too.
        while (r.count() < THostServices::REGISTRY_LIMIT) {
            // The assertion also ends the loop: a create that fails early would otherwise repeat
            // forever.
            ASSERT_TRUE(r.create()) << r.name << " " << r.count();
        }
        // The same number of children after the refused call shows that no half-made control stays
        // behind.
        const int children = window->findChildren<QObject*>().size();
        EXPECT_FALSE(r.create()) << r.name;
        EXPECT_EQ(r.count(), THostServices::REGISTRY_LIMIT) << r.name;
        EXPECT_EQ(window->findChildren<QObject*>().size(), children) << r.name;
    }
    // The menu registry is full by now, so success here can only come from keeping the existing
    // menu.
    QMenu* existing = window->ProfileMenu();
    EXPECT_TRUE(Host().CreatePopupMenu(existing)) << "a set reference is kept";
    EXPECT_EQ(existing, window->ProfileMenu());
}

TEST_F(HostServicesTest, NumberEditTakesDigitsAndControlCharacters) {
    QLineEdit* edit = nullptr;
    int changes = 0;
    ASSERT_TRUE(Host().CreateNumberEdit(
        edit, false, nullptr, [&](QLineEdit*) { ++changes; }, 3));
    EXPECT_FALSE(edit->isVisible()) << "created hidden";
    EXPECT_EQ(edit->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // sendEvent delivers at once, so the text can be checked right after each key without running
    // the event loop.
    auto type = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit, &press);
    };
    type(Qt::Key_1, "1");
    type(Qt::Key_A, "a");
    type(Qt::Key_2, "2");
    type(Qt::Key_Minus, "-");
    // Of 1, a, 2 and - only the digits arrive.
    EXPECT_EQ(edit->text(), "12");
    type(Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit->text(), "1");
    edit->clear();
    // The text is refused as a whole: "4x" leaves the field empty and does not become "4".
    edit->insert("4x"); // pasted text goes through the same rule
    EXPECT_EQ(edit->text(), "");
    EXPECT_GT(changes, 0);
}

TEST_F(HostServicesTest, PlaceControlAtElementUsesTheElement) {
    QLineEdit* edit = nullptr;
    ASSERT_TRUE(Host().CreateEdit(edit, false, nullptr, {}, {}, 20));
    // An unknown element answers false and must leave the control hidden.
    EXPECT_FALSE(Host().PlaceControlAtElement(&Main(), "No Such Element", edit, false, 0, 0));
    EXPECT_FALSE(edit->isVisible());

    ASSERT_TRUE(Host().PlaceControlAtElement(&Main(), "Profile Select", edit, false,
                                             THostServices::ELEMENT_COLOR,
                                             THostServices::ELEMENT_COLOR));
    const TSkinButton* b = Main().FindButton("Profile Select");
    EXPECT_FALSE(b->enabled) << "the skin does not react under the control";
    EXPECT_TRUE(edit->isVisible());
    const QRect r = edit->geometry();
    // The control may be lower than the element's text area but must not reach beyond it; its left
    // edge has to meet it exactly.
    EXPECT_GE(r.top(), b->textRect.top);
    EXPECT_LE(r.bottom(), b->textRect.bottom);
    EXPECT_EQ(r.left(), b->textRect.left);
    EXPECT_EQ(edit->font().pointSize(), b->fonts[0].size);

    window->ShowMainPage(-1);
    EXPECT_FALSE(edit->isVisible()) << "a page change hides placed controls";
}

TEST_F(HostServicesTest, BusySectionsNest) {
    // The hook is switched on first, so that the busy section has a state to suspend and restore.
    window->SetShellHookActive(true, true);
    Host().BeginBusy();
    Host().BeginBusy();
    EXPECT_FALSE(window->ShellHook().active);
    EXPECT_TRUE(window->ShellHook().remembered);
    EXPECT_FALSE(Tray().enabled);
    EXPECT_FALSE(window->Image()->isEnabled());
    Host().EndBusy();
    EXPECT_FALSE(Tray().enabled) << "only the outermost pair acts";
    Host().EndBusy();
    EXPECT_TRUE(Tray().enabled);
    EXPECT_TRUE(window->Image()->isEnabled());
    EXPECT_TRUE(window->ShellHook().active);
    // The depth runs 1, 2, 1, 0 and stays at 0, so a surplus call cannot unbalance the next
    // section.
    Host().EndBusy(); // one too many does nothing
    EXPECT_EQ(Host().BusyDepth(), 0);

    // A device leaving during a busy section turns the watch off for good.
    Host().BeginBusy();
    // Called inside the section, so EndBusy must not bring back the active state that held at
    // BeginBusy.
    window->SetShellHookActive(false, true);
    Host().EndBusy();
    EXPECT_FALSE(window->ShellHook().active);
}

TEST_F(HostServicesTest, ServicesOfLaterWindowsAnswerAsCancelled) {
    // The colour choice and the profile manager have their own windows now (ColorChoiceTest,
    // ProfileManagerTest).
    EXPECT_EQ(Host().OpenAssignDialog("skin_shortcut.ini", 0, nullptr, nullptr), 2);
}

TEST_F(HostServicesTest, TextsAndRegistryQuestions) {
    EXPECT_EQ(Host().GetText(-1), "<?\?\?>");
    EXPECT_EQ(Host().GetText(STRING_ROW_COUNT), "") << "past the last row";
    EXPECT_EQ(Host().GetText(174), "AT LEAST ONE BUTTON MUST BE \"CLICK\".");
    // Two devices are counted although only a mouse is simulated, so index 2 is the first one past
    // the end and gives null.
    EXPECT_EQ(Host().GetDeviceCount(), 2);
    EXPECT_EQ(Host().GetDevice(2), nullptr);
    EXPECT_EQ(Host().GetCurrentDevice(), Mouse());
    EXPECT_EQ(Host().GetInterfaceFontName(), "Arial");
    EXPECT_EQ(Host().GetLanguageCode(false), "EN");
}

} // namespace
} // namespace kavix::test
