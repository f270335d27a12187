// A game switches the mouse while its window has the focus, once the profile manager's option
// is on: the window manager's focus changes reach the driver.
#include "realx/RealXFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <X11/keysym.h>

namespace kavix::realx {
namespace {

const QString kManager = QStringLiteral("skin_profile_manager.ini");

TEST_F(RealXTest, AGameSwitchesWhileItsWindowHasTheFocus) {
    // The game: the probe's window under a name of its own, in a folder whose path the keyboard can
    // type (lower case and digits only, unlike a temporary folder's).
    struct TFolder {
        QString path = QStringLiteral("/tmp/kavixfocus%1").arg(QCoreApplication::applicationPid());
        ~TFolder() { QDir(path).removeRecursively(); }
    } folder;
    const QString game = folder.path + QStringLiteral("/xgame");
    ASSERT_TRUE(QDir().mkpath(folder.path));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KAVIX_REALX_PROBE), game));

    StartDriver({QStringLiteral("mouse")});
    const TView main = MainView();
    const QString profile = QStringLiteral("Profile Select");
    const QImage first = GrabElement(main, profile);

    // PROFILE3 names the game, and the option is turned on.
    ClickElement(main, QStringLiteral("Profile Management-1"));
    const std::optional<TView> manager = WaitForSkinWindow(kManager);
    ASSERT_TRUE(manager.has_value()) << "the profile manager did not open";
    ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == manager->window.id; }));
    ClickElement(*manager, QStringLiteral("Profile3"));
    ClickElement(*manager, QStringLiteral("Gaming path to executeable"));
    x->Type(game);
    x->Tap(XK_Return);
    ClickElement(*manager, QStringLiteral("Profile1")); // OK selects the selected profile
    ClickElement(*manager, QStringLiteral("Focus Switch"));
    Shot(manager->window, QStringLiteral("game-focus-option"));
    ClickElement(*manager, QStringLiteral("BUTTON_OK"));
    ASSERT_TRUE(WaitForSkinWindowGone(kManager));
    ASSERT_TRUE(WaitUntil([&] { return GrabElement(main, profile) == first; }))
        << "OK kept PROFILE1 as the current profile";
    // The main window's APPLY puts the game paths in force.
    ClickElement(main, QStringLiteral("Apply"));

    QProcess player;
    player.setProcessEnvironment(environment);
    player.start(game, {QStringLiteral("window")});
    ASSERT_TRUE(player.waitForStarted());
    std::optional<TXWindow> window;
    ASSERT_TRUE(WaitUntil([&] {
        for (const TXWindow& w : x->Windows()) {
            if (w.pid == player.processId() && !w.overrideRedirect) {
                window = w;
            }
        }
        return window.has_value();
    })) << "the game shows no window";
    x->Click(window->rect.center());
    ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == window->id; }));
    EXPECT_TRUE(WaitUntil([&] { return GrabElement(main, profile) != first; }))
        << "the game's focus did not switch the mouse";
    Shot(main, QStringLiteral("game-focused"));

    // The main window takes the focus: the mouse goes back to PROFILE1 while the game runs.
    x->Click(ElementPoint(main, QStringLiteral("Device Image")));
    EXPECT_TRUE(WaitUntil([&] { return GrabElement(main, profile) == first; }))
        << "another window's focus did not switch back";
    EXPECT_EQ(player.state(), QProcess::Running);
    player.kill();
    player.waitForFinished();
    ASSERT_TRUE(EndDriver());
}

} // namespace
} // namespace kavix::realx
