// The mouse's Smart Key delay field on its BUTTON page, typed into as a user does.
#include "realx/RealXFixture.h"

#include <QFile>
#include <X11/keysym.h>

namespace kavix::realx {
namespace {

// A byte of the emulated mouse's settings image (the start of its memory file).
int MouseSetting(const QString& memoryFile, int offset) {
    QFile file(memoryFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray memory = file.read(offset + 1);
    return memory.size() > offset ? uint8_t(memory[offset]) : -1;
}

// The field takes what is typed and corrects it only when editing ends: emptied and then
// typed 50, it stores 50.
TEST_F(RealXTest, SmartKeyFieldCorrectsWhenEditingEnds) {
    StartDriver({QStringLiteral("mouse")});
    const TView page = PageView(QStringLiteral("skin_PV21HK5_button.ini"));
    // Into the field, until it shows the text caret; then empty it from both sides of the caret.
    // While the mouse is read the window takes no clicks (its controls are off), and on a loaded
    // machine the read can outlast the wait for the window: the click is sent again until the
    // field has taken it.
    const QImage idle = GrabElement(page, QStringLiteral("Smart Key"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            x->Click(ElementPoint(page, QStringLiteral("Smart Key")));
            return WaitForChange(page, QStringLiteral("Smart Key"), idle, 1s);
        },
        20s))
        << "the field took no focus";
    for (int i = 0; i < 4; ++i) {
        x->Tap(XK_BackSpace);
        x->Tap(XK_Delete);
    }
    x->Type(QStringLiteral("50"));
    x->Tap(XK_Return);
    const QImage typed = GrabElement(page, QStringLiteral("Smart Key"));
    WaitUntil([&] { return GrabElement(page, QStringLiteral("Smart Key")) != typed; }, 500ms);
    Shot(page, QStringLiteral("typed"));
    ConfirmMainWindow();
    ASSERT_TRUE(EndDriver());
    constexpr int SMART_KEY_DELAY = 41; // in the settings image
    EXPECT_EQ(MouseSetting(DataPath(QStringLiteral("simulated/PV21HK5.mem")), SMART_KEY_DELAY), 50);
}

} // namespace
} // namespace kavix::realx
