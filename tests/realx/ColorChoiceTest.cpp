// The colour choice window, opened from the keyboard's LIGHTING page, answers the keyboard.
#include "realx/RealXFixture.h"

#include <X11/keysym.h>

namespace kavix::realx {
namespace {

TEST_F(RealXTest, ColorChoiceAnswersEscapeAndEnter) {
    StartDriver({QStringLiteral("keyboard")});
    ClickElement(MainView(), QStringLiteral("Page2"));
    const QString choice = QStringLiteral("skin_color_choice.ini");
    // Both keys must close the window. The second pass also shows that it opens again after
    // Escape.
    for (const unsigned long key : {XK_Escape, XK_Return}) {
        ClickElement(PageView(QStringLiteral("skin_QK408RB_lighting.ini")),
                     QStringLiteral("QK408RB lighting LED 1 Color"));
        const std::optional<TView> window = WaitForSkinWindow(choice);
        ASSERT_TRUE(window.has_value()) << "the colour choice did not open";
        // Key events go to the window with the focus, so a key tapped earlier could reach the main
        // window instead.
        ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == window->window.id; }));
        Shot(*window, QStringLiteral("open"));
        x->Tap(key);
        ASSERT_TRUE(WaitForSkinWindowGone(choice)) << "the window ignored the key";
        // The focus must be back on the main window before the next pass clicks there to open the
        // choice again.
        ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == MainView().window.id; }));
    }
}

} // namespace
} // namespace kavix::realx
