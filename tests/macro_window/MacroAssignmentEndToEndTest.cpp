// The whole way of a recorded macro: recorded in the macro manager opened from the mouse's
// BUTTON page, assigned to a button, written to the mouse with OK, and found again by name when
// the mouse is plugged in anew.
#include "MacroWindowFixture.h"
#include "device/ClassDevice.h"
#include "sim/VirtualModels.h"
#include "sim/VirtualMouse.h"

#include <cstring>

namespace kavix::test {
namespace {

QAction* FindCaption(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* found = FindCaption(a->menu(), caption)) {
                return found;
            }
        } else if (a->text() == caption) {
            return a;
        }
    }
    return nullptr;
}

class MacroAssignmentEndToEndTest : public MacroWindowFixture {};

TEST_F(MacroAssignmentEndToEndTest, RecordedMacroReachesTheMouseAndComesBackByName) {
    window->ShowMainPage(0);
    TSkin& buttonPage = *PagesOf(Mouse())[0];
    window->Host().platform.execMenu = [](QMenu* menu, QPoint) {
        return FindCaption(menu, QStringLiteral("Macro manager"));
    };
    const std::vector<uint16_t> recorded = {Word::A_DOWN,    Word::Delay(120), Word::A_UP,
                                            Word::Delay(80), Word::B_DOWN,     Word::Delay(40),
                                            Word::B_UP};
    WhenOpen(
        [&](TMacroWindow& w) {
            w.NameEdit()->setText(QStringLiteral("Combo"));
            Click(w, QStringLiteral("BUTTON_New"));
            ASSERT_EQ(w.SelectedMacro(), 0);
            Click(w, QStringLiteral("BUTTON_Start_Record"));
            KeyTap(w, Evdev::A, 1000, 1120);
            KeyTap(w, Evdev::B, 1200, 1240);
            Click(w, QStringLiteral("BUTTON_Start_Record"));
            EXPECT_EQ(ListWords(w), recorded);
        },
        QStringLiteral("BUTTON_OK"), 100);
    ClickElement(buttonPage, "Btn7");
    EXPECT_EQ(buttonPage.GetCaption("Btn7"), "Combo") << "the button shows the macro";

    ClickElement(Main(), "Ok");
    Pump();

    auto* mouse = dynamic_cast<TVirtualMouse*>(core->Emulated()->Find("PV21HK5")->Model());
    ASSERT_NE(mouse, nullptr);
    const uint8_t* block = mouse->Buttons() + 6 * TVirtualMouse::BLOCK_SIZE;
    EXPECT_EQ(block[0] & 0x7F, 8) << "a macro";
    ASSERT_EQ(block[3], recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(block[4 + 2 * i] | (block[5 + 2 * i] << 8), recorded[i]) << i;
    }
    uint8_t sealed[TVirtualMouse::BLOCK_SIZE];
    std::memcpy(sealed, block, sizeof sealed);
    TVirtualMouse::SealBlock(sealed);
    EXPECT_EQ(std::memcmp(sealed, block, sizeof sealed), 0) << "the block's checksum";

    // Plugged in anew, the macro read from the mouse is the stored one again, by its events.
    Unplug("PV21HK5");
    core->Emulated()->Plug(CreateVirtualDevice("PV21HK5"));
    Pump();
    ASSERT_TRUE(Mouse()->IsPresent());
    const TButtonEntry* adopted = Mouse()->GetButtonEntry(6);
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->Name(), u"Combo");
    EXPECT_EQ(adopted->block.EventCount(), recorded.size());
    EXPECT_EQ(Store().Count(), 1) << "nothing stored twice";
}

} // namespace
} // namespace kavix::test
