// The window opens before any device is read, busy on the first device until its read ends; the
// others are read after it, and until then they are neither listed nor shown, and nothing the
// window does reaches them.
#include "ShellFixture.h"
#include "app/window/HostServices.h"
#include "app/window/SyncPage.h"
#include "device/LightingSettings.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/MouseProtocol.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualModels.h"
#include "sim/VirtualMouse.h"
#include "util/Application.h"

#include <QApplication>

namespace kavix::test {
namespace {

constexpr uint32_t VIOLET = 0x00C01080; // red 0x80, green 0x10, blue 0xC0

class StartupOrderTest : public ShellFixture {
protected:
    TVirtualKeyboard* KeyboardModel() {
        return static_cast<TVirtualKeyboard*>(
            core->Emulated()->Find("QK408RB")->Model()->Unwrapped());
    }
    TVirtualMouse* MouseModel() {
        return static_cast<TVirtualMouse*>(core->Emulated()->Find("PV21HK5")->Model());
    }
    static uint32_t MouseLogo(const std::array<uint8_t, 48>& settings) {
        const uint8_t* rgb = settings.data() + MouseSettings::LOGO_COLOUR;
        return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
    }
    // The entries of the device list, opened from its element.
    int ListedDevices() {
        shownMenus.clear();
        ClickElement(Main(), "Device Select Popup");
        return shownMenus.empty() ? 0 : static_cast<int>(shownMenus.back()->actions().size());
    }
    // The main window's widgets (its picture, the pages, edits) that take input.
    int EnabledControls() {
        int enabled = 0;
        for (const QWidget* w : window->findChildren<QWidget*>()) {
            enabled += w->isEnabled() ? 1 : 0;
        }
        return enabled;
    }
    // Runs the event loop until the attach work the device change left is done.
    void FinishAttaches() {
        for (int i = 0; i < 200 && core->AttachWorkDue(); ++i) {
            PumpMessagesOnce(10);
        }
        ASSERT_FALSE(core->AttachWorkDue());
    }
    static int MouseWrites(const TVirtualMouse& mouse) {
        return mouse.CommandCounts()[MouseCommand::BEGIN_WRITE] +
               mouse.CommandCounts()[MouseCommand::WRITE_SETTINGS] +
               mouse.CommandCounts()[MouseCommand::WRITE_BUTTONS];
    }
};

TEST_F(StartupOrderTest, TheWindowOpensBeforeAnyReadBusyOnTheFirstDeviceUntilItsReadEnds) {
    Start({.simulate = {"keyboard", "mouse"}, .enableEvents = false, .deferAttaches = true});
    core->EnableEvents();
    // The window is up on the keyboard before anything was asked of either device: busy, its
    // header saying so, nothing else offered.
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(KeyboardModel()->CommandCount(KeyboardCommand::READ), 0);
    EXPECT_EQ(MouseModel()->CommandCounts()[MouseCommand::READ], 0);
    EXPECT_TRUE(Keyboard()->IsBeingRead());
    EXPECT_TRUE(Mouse()->IsBeingRead());
    EXPECT_EQ(core->registry.currentDevice, 0);
    EXPECT_EQ(Caption("Device Caption"), "GAMING KEYBOARD");
    EXPECT_TRUE(Caption("SW/FW Version").contains("FW: reading the device"))
        << Caption("SW/FW Version").toStdString();
    EXPECT_GT(window->Host().BusyDepth(), 0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(EnabledControls(), 0);
    EXPECT_FALSE(Enabled("Next Device Page"));
    EXPECT_FALSE(Enabled("Device Select Popup"));
    // A click while it is busy goes nowhere.
    ClickElement(Main(), "Page4");
    EXPECT_FALSE(window->SyncPage() && window->SyncPage()->IsActive());

    // Read, the keyboard's page is offered as it was read; the mouse follows.
    for (int i = 0; i < 200 && Keyboard()->IsBeingRead(); ++i) {
        PumpMessagesOnce(10);
    }
    ASSERT_FALSE(Keyboard()->IsBeingRead());
    EXPECT_EQ(window->Host().BusyDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_GT(EnabledControls(), 0);
    EXPECT_FALSE(Caption("SW/FW Version").contains("reading"));

    FinishAttaches();
    EXPECT_TRUE(Mouse()->IsAvailable(true));
    EXPECT_EQ(core->registry.currentDevice, 0) << "the keyboard stays shown";
    EXPECT_TRUE(Enabled("Next Device Page"));
    EXPECT_TRUE(Enabled("Prev Device Page"));
    EXPECT_TRUE(Enabled("Device Select Popup"));
    EXPECT_EQ(ListedDevices(), 2);
    // The mouse's pages are built when it is first shown.
    EXPECT_EQ(PagesOf(Mouse())[0], nullptr);
    ClickElement(Main(), "Next Device Page");
    EXPECT_EQ(core->registry.currentDevice, 1);
    EXPECT_EQ(Caption("Device Caption"), "GAMING MOUSE");
    ASSERT_NE(PagesOf(Mouse())[0], nullptr);
    const QString macroManager = PagesOf(Mouse())[0]->GetCaption("Macro Manager");
    EXPECT_FALSE(macroManager.isEmpty()) << "its texts are put on when it is built";
    EXPECT_EQ(macroManager, PagesOf(Keyboard())[0]->GetCaption("Macro Manager"));
}

// A device that leaves while the window is busy on it ends the busy state with it.
TEST_F(StartupOrderTest, ADeviceUnpluggedWhileItIsReadLeavesTheWindowIdle) {
    Start({.simulate = {"keyboard"}, .enableEvents = false, .deferAttaches = true});
    core->EnableEvents();
    ASSERT_TRUE(Keyboard()->IsBeingRead());
    ASSERT_GT(window->Host().BusyDepth(), 0);
    core->Emulated()->Unplug(core->Emulated()->Find("QK408RB"));
    Pump();
    EXPECT_FALSE(Keyboard()->IsPresent());
    EXPECT_EQ(window->Host().BusyDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Devices that come one after the other (the kernel's nodes appear one by one) leave the
// window open on the first while both are read.
TEST_F(StartupOrderTest, ASecondDeviceComingWhileTheFirstIsReadLeavesTheWindowOpen) {
    Start({.simulate = {"keyboard"}, .enableEvents = false, .deferAttaches = true});
    core->EnableEvents();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(Keyboard()->IsBeingRead());
    core->Emulated()->Plug(CreateVirtualMouse());
    // A bounded wait on the condition: a loaded machine takes longer to bind the mouse.
    for (int i = 0; i < 200 && !Mouse()->IsPresent(); ++i) {
        PumpMessagesOnce(10);
    }
    ASSERT_TRUE(Mouse()->IsPresent());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Tray().visible);
    FinishAttaches();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(core->registry.currentDevice, 0);
    EXPECT_EQ(window->Host().BusyDepth(), 0);
}

TEST_F(StartupOrderTest, AFactoryKeyboardIsWrittenBackAfterTheWindowHasOpened) {
    Start({.simulate = {"keyboard", "mouse"}, .enableEvents = false, .deferAttaches = true});
    TVirtualKeyboard* keyboard = KeyboardModel();
    ASSERT_EQ(keyboard->Block(0)[1], 0) << "factory keys carry function code 0";
    core->EnableEvents();
    ASSERT_TRUE(window->isVisible());
    for (int i = 0; i < 200 && Keyboard()->IsBeingRead(); ++i) {
        PumpMessagesOnce(10);
    }
    EXPECT_TRUE(Keyboard()->IsAvailable(true));
    EXPECT_EQ(keyboard->CommandCount(KeyboardCommand::BEGIN_WRITE), 0);

    FinishAttaches();
    EXPECT_EQ(keyboard->CommandCount(KeyboardCommand::BEGIN_WRITE), 1);
    for (int k = 0; k < TVirtualKeyboard::KEY_COUNT; ++k) {
        EXPECT_NE(keyboard->Block(k)[1], 0) << k;
    }
}

TEST_F(StartupOrderTest, ClicksBeforeTheMouseIsReadLeaveItAlone) {
    Start({.simulate = {"keyboard", "mouse"}, .enableEvents = false, .deferAttaches = true});
    TVirtualMouse* mouse = MouseModel();
    // What had reached the mouse when its read began.
    int writesBeforeRead = -1;
    bool previewBeforeRead = true;
    mouse->onCommandTaken = [&](uint8_t command) {
        if (command == MouseCommand::READ && writesBeforeRead < 0) {
            writesBeforeRead = MouseWrites(*mouse);
            previewBeforeRead =
                mouse->LiveSettings() && MouseLogo(*mouse->LiveSettings()) == VIOLET;
        }
    };
    // The user clicks as soon as the keyboard has been read, before the mouse's turn comes:
    // the next-device arrow offers nothing, and Apply and a lighting preview on the
    // synchronize page go to the keyboard only.
    bool clicked = false;
    core->onDeviceChangeHandled = [&](const TDeviceChangeResult& r) {
        window->OnDeviceChangeHandled(r);
        if (clicked || !window->isVisible() || !Keyboard()->IsAvailable(true)) {
            return;
        }
        clicked = true;
        ASSERT_FALSE(Mouse()->IsAvailable(true));
        ClickElement(Main(), "Next Device Page");
        EXPECT_EQ(core->registry.currentDevice, 0);
        EXPECT_FALSE(Enabled("Device Select Popup"));
        ClickElement(Main(), "Page4");
        ASSERT_TRUE(window->SyncPage()->IsActive());
        core->workingLighting.deviceMask = 1u | 2u;
        core->workingLighting.rgbMode = 0;
        core->workingLighting.colour = VIOLET;
        window->SyncPage()->SendLightingPreview(-1);
        ClickElement(Main(), "Apply");
    };
    core->EnableEvents();
    FinishAttaches();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(Mouse()->IsAvailable(true));
    EXPECT_EQ(writesBeforeRead, 0);
    EXPECT_FALSE(previewBeforeRead);
    EXPECT_EQ(core->registry.currentDevice, 0);
}

TEST_F(StartupOrderTest, AKeyboardPluggedWhileTheMouseIsShownIsReadBeforeAnythingReachesIt) {
    Start({.simulate = {"mouse"}, .deferAttaches = true});
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(core->registry.currentDevice, 1);

    auto model = std::make_unique<TVirtualKeyboard>();
    // Keys identified before, so that the keyboard needs no repair.
    for (int k = 0; k < TVirtualKeyboard::KEY_COUNT; ++k) {
        model->Block(k)[1] = 0x01;
        TVirtualKeyboard::SealBlock(model->Block(k));
    }
    TVirtualKeyboard* keyboard = model.get();
    bool listable = true;
    bool arrows = true;
    int writesBeforeReadEnded = -1;
    int previewsBeforeReadEnded = -1;
    int reads = 0;
    bool clicked = false;
    // The user clicks around while the keyboard is being read.
    keyboard->onCommandTaken = [&](uint8_t command) {
        if (command != KeyboardCommand::READ) {
            return;
        }
        if (!clicked) {
            clicked = true;
            ClickElement(Main(), "Next Device Page");
            arrows = Enabled("Next Device Page");
            listable = Enabled("Device Select Popup");
            ClickElement(Main(), "Apply");
        }
        if (++reads == 67) { // the last chunk of the button image
            writesBeforeReadEnded = keyboard->CommandCount(KeyboardCommand::BEGIN_WRITE);
            previewsBeforeReadEnded = keyboard->CommandCount(KeyboardCommand::BEGIN_PREVIEW);
        }
    };
    core->Emulated()->Plug(std::move(model));
    Pump();
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(arrows);
    EXPECT_FALSE(listable);
    EXPECT_EQ(writesBeforeReadEnded, 0);
    EXPECT_EQ(previewsBeforeReadEnded, 0);
    EXPECT_EQ(core->registry.currentDevice, 1);

    // Read, it is offered; the mouse stays shown.
    EXPECT_TRUE(Keyboard()->IsAvailable(true));
    EXPECT_TRUE(Enabled("Next Device Page"));
    EXPECT_EQ(ListedDevices(), 2);
}

} // namespace
} // namespace kavix::test
