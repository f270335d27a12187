#pragma once

#include "update/FirmwareImage.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kavix {

class TClassDevice;
class THidController;
class THidDevice;

// Where a transfer shows how it stands: status texts by string index and a progress bar. The
// update window shows them in its skin, kavixctl on the terminal.
class TTransferProgress {
public:
    virtual ~TTransferProgress() = default;
    virtual void ShowText(int stringIndex) = 0;
    virtual void SetRange(int minimum, int maximum, int value) = 0;
    virtual void SetValue(int value) = 0;
    virtual void Advance(int delta) = 0;
    virtual void ToMaximum() = 0;
};

// A device of the model that is on the bus only as its bootloader or programming interface (an
// update was cut off, or its image is broken): it takes a firmware update and nothing else.
// Null when the model's device is present or no such interface is plugged in.
THidDevice* FindDeviceNeedingFirmware(THidController& controller, const TClassDevice& model);

// Writes an accepted firmware image into a device: through the keyboard's bootloader interface
// or through the mouse controller's programming interface. One transfer at a time, on the UI
// thread; every wait pumps the event loop and is bounded. The shell hands it every device
// change and every input report while it lives.
class TFirmwareTransfer {
public:
    explicit TFirmwareTransfer(THidController& controller);
    ~TFirmwareTransfer();
    TFirmwareTransfer(const TFirmwareTransfer&) = delete;
    TFirmwareTransfer& operator=(const TFirmwareTransfer&) = delete;

    // The class whose device is updated; the bootloader match and the restart waits refer to it.
    // The device may be present or left in its bootloader or programming interface alone. An
    // image with bytes outside the region the method writes, or of a version outside the
    // model's range, is refused before anything is sent ("Firmware file error!"). Success only
    // when the device came back reporting the version; progress may be null.
    bool FlashThroughBootloader(TClassDevice& device, const TFirmwareImage& image, uint16_t version,
                                TTransferProgress* progress);
    bool FlashThroughIsp(TClassDevice& device, const TFirmwareImage& image, uint16_t version,
                         TTransferProgress* progress);

    void OnDeviceChange();
    void OnReport(THidDevice* device, uint8_t reportId, const uint8_t* data, uint16_t size);

    bool MatchBootloader(THidDevice* candidate) const;
    static bool MatchIspInterface(THidDevice* candidate);
    // The keyboard's bootloader interface of the model: beside its present device (same ids and
    // bus), or alone, with the model's ids, when the model's device is not there.
    static bool IsBootloaderOf(const TClassDevice& owner, THidDevice* candidate);

    // The class whose device a transfer is writing, or null.
    TClassDevice* UpdatingDevice() const;
    // The last status text shown, or 0.
    int LastStatus() const;
    // The filler count the last bootloader calibration chose, the packets sent so far, and how
    // many of those were fillers (written without a reply to wait for).
    int FillerCount() const;
    int PacketsSent() const;
    int FillersSent() const;

    // Called when a transfer is about to touch the device and once it has ended, either way:
    // in between, the shell holds off shutdown and sleep and answers close requests only
    // afterwards, since ending the program mid-update could leave the device unusable.
    std::function<void()> onUpdateStarted;
    std::function<void()> onUpdateEnded;
    bool Running() const { return UpdatingDevice() != nullptr; }

    // Bounds of the waits, in milliseconds.
    uint32_t replyTimeoutMs = 3000;
    uint32_t ispAppearMs = 10000;
    uint32_t restartWaitMs = 30000;

private:
    // Takes the device and the progress for a transfer, or refuses the image before anything is
    // sent ("Firmware file error!").
    bool Begin(TClassDevice& device, const TFirmwareImage& image, uint16_t version,
               TTransferProgress* progress);

    struct TState;
    std::unique_ptr<TState> s;
};

} // namespace kavix
