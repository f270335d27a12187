#pragma once

#include "hid/HidTypes.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavix {

// One HID device as the controller hands it out: one top-level collection of a device's
// interface, with that collection's usage, report lengths and report ids. It stays a valid object
// after it is unplugged, for as long as a device class holds it checked out; IsPluggedIn then
// answers false and every transfer fails.
class THidDevice {
public:
    virtual ~THidDevice() = default;

    const THidAttributes& Attributes() const { return attributes; }
    const THidCaps& GetCaps() const { return descriptor.caps; }
    const THidDescriptorInfo& Descriptor() const { return descriptor; }
    const std::vector<THidValueCap>& ValueCaps(THidReportType type) const {
        return descriptor.valueCaps[static_cast<int>(type)];
    }
    const QString& GetProductName() const { return productName; }
    // The name the kernel gives the device's input devices (the manufacturer and product), by
    // which desktops keep a pointer's own settings.
    const QString& GetInputName() const { return inputName; }
    // The USB bus number and the device path on that bus ("1-4.2"): a device's bootloader twin
    // sits on the same bus.
    int PnpBusNumber() const { return pnpBusNumber; }
    const QString& PnpDevicePath() const { return pnpDevicePath; }
    // A stable identifier for messages and traces (a hidraw node, or "emulated:NAME").
    const QString& Path() const { return path; }

    bool IsPluggedIn() const { return pluggedIn; }
    bool IsCheckedOut() const { return checkedOut; }
    // The device is there but this user may not open it (no udev rule grants access, or the
    // rule names other ids): a check-out fails until that is mended.
    bool IsAccessDenied() const { return accessDenied; }

    // Sends one output report; buffer[0] is the report id. True only when the whole report
    // was written.
    virtual bool WriteFile(const uint8_t* buffer, size_t toWrite, size_t& written) = 0;
    // Sends one feature report; buffer[0] is the report id.
    virtual bool SetFeature(const uint8_t* buffer, size_t size) = 0;
    // Reads one of the USB device's indexed string descriptors (the device itself, not a HID
    // report). False when the device has no such string or cannot be asked.
    virtual bool ReadIndexedString(uint8_t /*index*/, QString& /*text*/) { return false; }

    // Name shown in the transfer trace: the model code of the class holding the device.
    const QString& TraceName() const { return traceName; }
    void SetTraceName(const QString& name) { traceName = name; }

protected:
    friend class THidController;
    // Opens the device for transfers when a class checks it out, and closes it at check-in.
    virtual bool Open() { return true; }
    virtual void Close() {}

    THidAttributes attributes;
    THidDescriptorInfo descriptor;
    QString productName;
    QString inputName;
    int pnpBusNumber = 0;
    QString pnpDevicePath;
    QString path;
    QString traceName;
    bool pluggedIn = true;
    bool checkedOut = false;
    bool accessDenied = false;
};

} // namespace kavix
