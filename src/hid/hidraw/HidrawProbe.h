#pragma once

#include "hid/HidTypes.h"

#include <QString>
#include <functional>

struct udev_device;

namespace kavix {

// Which devices the program works with, by vendor and product. A hidraw node whose ids it
// refuses is left alone: never opened, its descriptor never read. Empty: every device.
using THidIdFilter = std::function<bool(uint16_t vendorId, uint16_t productId)>;

// What the program knows of one hidraw node before it opens it for transfers.
struct THidrawNodeInfo {
    QString sysPath; // the node's sysfs path, its identity while it is plugged in
    QString devNode; // "/dev/hidrawN"
    THidAttributes attributes;
    THidReportDescriptor descriptor; // the top-level collections of the interface that are usable
    QString productName;
    // The name the kernel gave the device's pointer, the one a desktop knows it by: that of the
    // USB device's input device tagged as a mouse, else the HID device's name (the USB
    // manufacturer and product strings joined by a space).
    QString inputName;
    int busNumber = 0;         // USB bus number; 0 for a device that is not on USB
    int usbAddress = 0;        // the USB device's number on its bus; 0 when not on USB
    QString devicePath;        // "<bus>-<port path>", such as "1-4.2"; empty when not on USB
    bool accessDenied = false; // the node exists but this user may not open it
};

struct THidrawProbe {
    enum class TOutcome {
        Usable,        // info holds the node
        NotOurs,       // the filter refused its ids, or udev names none
        BadDescriptor, // ours, but its report descriptor is missing, malformed or empty
    };
    TOutcome outcome = TOutcome::NotOurs;
    THidrawNodeInfo info;
};

// Gathers a node's identity from udev alone: vendor and product from the HID device's HID_ID
// (else the USB device's ids), and only for ids the filter accepts the report descriptor from
// sysfs, the name, and version, bus number and port path from the USB device above it. The node
// itself is never opened: whether this user may open it is asked of the file's permissions.
THidrawProbe ProbeHidrawNode(udev_device* node, const THidIdFilter& accept);

} // namespace kavix
