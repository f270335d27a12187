#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kavix {

class THidDevice;

// What a backend reports to the controller. All calls happen on the UI thread.
class THidBackendSink {
public:
    virtual ~THidBackendSink() = default;
    virtual void DeviceArrived(std::shared_ptr<THidDevice> device) = 0;
    virtual void DeviceRemoved(THidDevice* device) = 0;
    // A whole input report as it came from the device: report id first when the device uses
    // numbered reports, otherwise the data alone.
    virtual void InputReport(THidDevice* device, const uint8_t* report, size_t size) = 0;
    // An output or feature transfer, for the trace.
    virtual void Transfer(THidDevice* device, char direction, const uint8_t* report,
                          size_t size) = 0;
};

// A source of HID devices: the kernel's hidraw nodes, or the emulated devices.
class THidBackend {
public:
    virtual ~THidBackend() = default;
    // Starts watching; the backend reports the devices present now and every later change.
    virtual void Start(THidBackendSink* sink) = 0;
    // Looks again for devices that came or went without an event.
    virtual void Rescan() = 0;
};

} // namespace kavix
