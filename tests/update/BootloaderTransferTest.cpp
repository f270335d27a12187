#include "support/CaseNames.h"
#include "update/TransferFixture.h"

#include <cstring>

namespace kavix::test {
namespace {

using namespace Bootloader;

class BootloaderTransferTest : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        PlugKeyboard();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // keyboard being present.
        ASSERT_TRUE(keyboard->IsPresent());
    }
};

TEST_F(BootloaderTransferTest, FlashesVerifiesAndComesBackWithTheNewVersion) {
    const TFirmwareImage image = KeyboardImage(0x0021);
    ASSERT_TRUE(transfer->FlashThroughBootloader(*keyboard, image, 0x0021, &progress));
    EXPECT_EQ(progress.statuses,
              (std::vector<int>{FirmwareStatus::INITIALISING, FirmwareStatus::WRITING,
                                FirmwareStatus::VERIFYING, FirmwareStatus::REBOOTING,
                                FirmwareStatus::SUCCEEDED}));
    EXPECT_EQ(progress.value, progress.maximum);
    EXPECT_TRUE(keyboard->IsPresent());
    EXPECT_EQ(keyboard->firmwareVersion, 0x0021);
    EXPECT_EQ(
        std::memcmp(keyboardFirmware->flash.data() + 0x8000, image.bytes.data() + 0x8000, 0x7000),
        0);
    // The bootloader's own area is never written.
    EXPECT_EQ(keyboardFirmware->flash[0x7FFF], 0xFF);
}

// A reply that does not belong to the packet fails the command; the attempt fails with it and
// the next attempt writes the image.
struct TReplyFault {
    const char* what;
    // Called in the middle of a transfer, from the trace hook, to make the coming reply go wrong.
    std::function<void(TransferFixture&, TVirtualBootloader&, TEmulatedHidDevice&)> arm;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TReplyFault. Without it a failing case would be printed as raw bytes.
void PrintTo(const TReplyFault& c, std::ostream* os) {
    *os << c.what;
}

class BootloaderReplyFaultTest : public BootloaderTransferTest,
                                 public ::testing::WithParamInterface<TReplyFault> {};

TEST_P(BootloaderReplyFaultTest, FailsTheCommandAndTheAttempt) {
    // The fault strikes the reply to the third write packet.
    int writes = 0;
    bootloader->onRead = nullptr;
    const auto& arm = GetParam().arm;
    auto* device = bootloaderDevice;
    auto* boot = bootloader;
    controller.OnTrace = [&, device, boot](THidDevice* d, char direction, const uint8_t* report,
                                           size_t size) {
        if (d == device && direction == 'o' && size > 1 && report[1] == CMD_WRITE &&
            ++writes == 3) {
            arm(*this, *boot, *device);
        }
    };
    EXPECT_TRUE(
        transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0022), 0x0022, &progress));
    const auto failed =
        std::find(progress.statuses.begin(), progress.statuses.end(), FirmwareStatus::WRITE_FAILED);
    ASSERT_NE(failed, progress.statuses.end()) << GetParam().what;
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED);
    EXPECT_EQ(keyboard->firmwareVersion, 0x0022);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootloaderReplyFaultTest,
    ::testing::Values(TReplyFault{"wrong checksum",
                                  [](TransferFixture&, TVirtualBootloader&, TEmulatedHidDevice& d) {
                                      d.SetFault(TEmulatedFault::CorruptReply);
                                  }},
                      TReplyFault{"other address",
                                  [](TransferFixture&, TVirtualBootloader& b, TEmulatedHidDevice&) {
                                      b.alterNextReply = [](std::vector<uint8_t>& r) {
                                          r[3] ^= 0x01;
                                      };
                                  }},
                      TReplyFault{"other length",
                                  [](TransferFixture&, TVirtualBootloader& b, TEmulatedHidDevice&) {
                                      b.alterNextReply = [](std::vector<uint8_t>& r) {
                                          r[5] -= 1;
                                      };
                                  }},
                      TReplyFault{"no reply",
                                  [](TransferFixture&, TVirtualBootloader&, TEmulatedHidDevice& d) {
                                      d.SetFault(TEmulatedFault::DropReply);
                                  }},
                      TReplyFault{"reply for another command",
                                  [](TransferFixture&, TVirtualBootloader&, TEmulatedHidDevice& d) {
                                      d.SetFault(TEmulatedFault::WrongCommandCode);
                                  }}),
    TCaseName());

TEST_F(BootloaderTransferTest, VerifyGoesOnAfterADifferenceAndFails) {
    // The flash changes under the first verify: one packet reports a difference (status 3).
    bool changed = false;
    bootloader->onRead = [&](uint16_t address) {
        if (!changed && address == 0x9000 - (0x9000 - 0x8000) % MAX_DATA) {
            changed = true;
            keyboardFirmware->flash[address] ^= 0x01;
        }
    };
    int reads = 0;
    int readsAtFailure = -1;
    auto* device = bootloaderDevice;
    controller.OnTrace = [&](THidDevice* d, char direction, const uint8_t* report, size_t size) {
        if (d == device && direction == 'o' && size > 1 && report[1] == CMD_READ) {
            ++reads;
        }
    };
    struct TWatch : TRecordedProgress {
        int* reads;
        int* readsAtFailure;
        void ShowText(int status) override {
            if (status == FirmwareStatus::VERIFY_FAILED && *readsAtFailure < 0) {
                *readsAtFailure = *reads;
            }
            TRecordedProgress::ShowText(status);
        }
    } watch;
    watch.reads = &reads;
    watch.readsAtFailure = &readsAtFailure;
    EXPECT_TRUE(transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0023), 0x0023, &watch));
    ASSERT_TRUE(watch.Shown(FirmwareStatus::VERIFY_FAILED));
    // Calibration reads come first, then every packet of the region was read before the failure.
    const int packetsPerPass = (0x7000 + MAX_DATA - 1) / MAX_DATA;
    EXPECT_GE(readsAtFailure, packetsPerPass);
    EXPECT_EQ(watch.statuses.back(), FirmwareStatus::SUCCEEDED);
}

TEST_F(BootloaderTransferTest, UnplugDuringWriteEndsTheUpdateAndALaterFlashSucceeds) {
    // Past entering and calibration (about a hundred packets) and the erase, into the writes.
    bootloaderDevice->SetFault(TEmulatedFault::UnplugDuringTransfer, 250);
    EXPECT_FALSE(
        transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0024), 0x0024, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::WRITE_FAILED);
    // One attempt only: entering happened once.
    EXPECT_EQ(
        std::count(progress.statuses.begin(), progress.statuses.end(), FirmwareStatus::WRITING), 1);
    EXPECT_FALSE(keyboardFirmware->intact);

    // The half-written image boots into the bootloader only.
    PlugBootloader();
    progress.statuses.clear();
    EXPECT_TRUE(
        transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0024), 0x0024, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED);
    EXPECT_EQ(keyboard->firmwareVersion, 0x0024);
}

TEST_F(BootloaderTransferTest, RefusedUnlockFailsTheAttemptAndTheNextEnters) {
    bootloader->refuseUnlock = 3;
    EXPECT_TRUE(
        transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0025), 0x0025, &progress));
    EXPECT_EQ(progress.statuses[1], FirmwareStatus::INIT_FAILED);
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED);
}

TEST_F(BootloaderTransferTest, WithoutBootloaderInterfaceNothingStarts) {
    Unplug(bootloaderDevice);
    EXPECT_FALSE(
        transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0026), 0x0026, &progress));
    EXPECT_EQ(progress.statuses, std::vector<int>{FirmwareStatus::INIT_FAILED});
    EXPECT_TRUE(keyboardFirmware->intact);
}

// Images the keyboard could never run as given are refused before the bootloader is touched.
TEST_F(BootloaderTransferTest, RefusesBeforeSendingAnImageItCannotWriteOrSupport) {
    struct TCase {
        const char* what;
        uint16_t version;
        int outsideByte; // a byte other than 0xFF there, or -1
    };
    for (const TCase& c : {TCase{"data after the region", 0x0021, 0xF000},
                           TCase{"data before the region", 0x0021, 0x7FFF},
                           TCase{"version past the model's range", 0x0105, -1}}) {
        TFirmwareImage image = KeyboardImage(c.version);
        if (c.outsideByte >= 0) {
            image.bytes[static_cast<size_t>(c.outsideByte)] = 0x00;
        }
        progress.statuses.clear();
        const int taken = bootloader->packetsTaken;
        EXPECT_FALSE(transfer->FlashThroughBootloader(*keyboard, image, c.version, &progress));
        EXPECT_EQ(progress.statuses, std::vector<int>{FirmwareStatus::FILE_ERROR}) << c.what;
        EXPECT_EQ(bootloader->packetsTaken, taken) << c.what;
        EXPECT_TRUE(keyboardFirmware->intact) << c.what;
    }
}

TEST_F(BootloaderTransferTest, AnotherVersionAfterTheRestartIsAFailure) {
    // The image says 0.21; the user confirmed 0.22.
    EXPECT_FALSE(
        transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0021), 0x0022, &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::WRONG_VERSION);
    EXPECT_FALSE(progress.Shown(FirmwareStatus::SUCCEEDED));
}

TEST_F(BootloaderTransferTest, BootloaderThatHangsEndsTheUpdateInBoundedTime) {
    TFakeTick tick(1000, 1);
    // Past the entry, the calibration and a few erase blocks.
    bootloader->hangAfter = 50;
    const uint32_t start = tick.now;
    EXPECT_FALSE(
        transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0027), 0x0027, &progress));
    EXPECT_FALSE(progress.Shown(FirmwareStatus::SUCCEEDED));
    // Five attempts of one missed reply each, not one per packet of the image.
    EXPECT_LT(transfer->PacketsSent(), 200);
    EXPECT_LT(tick.now - start, 10u * transfer->replyTimeoutMs * 5);
}

// A power cut in any phase: the keyboard comes back as its bootloader alone (or, after the
// restart command, running the image), is seen as needing firmware, and takes the image again.
struct TPowerCut {
    const char* what;
    uint8_t command;
    int nth; // the packet of that command after which the power goes
};
void PrintTo(const TPowerCut& c, std::ostream* os) {
    *os << c.what;
}

class BootloaderPowerCutTest : public BootloaderTransferTest,
                               public ::testing::WithParamInterface<TPowerCut> {};

TEST_P(BootloaderPowerCutTest, TheKeyboardCanBeFlashedAgain) {
    const TPowerCut& c = GetParam();
    int seen = 0;
    CutPowerWhen([&](const uint8_t* report, size_t size) {
        return size > 1 && report[0] == REPORT_ID && report[1] == c.command && ++seen == c.nth;
    });
    transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0031), 0x0031, &progress);
    controller.OnTrace = nullptr;
    PowerCycleKeyboard();
    if (c.command != CMD_RESTART) {
        EXPECT_FALSE(keyboard->IsPresent()) << c.what;
        EXPECT_NE(FindDeviceNeedingFirmware(controller, *keyboard), nullptr) << c.what;
    }
    if (!keyboard->IsPresent()) {
        progress.statuses.clear();
        EXPECT_TRUE(
            transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0031), 0x0031, &progress))
            << c.what;
        EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED) << c.what;
    }
    ASSERT_TRUE(keyboard->IsPresent()) << c.what;
    EXPECT_EQ(keyboard->firmwareVersion, 0x0031) << c.what;
    EXPECT_EQ(FindDeviceNeedingFirmware(controller, *keyboard), nullptr);
}

// Calibration reads come before the erase; the verify's reads after the writes.
INSTANTIATE_TEST_SUITE_P(Cases, BootloaderPowerCutTest,
                         ::testing::Values(TPowerCut{"erase", CMD_ERASE, 3},
                                           TPowerCut{"write", CMD_WRITE, 200},
                                           TPowerCut{"verify", CMD_READ, 300},
                                           TPowerCut{"restart", CMD_RESTART, 1}),
                         TCaseName());

TEST(DeviceSecretsTest, HostAndEmulatedDevicesAgree) {
    // The length comes from the emulated side, so these must remain arrays: sizeof a pointer would
    // compare only the first few bytes. Both sides define the values separately, so a change to
    // one needs the same change in the other.
    EXPECT_EQ(std::memcmp(DeviceSecrets::BOOTLOADER_ENTRY, TVirtualBootloader::ENTRY,
                          sizeof(TVirtualBootloader::ENTRY)),
              0);
    EXPECT_EQ(std::memcmp(DeviceSecrets::BOOTLOADER_UNLOCK, TVirtualBootloader::UNLOCK,
                          sizeof(TVirtualBootloader::UNLOCK)),
              0);
    EXPECT_EQ(std::memcmp(DeviceSecrets::ISP_STRING_INDICES, TVirtualMouse::ISP_STRINGS,
                          sizeof(TVirtualMouse::ISP_STRINGS)),
              0);
    EXPECT_EQ(DeviceSecrets::ISP_WRITE_ENABLE, TVirtualMouse::ISP_WRITE_ENABLE);
}

} // namespace
} // namespace kavix::test
