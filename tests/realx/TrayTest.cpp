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
    const auto docked = [&] {
        for (const TXWindow& w : x->WindowsOf(DriverPid())) {
            if (tray->rect.contains(w.rect)) {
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

} // namespace
} // namespace kavix::realx
