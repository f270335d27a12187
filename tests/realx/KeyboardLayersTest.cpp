// The keyboard's BUTTON page edits the G keys of the layer it highlights.
#include "macro/ButtonRecords.h"
#include "realx/RealXFixture.h"

#include <QFile>
#include <X11/keysym.h>

namespace kavix::realx {
namespace {

const QString kButtons = QStringLiteral("skin_QK408RB_button.ini");
const QString kManager = QStringLiteral("skin_macro_manager.ini");

// The emulated keyboard's key blocks: its memory file holds the 21-byte settings image and
// then fifteen 256-byte blocks, key k = 5·layer + G key.
QByteArray KeyBlock(const QString& memoryFile, int layer, int g) {
    QFile file(memoryFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().mid(21 + 256 * (5 * layer + g), 256);
}

TEST_F(RealXTest, MacroGoesToTheHighlightedLayersGKey) {
    StartDriver({QStringLiteral("keyboard")});
    const QString memory = DataPath(QStringLiteral("simulated/QK408RB.mem"));

    const TView page = PageView(kButtons);
    ClickElement(page, QStringLiteral("BtnM2"));
    ClickElement(page, QStringLiteral("BtnG1"));
    const std::optional<TView> manager = WaitForSkinWindow(kManager);
    ASSERT_TRUE(manager.has_value()) << "G1 opened no macro manager";
    ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == manager->window.id; }));
    ClickElement(*manager, QStringLiteral("BUTTON_New"));
    ClickElement(*manager, QStringLiteral("BUTTON_Delay_OFF"));
    const QImage ok = GrabElement(*manager, QStringLiteral("BUTTON_OK"));
    ClickElement(*manager, QStringLiteral("BUTTON_Start_Record"));
    ASSERT_TRUE(WaitForChange(*manager, QStringLiteral("BUTTON_OK"), ok));
    x->Tap(XK_a);
    const QImage recording = GrabElement(*manager, QStringLiteral("BUTTON_OK"));
    ClickElement(*manager, QStringLiteral("BUTTON_Start_Record"));
    ASSERT_TRUE(WaitForChange(*manager, QStringLiteral("BUTTON_OK"), recording));
    ClickElement(*manager, QStringLiteral("BUTTON_OK"));
    ASSERT_TRUE(WaitForSkinWindowGone(kManager));
    Shot(MainView(), QStringLiteral("assigned"));
    ConfirmMainWindow();
    ASSERT_TRUE(EndDriver());

    // The macro's events as the block holds them: A (usage 4) pressed and released.
    constexpr uint16_t USAGE_A = 0x04;
    constexpr uint16_t down = EventWord::KEYBOARD | USAGE_A;
    constexpr uint16_t up = EventWord::KEYBOARD | EventWord::RELEASE | USAGE_A;
    const char events[] = {char(down & 0xFF), char(down >> 8), char(up & 0xFF), char(up >> 8)};
    const QByteArray macro(events, sizeof events);
    EXPECT_TRUE(KeyBlock(memory, 1, 0).contains(macro)) << "M2's G1 did not get the macro";
    EXPECT_FALSE(KeyBlock(memory, 0, 0).contains(macro)) << "M1's G1 got it";
}

} // namespace
} // namespace kavix::realx
