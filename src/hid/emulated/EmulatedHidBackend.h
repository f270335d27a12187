#pragma once

#include "hid/HidBackend.h"
#include "hid/HidDevice.h"
#include "hid/emulated/VirtualDevice.h"

#include <QObject>
#include <memory>
#include <vector>

namespace kavix {

class TEmulatedHidBackend;

// Faults the emulated backend can inject into the next transfer of a device.
enum class TEmulatedFault {
    None,
    DropReply,            // the next input report is lost
    WrongCommandCode,     // the next input report carries a different command code
    UnplugDuringTransfer, // the device leaves right after the next output report
    CorruptReply,         // the next input report's last byte is changed
};

// The host-side object of an emulated device.
class TEmulatedHidDevice : public THidDevice, private TVirtualPort {
public:
    TEmulatedHidDevice(TEmulatedHidBackend* backend, std::unique_ptr<TVirtualDevice> model,
                       int serial);
    ~TEmulatedHidDevice() override;

    bool WriteFile(const uint8_t* buffer, size_t toWrite, size_t& written) override;
    bool SetFeature(const uint8_t* buffer, size_t size) override;
    bool ReadIndexedString(uint8_t index, QString& text) override;

    // Null once the device has re-enumerated as a new object.
    TVirtualDevice* Model() const { return model.get(); }
    bool IsValid() const { return valid; }
    // The fault strikes after `skip` transfers of its direction have passed untouched.
    void SetFault(TEmulatedFault f, int skip = 0) {
        fault = f;
        faultSkip = skip;
    }
    // The device is there but cannot be opened, as a node without the udev rule's access.
    void DenyAccess(bool deny) { accessDenied = deny; }

protected:
    bool Open() override { return !accessDenied; }

private:
    friend class TEmulatedHidBackend;
    void SendInputReport(std::vector<uint8_t> report) override;
    void Replug() override;
    // True when a fault of this direction is due now.
    bool FaultDue(bool output);

    TEmulatedHidBackend* backend;
    std::unique_ptr<TVirtualDevice> model;
    bool valid = false;
    TEmulatedFault fault = TEmulatedFault::None;
    int faultSkip = 0;
};

// Virtual HID devices inside the process. Plugging and unplugging are calls; replies come back
// through the event loop after a settable latency (0 in unit tests, 1 ms like a full-speed USB
// device in benchmarks).
class TEmulatedHidBackend : public QObject, public THidBackend {
    Q_OBJECT
public:
    explicit TEmulatedHidBackend(QObject* parent = nullptr);
    ~TEmulatedHidBackend() override;

    void Start(THidBackendSink* sink) override;
    void Rescan() override {}

    // Plugs a device; it is announced to the controller once the backend has started. A device
    // whose descriptor does not parse is not plugged and the call answers null.
    TEmulatedHidDevice* Plug(std::unique_ptr<TVirtualDevice> model);
    void Unplug(TEmulatedHidDevice* device);
    // The device leaves and its model enumerates again as a new device, when it does; then
    // every parked model that enumerates now comes back too.
    void Replug(TEmulatedHidDevice* device);
    std::vector<TEmulatedHidDevice*> Devices() const;
    TEmulatedHidDevice* Find(const QString& name) const;

    void SetLatency(uint32_t milliseconds) { latencyMs = milliseconds; }
    uint32_t Latency() const { return latencyMs; }
    void SetStorageFolder(const QString& folder) { storageFolder = folder; }

private:
    friend class TEmulatedHidDevice;
    void Deliver(const std::shared_ptr<TEmulatedHidDevice>& device, std::vector<uint8_t> report);
    void Trace(THidDevice* device, char direction, const uint8_t* report, size_t size);
    std::shared_ptr<TEmulatedHidDevice> Shared(TEmulatedHidDevice* device) const;
    TEmulatedHidDevice* Attach(std::unique_ptr<TVirtualDevice> model);

    THidBackendSink* sink = nullptr;
    std::vector<std::shared_ptr<TEmulatedHidDevice>> devices;
    std::vector<std::unique_ptr<TVirtualDevice>> parked;
    uint32_t latencyMs = 0;
    int nextSerial = 1;
    QString storageFolder;
};

} // namespace kavix
