// The game profile manager over the main window, with a file dialog opened from it.
#include "realx/RealXFixture.h"

#include <X11/keysym.h>

namespace kavix::realx {
namespace {

const QString kManager = QStringLiteral("skin_profile_manager.ini");

// The main window's pixels outside the rectangle (in the main window's coordinates).
QImage Outside(QImage image, const QRect& covered) {
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        for (int x = covered.left(); x <= covered.right(); ++x) {
            if (image.rect().contains(x, y)) {
                image.setPixel(x, y, 0);
            }
        }
    }
    return image;
}

// A file dialog closed over the main window leaves no picture of itself there while the profile
// manager stays open: the main window draws again.
TEST_F(RealXTest, ClosedFileDialogLeavesNoGhostOnTheMainWindow) {
    StartDriver({QStringLiteral("keyboard")});
    ClickElement(MainView(), QStringLiteral("Profile Management-1"));
    const std::optional<TView> manager = WaitForSkinWindow(kManager);
    ASSERT_TRUE(manager.has_value()) << "the profile manager did not open";
    ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == manager->window.id; }));
    const TXWindow main = *x->Refresh(MainView().window);
    const QRect covered = manager->window.rect.translated(-main.rect.topLeft());
    const QImage before = Outside(x->Grab(main), covered);

    ClickElement(*manager, QStringLiteral("Import"));
    std::optional<TXWindow> dialog;
    ASSERT_TRUE(WaitUntil([&] {
        for (const TXWindow& w : x->Windows()) {
            if (w.pid == DriverPid() && !w.overrideRedirect && w.id != main.id &&
                w.id != manager->window.id) {
                dialog = w;
            }
        }
        return dialog.has_value();
    })) << "no file dialog";
    ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == dialog->id; }));
    Shot(*dialog, QStringLiteral("dialog"));
    x->Tap(XK_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !x->Refresh(*dialog).has_value(); }));
    // Where the dialog was, outside the manager, the main window shows what it showed before
    // (an element under the pointer may light up meanwhile: a few pixels may differ). The
    // button that opened the manager was lit when the picture before was taken and is not now.
    const QRect where = dialog->rect.translated(-main.rect.topLeft())
                            .intersected(main.rect.translated(-main.rect.topLeft()));
    const QRect opener = Skin(QStringLiteral("skin_main.ini"))
                             .Element(QStringLiteral("Profile Management-1"))
                             .value_or(QRect());
    const auto ghostly = [&] {
        const QImage now = Outside(x->Grab(main), covered);
        int differ = 0, total = 0;
        for (int y = where.top(); y <= where.bottom(); ++y) {
            for (int x = where.left(); x <= where.right(); ++x) {
                if (!covered.contains(x, y) && !opener.contains(x, y)) {
                    ++total;
                    differ += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
                }
            }
        }
        return total == 0 || differ * 20 > total; // more than 5 % of the area
    };
    EXPECT_TRUE(WaitUntil([&] { return !ghostly(); }, 3s))
        << "the closed dialog is still drawn on the main window";
    Shot(main, QStringLiteral("after"));
    ClickElement(*manager, QStringLiteral("BUTTON_CANCEL"));
    EXPECT_TRUE(WaitForSkinWindowGone(kManager));
}

} // namespace
} // namespace kavix::realx
