/*
 * Runs the firmware transfer against an emulated mouse and checks the statuses shown, the version
 * afterwards and the state in which the mouse is left. Each test plugs a model, builds an image
 * and calls FlashThroughIsp, which reports success or failure. Faults come in from outside the
 * transfer: a changed byte in the image, a damaged reply, an unplugged device or a model that
 * never switches over.
 */
#include "update/TransferFixture.h"

#include <QMetaObject>
#include <cstring>

namespace kavix::test {
namespace {

// The emulated mouse, unplugged from the bus after a number of packets in its programming
// interface.
class TUnpluggedMouse : public TVirtualMouse {
public:
    int unplugAfter = -1;
    std::function<void()> unplug;
    void OnOutputReport(const uint8_t* report, size_t size) override {
        // The counter moves only inside the programming interface. With 600, packets 1 to 600
        // pass, and the 601st is swallowed and unplugs the mouse; the counter is then -1, which
        // turns the check off.
        if (InProgrammingInterface() && unplugAfter >= 0 && unplugAfter-- == 0) {
            unplug();
            return;
        }
        TVirtualMouse::OnOutputReport(report, size);
    }
};

class IspTransferTest : public TransferFixture {
protected:
    TVirtualMouse* PlugMouse(std::unique_ptr<TVirtualMouse> model = nullptr) {
        if (!model) {
            model = std::make_unique<TVirtualMouse>();
        }
        // Taken before the move, which leaves model empty.
        TVirtualMouse* raw = model.get();
        Plug(std::move(model));
        return raw;
    }
    TEmulatedHidDevice* MouseDevice() { return backend->Find(QStringLiteral("PV21HK5")); }
};

TEST_F(IspTransferTest, ProgramsVerifiesAndComesBackWithTheNewVersion) {
    TVirtualMouse* model = PlugMouse();
    ASSERT_TRUE(mouse->IsPresent());
    const TFirmwareImage image = MouseImage(0x0107);
    ASSERT_TRUE(transfer->FlashThroughIsp(*mouse, image, &progress));
    EXPECT_EQ(progress.statuses,
              (std::vector<int>{FirmwareStatus::INITIALISING, FirmwareStatus::WRITING,
                                FirmwareStatus::VERIFYING, FirmwareStatus::REBOOTING,
                                FirmwareStatus::SUCCEEDED}));
    EXPECT_EQ(progress.value, progress.maximum);
    ASSERT_TRUE(mouse->IsPresent());
    EXPECT_EQ(mouse->firmwareVersion, 0x0107);
    EXPECT_FALSE(model->InProgrammingInterface());
    // 0x3800 bytes from 0xC000 end at 0xF7FF, the range that MouseImage fills.
    EXPECT_EQ(
        std::memcmp(model->Firmware().flash.data() + 0xC000, image.bytes.data() + 0xC000, 0x3800),
        0);
}

TEST_F(IspTransferTest, ByteOutsideTheProgrammableAreaFailsTheVerify) {
    PlugMouse();
    TFirmwareImage image = MouseImage(0x0108);
    // One byte below the range that MouseImage fills. The sum is taken again so that it fits the
    // changed image, and the failure shows up only at the verify.
    image.bytes[0xBFFF] = 0x00;
    image.ComputeSum();
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, image, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::VERIFY_FAILED);
}

TEST_F(IspTransferTest, CorruptedReadBackFailsTheVerify) {
    PlugMouse();
    int reads = 0;
    // Replaces the fixture's own trace handler, so outputs is no longer filled from here on.
    controller.OnTrace = [&](THidDevice* d, char direction, const uint8_t* report, size_t size) {
        // The tenth read's reply comes back with its last data byte changed.
        if (direction == 'o' && size > 1 && report[1] == Isp::CMD_READ && ++reads == 10) {
            static_cast<TEmulatedHidDevice*>(d)->SetFault(TEmulatedFault::CorruptReply);
        }
    };
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0109), &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::VERIFY_FAILED);
}

TEST_F(IspTransferTest, InterruptedUpdateStaysInTheProgrammingInterfaceAndCanBeRepeated) {
    auto owned = std::make_unique<TUnpluggedMouse>();
    owned->unplugAfter = 600; // past the 140 erase packets, amid programming
    owned->unplug = [this] {
        // Queued, so that the unplugging runs from the event loop after OnOutputReport has
        // returned and does not remove the device while it is still handling the packet.
        QMetaObject::invokeMethod(
            backend, [this] { backend->Unplug(MouseDevice()); }, Qt::QueuedConnection);
    };
    PlugMouse(std::move(owned));
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0110), &progress));
    EXPECT_FALSE(mouse->IsPresent());

    // Plugged in again, the mouse starts in its programming interface.
    TVirtualMouse* again = PlugMouse();
    EXPECT_TRUE(again->InProgrammingInterface());
    EXPECT_FALSE(mouse->IsPresent());
    progress.statuses.clear();
    ASSERT_TRUE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0110), &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED);
    EXPECT_EQ(mouse->firmwareVersion, 0x0110);
}

TEST_F(IspTransferTest, InterfaceThatNeverAppearsEndsTheWait) {
    // A mouse that ignores the string reads.
    class TPlainMouse : public TVirtualMouse {
    public:
        bool ReadString(uint8_t, QString&) override { return true; }
    };
    PlugMouse(std::make_unique<TPlainMouse>());
    // The interface will not come, so the wait is cut from the fixture's 2000 ms to 50 ms.
    transfer->ispAppearMs = 50;
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0111), &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::INIT_FAILED);
    EXPECT_TRUE(mouse->IsPresent());
}

} // namespace
} // namespace kavix::test
