// Changes not applied yet, as a user meets them: APPLY's mark, and the question a profile switch
// asks before it leaves them.
#include "realx/RealXFixture.h"

#include <QFile>
#include <X11/keysym.h>

namespace kavix::realx {
namespace {

const QString kQuestion = QStringLiteral("skin_message_apply.ini");
constexpr int SMART_KEY_DELAY = 41; // in the mouse's settings image

// A byte of the emulated mouse's settings image (the start of its memory file).
int MouseSetting(const QString& memoryFile, int offset) {
    QFile file(memoryFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray memory = file.read(offset + 1);
    return memory.size() > offset ? uint8_t(memory[offset]) : -1;
}

TEST_F(RealXTest, AProfileSwitchAsksBeforeItLeavesChangesBehind) {
    StartDriver({QStringLiteral("mouse")});
    const TView main = MainView();
    const TView page = PageView(QStringLiteral("skin_PV21HK5_button.ini"));
    const QImage plainApply = GrabElement(main, QStringLiteral("Apply"));
    const QImage headerBefore = GrabElement(main, QStringLiteral("Profile State"));

    // An edit: the Smart Key delay typed as 50.
    const QImage idle = GrabElement(page, QStringLiteral("Smart Key"));
    x->Click(ElementPoint(page, QStringLiteral("Smart Key")));
    ASSERT_TRUE(WaitForChange(page, QStringLiteral("Smart Key"), idle)) << "no focus";
    for (int i = 0; i < 4; ++i) {
        x->Tap(XK_BackSpace);
        x->Tap(XK_Delete);
    }
    x->Type(QStringLiteral("50"));
    x->Tap(XK_Return);
    ASSERT_TRUE(WaitForChange(main, QStringLiteral("Apply"), plainApply))
        << "APPLY is not marked after an edit";
    Shot(main, QStringLiteral("marked"));

    const auto switchToAnotherProfile = [&] {
        ClickElement(main, QStringLiteral("Profile Select"));
        // The menu opens on the profile shown.
        ASSERT_TRUE(WaitUntil([&] {
            for (const TXWindow& w : x->Windows()) {
                if (w.pid == DriverPid() && w.overrideRedirect && w.rect.height() > 60) {
                    return true;
                }
            }
            return false;
        })) << "no profile menu";
        x->Tap(XK_Down);
        x->Tap(XK_Down);
        x->Tap(XK_Return);
    };

    // Cancel: the edit stays, unwritten, and the profile too.
    switchToAnotherProfile();
    std::optional<TView> question = WaitForSkinWindow(kQuestion);
    ASSERT_TRUE(question.has_value()) << "the switch did not ask";
    Shot(*question, QStringLiteral("question"));
    ClickElement(*question, QStringLiteral("BUTTON_CANCEL"));
    ASSERT_TRUE(WaitForSkinWindowGone(kQuestion));
    EXPECT_NE(MouseSetting(DataPath(QStringLiteral("simulated/PV21HK5.mem")), SMART_KEY_DELAY), 50);
    EXPECT_EQ(GrabElement(main, QStringLiteral("Profile State")), headerBefore)
        << "the header names no other profile: the first one is still shown";

    // Apply: the edit goes into the mouse, then the other profile is shown, and the header says
    // that the mouse holds the first.
    switchToAnotherProfile();
    question = WaitForSkinWindow(kQuestion);
    ASSERT_TRUE(question.has_value()) << "the second switch did not ask";
    ClickElement(*question, QStringLiteral("BUTTON_APPLY"));
    ASSERT_TRUE(WaitForSkinWindowGone(kQuestion));
    EXPECT_TRUE(WaitForChange(main, QStringLiteral("Profile State"), headerBefore))
        << "the header does not name the profile the mouse holds";
    EXPECT_TRUE(WaitUntil([&] { return GrabElement(main, QStringLiteral("Apply")) == plainApply; }))
        << "APPLY is still marked";
    Shot(main, QStringLiteral("switched"));
    ASSERT_TRUE(EndDriver());
    EXPECT_EQ(MouseSetting(DataPath(QStringLiteral("simulated/PV21HK5.mem")), SMART_KEY_DELAY), 50);
}

} // namespace
} // namespace kavix::realx
