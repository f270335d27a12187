#pragma once

#include "hid/HidTypes.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavix {

// The host's view of a virtual device: how it answers. Implemented by the emulated backend.
class TVirtualPort {
public:
    virtual ~TVirtualPort() = default;
    // Queues one input report (report id first for numbered reports). It reaches the host
    // through the event loop after the backend's latency, never inside the call that caused it.
    virtual void SendInputReport(std::vector<uint8_t> report) = 0;
    // The device leaves the bus and enumerates again with its identity of then (a restart, a
    // switch into another interface); queued, never inside the call that caused it.
    virtual void Replug() = 0;
};

// The device side of an emulated HID device: its identity and what it does with the reports
// the host sends. Models of real devices derive from it.
class TVirtualDevice {
public:
    virtual ~TVirtualDevice() = default;

    virtual std::vector<uint8_t> ReportDescriptor() const = 0;
    virtual THidAttributes Attributes() const = 0;
    virtual QString ProductName() const = 0;
    // Name used in paths and traces, for example "PV21HK5".
    virtual QString Name() const = 0;

    // One output report as written by the host, report id first.
    virtual void OnOutputReport(const uint8_t* report, size_t size) = 0;
    // One feature report, report id first; false refuses it.
    virtual bool OnFeatureReport(const uint8_t* report, size_t size) = 0;

    // One of the USB device's indexed strings; false: the device has none there.
    virtual bool ReadString(uint8_t /*index*/, QString& /*text*/) { return false; }
    // Whether the device shows up on the bus at all (a keyboard whose firmware is broken
    // leaves only its bootloader); a device that does not stays parked until one that does
    // re-enumerates.
    virtual bool Enumerates() const { return true; }

    // The device model itself, when this one only wraps it (a device sharing its firmware with
    // a bootloader interface); tests reach the model's hooks through it.
    virtual TVirtualDevice* Unwrapped() { return this; }

    // Where the device keeps its memory between runs; empty: nothing is kept.
    virtual void SetStorageFolder(const QString& folder) { storageFolder = folder; }

    virtual void AttachPort(TVirtualPort* p) { port = p; }

    // Leaves the bus and enumerates again.
    void RequestReplug() {
        if (port != nullptr) {
            port->Replug();
        }
    }

protected:
    void Reply(std::vector<uint8_t> report) {
        if (port != nullptr) {
            port->SendInputReport(std::move(report));
        }
    }

    QString storageFolder;

private:
    TVirtualPort* port = nullptr;
};

} // namespace kavix
