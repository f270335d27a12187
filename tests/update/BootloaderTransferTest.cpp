/*
 * Runs the keyboard's firmware update through its bootloader against emulated devices, and checks
 * the statuses shown, the resulting version and the emulated flash. Faults are set up beforehand
 * or armed from hooks that watch the packets go by, so that they strike at a chosen point of the
 * transfer. Several tests expect a failed attempt followed by a successful one within a single
 * call, so the return value alone does not tell whether a fault struck; the recorded statuses do.
 * The last test compares the constants of the host with those of the emulated devices.
 */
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
    ASSERT_TRUE(transfer->FlashThroughBootloader(*keyboard, image, &progress));
    // Compares the whole list, so a failed attempt followed by a good one would not pass here.
    EXPECT_EQ(progress.statuses,
              (std::vector<int>{FirmwareStatus::INITIALISING, FirmwareStatus::WRITING,
                                FirmwareStatus::VERIFYING, FirmwareStatus::REBOOTING,
                                FirmwareStatus::SUCCEEDED}));
    EXPECT_EQ(progress.value, progress.maximum);
    EXPECT_TRUE(keyboard->IsPresent());
    EXPECT_EQ(keyboard->firmwareVersion, 0x0021);
    // Covers 0x8000 up to and including 0xEFFF; the image and the flash use the same offsets.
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
        // The size is checked before report[1] is read, and the counter comes last so that only
        // write packets to this device advance it. It equals 3 just once: the next attempt goes on
        // counting from there, so the fault is not armed again.
        if (d == device && direction == 'o' && size > 1 && report[1] == CMD_WRITE &&
            ++writes == 3) {
            arm(*this, *boot, *device);
        }
    };
    EXPECT_TRUE(transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0022), &progress));
    const auto failed =
        std::find(progress.statuses.begin(), progress.statuses.end(), FirmwareStatus::WRITE_FAILED);
    // Proves that the fault struck. Without this check the test would also pass if the hook never
    // fired, since the update succeeds either way.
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
                                          // Flipping a bit makes the byte differ whatever its
                                          // value was.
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
                                  }}),
    TCaseName());

TEST_F(BootloaderTransferTest, VerifyGoesOnAfterADifferenceAndFails) {
    // The flash changes under the first verify: one packet reports a difference (status 3).
    bool changed = false;
    bootloader->onRead = [&](uint16_t address) {
        // Finds the start of the packet that covers 0x9000, counting packets from 0x8000; the hook
        // sees start addresses, and 0x9000 need not be one. If MAX_DATA were 48, 0x1000 % 48 = 16
        // would give 0x8FF0. The flag limits the damage to one time, so the next attempt can
        // verify.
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
    // Notes how many read commands had gone out when the first verify failure was shown; the test
    // for a negative value keeps later failures from overwriting it. Statuses still go to the base
    // class, which the checks below rely on. The counters come in through pointers because a local
    // class cannot use the function's local variables.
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
    EXPECT_TRUE(transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0023), &watch));
    ASSERT_TRUE(watch.Shown(FirmwareStatus::VERIFY_FAILED));
    // Calibration reads come first, then every packet of the region was read before the failure.
    const int packetsPerPass = (0x7000 + MAX_DATA - 1) / MAX_DATA;
    // The division rounds up, so a last, partly filled packet counts too. The difference lies
    // 0x1000 into a region of 0x7000, so a verify that stopped there would leave about six
    // sevenths of the pass unread. The bound is a minimum because the calibration reads are
    // counted as well.
    EXPECT_GE(readsAtFailure, packetsPerPass);
    EXPECT_EQ(watch.statuses.back(), FirmwareStatus::SUCCEEDED);
}

TEST_F(BootloaderTransferTest, UnplugDuringWriteEndsTheUpdateAndALaterFlashSucceeds) {
    // Past entering and calibration (about a hundred packets) and the erase, into the writes.
    bootloaderDevice->SetFault(TEmulatedFault::UnplugDuringTransfer, 250);
    // Unlike a bad reply, losing the device ends the whole call, so the result is false and the
    // failure is the last status.
    EXPECT_FALSE(transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0024), &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::WRITE_FAILED);
    // One attempt only: entering happened once.
    EXPECT_EQ(
        std::count(progress.statuses.begin(), progress.statuses.end(), FirmwareStatus::WRITING), 1);
    EXPECT_FALSE(keyboardFirmware->intact);

    // The half-written image boots into the bootloader only.
    PlugBootloader();
    // Both runs share this progress object; clearing it keeps the statuses of the first run out of
    // the second.
    progress.statuses.clear();
    EXPECT_TRUE(transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0024), &progress));
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED);
    EXPECT_EQ(keyboard->firmwareVersion, 0x0024);
}

TEST_F(BootloaderTransferTest, RefusedUnlockFailsTheAttemptAndTheNextEnters) {
    bootloader->refuseUnlock = 3;
    EXPECT_TRUE(transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0025), &progress));
    // The failure is already the second status, so the refused attempt ended before any writing
    // was shown.
    EXPECT_EQ(progress.statuses[1], FirmwareStatus::INIT_FAILED);
    EXPECT_EQ(progress.statuses.back(), FirmwareStatus::SUCCEEDED);
}

TEST_F(BootloaderTransferTest, WithoutBootloaderInterfaceNothingStarts) {
    Unplug(bootloaderDevice);
    EXPECT_FALSE(transfer->FlashThroughBootloader(*keyboard, KeyboardImage(0x0026), &progress));
    // The one status shows that there was neither a start nor a second attempt, and the firmware
    // below is still whole.
    EXPECT_EQ(progress.statuses, std::vector<int>{FirmwareStatus::INIT_FAILED});
    EXPECT_TRUE(keyboardFirmware->intact);
}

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
