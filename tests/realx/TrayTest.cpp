// The tray icon under a tray host that comes and goes.
#include "realx/RealXFixture.h"

namespace kavix::realx {
namespace {

// At log-in the program may start before the panel: its icon docks once a tray appears.
TEST_F(RealXTest, TrayIconDocksWhenTheTrayStartsLater) {
    ASSERT_TRUE(SetTray(false));
    StartDriver({QStringLiteral("keyboard")});
    ASSERT_TRUE(SetTray(true));
    const std::optional<TXWindow> tray = TrayWindow();
    ASSERT_TRUE(tray.has_value());
    // The tray grows by the icon it takes (and moves, at the screen's right end): its place is
    // read again with every look, not kept from before the icon came.
    const auto docked = [&] {
        const std::optional<TXWindow> now = x->Refresh(*tray);
        if (!now) {
            return false;
        }
        for (const TXWindow& w : x->WindowsOf(DriverPid())) {
            if (now->rect.contains(w.rect)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil(docked)) << "the icon did not dock in the tray";
    if (const std::optional<TXWindow> now = x->Refresh(*tray)) {
        Shot(*now, QStringLiteral("tray"));
    }
}

// The program's menu, a window of its own over the others, once it is up.
std::optional<TXWindow> WaitForMenu(const TXSession& x, int64_t pid) {
    std::optional<TXWindow> menu;
    WaitUntil([&] {
        for (const TXWindow& w : x.Windows()) {
            if (w.pid == pid && w.overrideRedirect && w.rect.height() > 20) {
                menu = w;
            }
        }
        return menu.has_value();
    });
    return menu;
}

// The mean lightness (0-255) of a picture.
int MeanLightness(const QImage& picture) {
    if (picture.isNull()) {
        return 255;
    }
    int64_t sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            sum += qGray(picture.pixel(x, y));
        }
    }
    return static_cast<int>(sum / (int64_t{picture.width()} * picture.height()));
}

// Where the desktop shows no tray and no device is plugged in, nothing of the program shows;
// starting it again brings up its window, whose header offers the tray's menu in the dark
// look of the program's menus, and its Exit ends the program.
TEST_F(RealXTest, WithoutATrayASecondStartShowsTheWindowWithTheTrayMenu) {
    ASSERT_TRUE(SetTray(false));
    StartDriverWithoutDevices();
    for (const TXWindow& w : x->Windows()) {
        ASSERT_NE(w.pid, DriverPid()) << "a window showed without a device";
    }
    ASSERT_EQ(RunSecondCopy({}), 0);
    // Without a device OK has nothing to act on: it is off, CANCEL is not.
    WaitForMainWindow(QStringLiteral("Cancel"));
    ASSERT_FALSE(HasFatalFailure());
    Shot(MainView(), QStringLiteral("window"));

    x->Click(ElementPoint(MainView(), QStringLiteral("Page Caption")), 3);
    const std::optional<TXWindow> menu = WaitForMenu(*x, DriverPid());
    ASSERT_TRUE(menu.has_value()) << "a right click on the header opened no menu";
    Shot(*menu, QStringLiteral("menu"));
    EXPECT_LT(MeanLightness(x->Grab(*menu)), 96) << "the menu is not in the dark look";
    // Configuration, a separator, Exit: Exit is the last item.
    x->MoveTo(menu->rect.bottomLeft() + QPoint(menu->rect.width() / 2, -10));
    x->Click(menu->rect.bottomLeft() + QPoint(menu->rect.width() / 2, -10));
    EXPECT_TRUE(driver->waitForFinished(15000)) << "Exit did not end the program";
    EXPECT_EQ(driver->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(driver->exitCode(), 0);
}

} // namespace
} // namespace kavix::realx
