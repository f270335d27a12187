// The whole way of one button assignment: the user clicks a button on the mouse's BUTTON page,
// chooses a function in the button-function menu and presses OK; the function ends up in the
// mouse's memory, the profiles on disk, and nothing else is written to the mouse.
#include "ShellFixture.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseProtocol.h"
#include "macro/FunctionCatalogue.h"
#include "sim/VirtualMouse.h"
#include "util/IniFile.h"

#include <QFileInfo>
#include <cstring>

namespace kavix::test {
namespace {

using namespace MouseCommand;

struct TWrite {
    uint8_t code;
    uint16_t parameter;
    uint8_t length;
};

// Finds the leaf item with this caption anywhere in a menu and its sub-menus.
QAction* FindItem(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* found = FindItem(a->menu(), caption)) {
                return found;
            }
        } else if (a->text() == caption) {
            return a;
        }
    }
    return nullptr;
}

class MouseButtonAssignmentTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        TStart start;
        start.simulate = {"PV21HK5"};
        Start(start);
        mouse = dynamic_cast<TVirtualMouse*>(core->Emulated()->Find("PV21HK5")->Model());
        ASSERT_NE(mouse, nullptr);
        ASSERT_TRUE(window->isVisible());
        ASSERT_EQ(window->CurrentDevice(), Mouse());
        window->Host().platform.execMenu = [this](QMenu* menu, QPoint) -> QAction* {
            shownMenus.push_back(menu);
            return choice.isEmpty() ? nullptr : FindItem(menu, choice);
        };
        core->Controller().OnTrace = [this](THidDevice*, char direction, const uint8_t* report,
                                            size_t size) {
            if (direction == 'o' && size >= 5) {
                writes.push_back(
                    {report[1], static_cast<uint16_t>(report[2] | (report[3] << 8)), report[4]});
            }
        };
    }
    void TearDown() override {
        core->Controller().OnTrace = nullptr;
        ShellFixture::TearDown();
    }

    TSkin& ButtonPage() { return *PagesOf(Mouse())[0]; }

    TVirtualMouse* mouse = nullptr;
    QString choice;
    std::vector<TWrite> writes;
};

TEST_F(MouseButtonAssignmentTest, DpiCycleOnButtonSixReachesTheMouseWithOk) {
    window->ShowMainPage(0);
    const QByteArray settingsBefore(reinterpret_cast<const char*>(mouse->Settings()),
                                    TVirtualMouse::SETTINGS_SIZE);

    // 1. Click "Btn7": button 0 keeps Left Click, so the menu opens without a warning.
    choice = window->GetText(FunctionCode::DPI_CYCLE);
    ClickElement(ButtonPage(), "Btn7");
    ASSERT_EQ(shownMenus.size(), 1u);
    EXPECT_TRUE(boxMessages.isEmpty());

    // 2. The label follows the choice at once; nothing has gone to the mouse yet.
    EXPECT_EQ(ButtonPage().GetCaption("Btn7"), "DPI cycle");
    EXPECT_TRUE(writes.empty());

    // 3. OK.
    ClickElement(Main(), "Ok");
    Pump();

    const uint8_t* block = mouse->Buttons() + 6 * TVirtualMouse::BLOCK_SIZE;
    EXPECT_EQ(block[0], 9);
    EXPECT_EQ(block[1], 30);
    EXPECT_EQ(block[2], 1);
    EXPECT_EQ(block[3], 1);
    EXPECT_EQ(block[4] | (block[5] << 8), 0x3004);
    uint8_t sealed[TVirtualMouse::BLOCK_SIZE];
    std::memcpy(sealed, block, sizeof sealed);
    TVirtualMouse::SealBlock(sealed);
    EXPECT_EQ(std::memcmp(sealed, block, sizeof sealed), 0) << "checksums";

    // Begin, erase block 6, the block in chunks of at most 59 bytes, end; the settings did not
    // change, so they are not written.
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes.front().code, BEGIN_WRITE);
    EXPECT_EQ(writes[1].code, ERASE_BLOCK);
    EXPECT_EQ(writes[1].parameter, 0xCC00);
    int bytes = 0;
    for (size_t i = 2; i + 1 < writes.size(); ++i) {
        EXPECT_EQ(writes[i].code, WRITE_BUTTONS);
        EXPECT_EQ(writes[i].parameter, 0xCC00 + bytes);
        EXPECT_LE(writes[i].length, MAX_CHUNK);
        bytes += writes[i].length;
    }
    EXPECT_EQ(bytes, TVirtualMouse::BLOCK_SIZE);
    EXPECT_EQ(writes.back().code, END_WRITE);
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(mouse->Settings()), TVirtualMouse::SETTINGS_SIZE),
        settingsBefore);

    // The active profile and the five profile files are on disk, the current one with the
    // new function.
    TIniFile ini(static_cast<TClassDevicePV21HK5*>(Mouse())->ModelIniPath());
    bool valid = false;
    EXPECT_EQ(IniReadInt(ini, "Setting", "ActiveProfile", -1, false, &valid),
              Mouse()->currentProfile);
    EXPECT_TRUE(valid);
    auto* real = static_cast<TClassDevicePV21HK5*>(Mouse());
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        EXPECT_TRUE(QFileInfo::exists(real->ProfileFilePath(p))) << p;
    }
    TClassDevicePV21HK5 reread(Mouse()->Context());
    reread.LoadProfiles(-1);
    EXPECT_EQ(reread.Profile(Mouse()->currentProfile).Entry(6).block, FunctionBlockOf("DpiCycle"));
}

} // namespace
} // namespace kavix::test
