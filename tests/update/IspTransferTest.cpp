/*
 * Runs whole firmware updates against an emulated mouse and checks the statuses shown, the version
 * reported afterwards and whether the mouse can be flashed again. FlashThroughIsp takes the mouse
 * into its programming interface, erases, writes, reads back and restarts it. The tests disturb
 * one of these steps by a hang, a changed reply, an unplug or a power cut. Several of them replace
 * controller.OnTrace, which ends the fixture's logging into outputs for the rest of that test.
 */
#include "support/CaseNames.h"
#include "update/TransferFixture.h"

#include <QMetaObject>
#include <cstring>

namespace kavix::test {
namespace {

// The emulated mouse, unplugged from the bus after a number of packets in its programming
// interface.
class TUnpluggedMouse : public TVirtualMouse {
public:
    // Counts packets in the programming interface only; -1 turns the unplugging off. With 600,
    // that many packets pass and the next one triggers it, after which the counter is at -1 and it
    // cannot trigger twice.
    int unplugAfter = -1;
    // Must be set whenever unplugAfter is 0 or more, since calling an empty std::function throws.
    std::function<void()> unplug;
    void OnOutputReport(const uint8_t* report, size_t size) override {
        if (InProgrammingInterface() && unplugAfter >= 0 && unplugAfter-- == 0) {
            // The packet that triggers the unplug is dropped: the base class never sees it.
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
        // Taken before the move, which leaves model empty. The caller gets a pointer it does not
        // own.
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
    ASSERT_TRUE(transfer->FlashThroughIsp(*mouse, image, 0x0107, &progress));
    // The whole list is compared, so a status that is missing, repeated or out of order fails too.
    EXPECT_EQ(progress.statuses,
              (std::vector<int>{FirmwareStatus::INITIALISING, FirmwareStatus::WRITING,
                                FirmwareStatus::VERIFYING, FirmwareStatus::REBOOTING,
                                FirmwareStatus::SUCCEEDED}));
    EXPECT_EQ(progress.value, progress.maximum);
    ASSERT_TRUE(mouse->IsPresent());
    EXPECT_EQ(mouse->firmwareVersion, 0x0107);
    EXPECT_FALSE(model->InProgrammingInterface());
    // 0x3800 bytes from 0xC000 end at 0xF7FF, the last address of the mouse's region.
    EXPECT_EQ(
        std::memcmp(model->Firmware().flash.data() + 0xC000, image.bytes.data() + 0xC000, 0x3800),
        0);
}

// Images the mouse could never run or verify as given are refused before it is touched.
TEST_F(IspTransferTest, RefusesBeforeSendingAnImageItCannotWriteOrSupport) {
    TVirtualMouse* model = PlugMouse();
    struct TCase {
        const char* what;
        uint16_t version;
        int outsideByte; // a byte other than 0xFF there, or -1
    };
    for (const TCase& c :
         {TCase{"data before the region", 0x0108, 0xBFFF},
          TCase{"data after the region", 0x0108, 0xF800}, TCase{"version 0.00", 0x0000, -1}}) {
        TFirmwareImage image = MouseImage(c.version);
        if (c.outsideByte >= 0) {
            image.bytes[static_cast<size_t>(c.outsideByte)] = 0x00;
        }
        progress.statuses.clear();
        // Plugging in or an earlier case may have logged reports; after this, anything in outputs
        // was sent by the call below.
        outputs.clear();
        EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, image, c.version, &progress));
        // FILE_ERROR is the only status, so the refusal comes before INITIALISING is shown.
        EXPECT_EQ(progress.statuses, std::vector<int>{FirmwareStatus::FILE_ERROR}) << c.what;
        EXPECT_TRUE(outputs.empty()) << c.what;
        EXPECT_FALSE(model->InProgrammingInterface()) << c.what;
        EXPECT_TRUE(model->Firmware().intact) << c.what;
    }
}

TEST_F(IspTransferTest, AnotherVersionAfterTheRestartIsAFailure) {
    PlugMouse();
    // The image's version bytes are left blank: the mouse comes back as FF.FF.
    TFirmwareImage image = MouseImage(0x0108);
    image.bytes[TVirtualMouse::VERSION_ADDRESS] = 0xFF;
    image.bytes[TVirtualMouse::VERSION_ADDRESS + 1] = 0xFF;
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, image, 0x0108, &progress));
    // The verify passes, as the mouse holds the image just as it was given. The mismatch shows
    // only after the restart, when 0xFFFF is reported in place of 0x0108.
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::WRONG_VERSION);
    EXPECT_FALSE(progress.Shown(FirmwareStatus::SUCCEEDED));
}

// An interface that stops answering ends the update after a few missed replies, whatever the
// step; a single lost reply does not.
TEST_F(IspTransferTest, InterfaceThatHangsEndsTheUpdate) {
    TFakeTick tick(1000, 1);
    // The hang points follow from the packet counts: 100 is below the 140 of the erase, 500 is
    // below 140 + 899 = 1039, and 1100 falls between 1039 and 1039 + 448 = 1487. If the packets
    // per step change, these numbers must move with them.
    struct TCase {
        const char* what;
        int hangAfter;
        int status;
    };
    // The erase takes 140 packets, programming 899 more, the verify 448 reads.
    for (const TCase& c : {TCase{"amid the erase", 100, FirmwareStatus::WRITE_FAILED},
                           TCase{"amid programming", 500, FirmwareStatus::WRITE_FAILED},
                           TCase{"amid the verify", 1100, FirmwareStatus::VERIFY_FAILED}}) {
        // Each case needs a new model, because the one before it has stopped answering. In the
        // first round there is nothing to unplug and this just plugs a mouse in.
        PowerCycleMouse();
        // The cast is unchecked. It holds because PowerCycleMouse has just plugged in a
        // TVirtualMouse.
        TVirtualMouse* model = static_cast<TVirtualMouse*>(MouseDevice()->Model());
        model->ispHangAfter = c.hangAfter;
        progress.statuses.clear();
        EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0112), 0x0112, &progress))
            << c.what;
        EXPECT_EQ(progress.statuses.back(), c.status) << c.what;
        // Fewer than 20 further packets may go out after the hang, so the transfer has to give up
        // rather than work through the rest of the image.
        EXPECT_LT(transfer->PacketsSent(), c.hangAfter + 20) << c.what;
    }
}

TEST_F(IspTransferTest, RestartAfterWhichTheMouseStaysAwayIsSaid) {
    TFakeTick tick(1000, 1);
    // The mouse takes the restart and never comes back.
    PlugMouse();
    CutPowerWhen([](const uint8_t* report, size_t size) {
        return size > 1 && report[1] == Isp::CMD_RESTART;
    });
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0113), 0x0113, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::RESTART_FAILED);
}

// A power cut in any phase: the mouse comes back in its programming interface (or, after the
// restart command, running the image), is seen as needing firmware, and takes the image again.
struct TIspPowerCut {
    const char* what;
    uint8_t command;
    uint16_t reg; // for register writes
    // Counted from 1, over the reports that match the command and, for register writes, the
    // register.
    int nth;
};
void PrintTo(const TIspPowerCut& c, std::ostream* os) {
    *os << c.what;
}

class IspPowerCutTest : public IspTransferTest,
                        public ::testing::WithParamInterface<TIspPowerCut> {};

TEST_P(IspPowerCutTest, TheMouseCanBeFlashedAgain) {
    const TIspPowerCut& c = GetParam();
    PlugMouse();
    int seen = 0;
    CutPowerWhen([&](const uint8_t* report, size_t size) {
        const uint16_t reg = static_cast<uint16_t>(report[2] | report[3] << 8);
        // The counter comes last in the condition, so a report that fails an earlier test does not
        // advance it.
        return size > 3 && report[0] == 0 && report[1] == c.command &&
               (c.command != Isp::CMD_WRITE_REGISTER || reg == c.reg) && ++seen == c.nth;
    });
    // The result is left unchecked, as the checks begin with the state after the power cycle.
    transfer->FlashThroughIsp(*mouse, MouseImage(0x0114), 0x0114, &progress);
    // The hook refers to the local counter, so it is taken out here, and the second update runs
    // without a cut.
    controller.OnTrace = nullptr;
    PowerCycleMouse();
    if (c.command != Isp::CMD_RESTART) {
        EXPECT_FALSE(mouse->IsPresent()) << c.what;
        EXPECT_NE(FindDeviceNeedingFirmware(controller, *mouse), nullptr) << c.what;
    }
    // After a cut at the restart command the image is already complete and the mouse may be
    // running it; then there is nothing to repeat.
    if (!mouse->IsPresent()) {
        progress.statuses.clear();
        EXPECT_TRUE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0114), 0x0114, &progress))
            << c.what;
        EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED) << c.what;
    }
    ASSERT_TRUE(mouse->IsPresent()) << c.what;
    EXPECT_EQ(mouse->firmwareVersion, 0x0114) << c.what;
    EXPECT_EQ(FindDeviceNeedingFirmware(controller, *mouse), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, IspPowerCutTest,
                         ::testing::Values(TIspPowerCut{"erase", Isp::CMD_START, 0, 10},
                                           TIspPowerCut{"write", Isp::CMD_WRITE_REGISTER,
                                                        Isp::REG_DATA, 100},
                                           TIspPowerCut{"verify", Isp::CMD_READ, 0, 100},
                                           TIspPowerCut{"restart", Isp::CMD_RESTART, 0, 1}),
                         TCaseName());

TEST_F(IspTransferTest, CorruptedReadBackFailsTheVerify) {
    PlugMouse();
    int reads = 0;
    controller.OnTrace = [&](THidDevice* d, char direction, const uint8_t* report, size_t size) {
        // The tenth read's reply comes back with its last data byte changed.
        if (direction == 'o' && size > 1 && report[1] == Isp::CMD_READ && ++reads == 10) {
            // Set while the request goes out, so it is in place before the reply is made.
            static_cast<TEmulatedHidDevice*>(d)->SetFault(TEmulatedFault::CorruptReply);
        }
    };
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0109), 0x0109, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::VERIFY_FAILED);
}

TEST_F(IspTransferTest, InterruptedUpdateStaysInTheProgrammingInterfaceAndCanBeRepeated) {
    auto owned = std::make_unique<TUnpluggedMouse>();
    owned->unplugAfter = 600; // past the 140 erase packets, amid programming
    // The call comes from inside the mouse's own OnOutputReport. Queued, the unplug waits for the
    // event loop and does not take the device off the bus while that method is still running.
    owned->unplug = [this] {
        QMetaObject::invokeMethod(
            backend, [this] { backend->Unplug(MouseDevice()); }, Qt::QueuedConnection);
    };
    PlugMouse(std::move(owned));
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0110), 0x0110, &progress));
    EXPECT_FALSE(mouse->IsPresent());

    // Plugged in again, the mouse starts in its programming interface.
    TVirtualMouse* again = PlugMouse();
    EXPECT_TRUE(again->InProgrammingInterface());
    EXPECT_FALSE(mouse->IsPresent());
    progress.statuses.clear();
    // The transfer has to accept a mouse that is already in its programming interface, although
    // the mouse class reports it as not present.
    ASSERT_TRUE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0110), 0x0110, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED);
    EXPECT_EQ(mouse->firmwareVersion, 0x0110);
}

TEST_F(IspTransferTest, InterfaceThatNeverAppearsEndsTheWait) {
    // A mouse that ignores the string reads.
    class TPlainMouse : public TVirtualMouse {
    public:
        // Says the read was handled but leaves the string alone and skips the base class, so the
        // read has no other effect.
        bool ReadString(uint8_t, QString&) override { return true; }
    };
    PlugMouse(std::make_unique<TPlainMouse>());
    // This wait runs to its end, so it is cut from the fixture's 2000 ms.
    transfer->ispAppearMs = 50;
    EXPECT_FALSE(transfer->FlashThroughIsp(*mouse, MouseImage(0x0111), 0x0111, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::INIT_FAILED);
    // The mouse never left its normal interface, so a failed start leaves it usable.
    EXPECT_TRUE(mouse->IsPresent());
}

} // namespace
} // namespace kavix::test
