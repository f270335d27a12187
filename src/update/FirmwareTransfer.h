#pragma once

#include "update/FirmwareImage.h"

#include <cstdint>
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
    // Progress may be null.
    bool FlashThroughBootloader(TClassDevice& device, const TFirmwareImage& image,
                                TTransferProgress* progress);
    bool FlashThroughIsp(TClassDevice& device, const TFirmwareImage& image,
                         TTransferProgress* progress);

    void OnDeviceChange();
    void OnReport(THidDevice* device, uint8_t reportId, const uint8_t* data, uint16_t size);

    bool MatchBootloader(THidDevice* candidate) const;
    static bool MatchIspInterface(THidDevice* candidate);

    // The class whose device a transfer is writing, or null.
    TClassDevice* UpdatingDevice() const;
    // The last status text shown, or 0.
    int LastStatus() const;
    // The filler count the last bootloader calibration chose, and the packets sent so far.
    int FillerCount() const;
    int PacketsSent() const;

    // Bounds of the waits, in milliseconds.
    uint32_t replyTimeoutMs = 3000;
    uint32_t ispAppearMs = 10000;
    uint32_t restartWaitMs = 30000;

private:
    struct TState;
    std::unique_ptr<TState> s;
};

} // namespace kavix
