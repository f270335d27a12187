// The macro manager as a user works it in a real X session: opened from the keyboard's BUTTON
// page, recording keys and clicks, and the results in the macro store.
#include "realx/RealXFixture.h"

#include <X11/keysym.h>

namespace kavix::realx {
namespace {

const QString kPage = QStringLiteral("skin_QK408RB_button.ini");
const QString kManager = QStringLiteral("skin_macro_manager.ini");

class MacroManagerTest : public RealXTest {
protected:
    TView Open() {
        ClickElement(PageView(kPage), QStringLiteral("Macro Manager"));
        std::optional<TView> manager = WaitForSkinWindow(kManager);
        EXPECT_TRUE(manager.has_value()) << "the macro manager did not open";
        if (manager) {
            EXPECT_TRUE(WaitUntil([&] { return x->FocusWindow() == manager->window.id; }))
                << "the macro manager did not get the focus";
        }
        return manager.value_or(TView{});
    }

    void Close(const TView& manager, const QString& button) {
        ClickElement(manager, button);
        EXPECT_TRUE(WaitForSkinWindowGone(kManager)) << "the macro manager did not close";
    }

    // A new macro that ignores delays (so that the events recorded do not depend on timing),
    // recording; waits until the button says so.
    void StartNewRecording(const TView& manager) {
        ClickElement(manager, QStringLiteral("BUTTON_New"));
        ClickElement(manager, QStringLiteral("BUTTON_Delay_OFF"));
        const QImage idle = GrabElement(manager, QStringLiteral("BUTTON_Start_Record"));
        ClickElement(manager, QStringLiteral("BUTTON_Start_Record"));
        ASSERT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_Start_Record"), idle));
    }

    // The stored macros' event counts by name, from kavixctl once the driver has ended.
    std::map<QString, int> StoredMacros() {
        EXPECT_TRUE(EndDriver());
        int status = -1;
        const QString out = Ctl({QStringLiteral("macros")}, &status);
        EXPECT_EQ(status, 0) << out.toStdString();
        std::printf("stored macros:\n%s", out.toUtf8().constData());
        std::map<QString, int> macros;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 3) {
                macros[fields[1]] = fields[2].toInt();
            }
        }
        return macros;
    }

    // The event count of the one macro made with NEW (the keyboard's own macros are stored
    // too); -1 when there is not exactly one.
    int NewMacroEvents() {
        int found = 0, events = -1;
        for (const auto& [name, count] : StoredMacros()) {
            if (name.startsWith(QStringLiteral("New-"))) {
                ++found;
                events = count;
            }
        }
        return found == 1 ? events : -1;
    }

    // STOP RECORDING, waited for.
    void StopRecording(const TView& manager) {
        const QImage recording = GrabElement(manager, QStringLiteral("BUTTON_Start_Record"));
        ClickElement(manager, QStringLiteral("BUTTON_Start_Record"));
        EXPECT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_Start_Record"), recording));
    }
};

// The event list is drawn on every opening, also after a cancelled one: what is recorded
// shows up in it.
TEST_F(MacroManagerTest, EventListShowsOnEveryOpening) {
    StartDriver({QStringLiteral("keyboard")});
    Close(Open(), QStringLiteral("BUTTON_CANCEL"));
    const TView manager = Open();
    const QImage empty = GrabElement(manager, QStringLiteral("BUTTON_List_key_sequence_ex"));
    StartNewRecording(manager);
    x->Tap(XK_a);
    EXPECT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_List_key_sequence_ex"), empty))
        << "the recorded key does not show in the list";
    Shot(manager, QStringLiteral("recorded"));
    StopRecording(manager);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 2);
}

// A click on the window's surface while recording is a button press and its release.
TEST_F(MacroManagerTest, RecordsMouseClicks) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    StartNewRecording(manager);
    const QImage empty = GrabElement(manager, QStringLiteral("BUTTON_List_key_sequence_ex"));
    // A plain part of the window, beside the list.
    x->Click(ElementPoint(manager, QStringLiteral("Caption Record Mode"), QPoint(-4, 0)), 1);
    x->Click(ElementPoint(manager, QStringLiteral("Caption Record Mode"), QPoint(-4, 0)), 3);
    EXPECT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_List_key_sequence_ex"), empty));
    StopRecording(manager);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 4);
}

// A held key is one press and one release, however long the server repeats it.
TEST_F(MacroManagerTest, HeldKeyRecordsOnePressAndOneRelease) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    StartNewRecording(manager);
    x->KeyDown(XK_b);
    // The server's auto-repeat starts after its delay (660 ms by default) and repeats 25 times
    // a second: held this long, the key repeats whatever the machine's load.
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    WaitUntil([&] { return std::chrono::steady_clock::now() >= until; }, 2s);
    x->KeyUp(XK_b);
    x->Tap(XK_c);
    StopRecording(manager);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 4);
}

// A second click on the same spot, without a move between, is a click of its own: START
// RECORDING clicked twice stops again, so the key typed after it is not recorded.
TEST_F(MacroManagerTest, SecondClickWithoutMoveCounts) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    StartNewRecording(manager);
    x->Press(1);
    x->Release(1);
    x->MoveTo(ElementPoint(manager, QStringLiteral("Caption Record Mode"), QPoint(-4, 0)));
    x->Tap(XK_a);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 0);
}

} // namespace
} // namespace kavix::realx
