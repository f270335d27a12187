// The keyboard's LIGHTING page as a user works it, with the results in the keyboard's memory.
#include "realx/RealXFixture.h"

#include <QFile>

namespace kavix::realx {
namespace {

const QString kLighting = QStringLiteral("skin_QK408RB_lighting.ini");

// A byte of the emulated keyboard's settings image (the start of its memory file).
int KeyboardSetting(const QString& memoryFile, int offset) {
    QFile file(memoryFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray memory = file.read(offset + 1);
    return memory.size() > offset ? uint8_t(memory[offset]) : -1;
}

// The speed bar's FAST end (its right, under the FAST caption) stores the fastest speed, 0.
TEST_F(RealXTest, KeyboardSpeedBarRunsFromSlowToFast) {
    StartDriver({QStringLiteral("keyboard")});
    ClickElement(MainView(), QStringLiteral("Page2"));
    const TView page = PageView(kLighting);
    ClickElement(page, QStringLiteral("QK408RB lighting EFFECT BREATH"));
    const QRect bar =
        Skin(kLighting).Element(QStringLiteral("Light_Speed_TrackBar")).value_or(QRect());
    ClickElement(page, QStringLiteral("Light_Speed_TrackBar"), 1,
                 QPoint(bar.width() - 3, bar.height() / 2));
    Shot(page, QStringLiteral("fast"));
    ConfirmMainWindow();
    ASSERT_TRUE(EndDriver());
    constexpr int SPEED = 18; // the settings image's lighting speed
    EXPECT_EQ(KeyboardSetting(DataPath(QStringLiteral("simulated/QK408RB.mem")), SPEED), 0);
}

} // namespace
} // namespace kavix::realx
