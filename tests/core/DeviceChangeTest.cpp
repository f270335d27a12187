/*
 * Follows the core through plugging, unplugging and incoming reports, using emulated devices.
 * Start loads the configuration and records two things: the keep-alive reports sent and the result
 * of each handled device change. Nothing is bound until EnableEvents, which performs the first
 * enumeration; later changes arrive through the event loop, so the tests pump it before they look
 * at the results.
 */
#include "CoreFixture.h"
#include "sim/VirtualModels.h"

namespace kavix::test {
namespace {

class DeviceChangeTest : public CoreFixture {
protected:
    void Start(const QStringList& simulate) {
        QStringList failure;
        ASSERT_TRUE(MakeCore(simulate).LoadConfiguration(failure));
        // Installed after loading but before events are enabled, so the first enumeration is
        // recorded in full. A keep-alive is recognised by direction 'f' and a first byte of 0x3F.
        core->Controller().OnTrace = [this](THidDevice* d, char direction, const uint8_t* r,
                                            size_t) {
            if (direction == 'f' && r[0] == 0x3F) {
                keepAlives << d->TraceName();
            }
        };
        // The results are kept in order: entry 0 is the enumeration at EnableEvents, and each
        // later change adds one.
        core->onDeviceChangeHandled = [this](const TDeviceChangeResult& r) {
            results.push_back(r);
        };
    }

    QStringList keepAlives;
    std::vector<TDeviceChangeResult> results;
};

TEST_F(DeviceChangeTest, EventsBeforeStartUpFinishedAreDropped) {
    Start({"mouse"});
    // The call returns without binding the mouse, although it is plugged in.
    EXPECT_FALSE(core->HandleDeviceChange().handled);
    EXPECT_FALSE(core->registry.At(1)->IsPresent());
}

TEST_F(DeviceChangeTest, EnumerationBindsPluggedDevicesAndSendsKeepAlives) {
    Start({"mouse", "keyboard"});
    core->EnableEvents();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].attached);
    EXPECT_FALSE(results[0].presentBefore);
    // The registry index of the first class that gained a device: 0 for the keyboard, since both
    // were bound in one change.
    EXPECT_EQ(results[0].firstNew, 0);
    EXPECT_TRUE(core->registry.At(0)->IsPresent());
    EXPECT_TRUE(core->registry.At(1)->IsPresent());
    // One at each attach, then one to every class after the change.
    EXPECT_EQ(keepAlives, QStringList({"QK408RB", "PV21HK5", "QK408RB", "PV21HK5"}));
}

TEST_F(DeviceChangeTest, UnplugAndPlugAgain) {
    Start({"mouse"});
    core->EnableEvents();
    auto* emulated = core->Emulated();
    emulated->Unplug(emulated->Find("PV21HK5"));
    // The backend reports the change through the event loop, so the second result exists only
    // after this.
    Pump();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].detached);
    EXPECT_FALSE(results[1].anyAvailable);
    EXPECT_FALSE(core->registry.AnyPresent());

    emulated->Plug(CreateVirtualDevice("mouse"));
    Pump();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[2].attached);
    // Only the mouse came back, so the first new index is 1.
    EXPECT_EQ(results[2].firstNew, 1);
    EXPECT_TRUE(core->registry.At(1)->IsPresent());
}

TEST_F(DeviceChangeTest, ReportsGoToTheClassHoldingTheDeviceOnly) {
    Start({"mouse", "keyboard"});
    core->EnableEvents();
    TClassDevice* keyboard = core->registry.At(0);
    TClassDevice* mouse = core->registry.At(1);
    THidDevice* mouseDevice = mouse->Device();
    const uint8_t data[63] = {0x42};
    int received = 0;
    core->transferReceivers.push_back(
        [&](THidDevice*, uint8_t, const uint8_t*, uint16_t) { ++received; });

    // Sets a value that no report byte can give, so any reply accepted below would show.
    keyboard->lastReplyCommand = -1;
    mouse->lastReplyCommand = -1;
    core->HandleDeviceData(mouseDevice, 9, data, 63); // the keyboard's id from the mouse
    EXPECT_EQ(keyboard->lastReplyCommand, -1);
    EXPECT_EQ(mouse->lastReplyCommand, -1);
    core->HandleDeviceData(mouseDevice, 4, data, 20); // a short report
    EXPECT_EQ(mouse->lastReplyCommand, -1);
    core->HandleDeviceData(nullptr, 4, data, 63); // from no device at all
    core->HandleDeviceData(mouseDevice, 4, data, 63);
    // The last call has the right device, the report id 4 and the full 63 bytes, so its first
    // byte, 0x42, is taken as the command.
    EXPECT_EQ(mouse->lastReplyCommand, 0x42);
    EXPECT_EQ(keyboard->lastReplyCommand, -1);
    // Of the four calls, the wrong id, the short report and the missing device reached no class,
    // yet each was passed on here.
    EXPECT_EQ(received, 4) << "the firmware receivers see every report";
}

TEST_F(DeviceChangeTest, DemoModeKeepsClassesAvailableWithoutHardware) {
    QStringList failure;
    TDriverCore& c = MakeCore();
    c.state.demoMode = true;
    ASSERT_TRUE(c.LoadConfiguration(failure));
    c.EnableEvents();
    // Available and present differ in demo mode: the classes can be used although no device is
    // bound.
    EXPECT_TRUE(c.registry.AnyAvailable());
    EXPECT_FALSE(c.registry.AnyPresent());
    const TDeviceChangeResult again = c.HandleDeviceChange();
    EXPECT_TRUE(again.attached) << "demo classes attach at every change";
}

} // namespace
} // namespace kavix::test
