#pragma once

#include "hid/HidTypes.h"

#include <QString>
#include <optional>

struct udev_device;

namespace kavix {

// What the program knows of one hidraw node before it opens it for transfers.
struct THidrawNodeInfo {
    QString sysPath; // the node's sysfs path, its identity while it is plugged in
    QString devNode; // "/dev/hidrawN"
    THidAttributes attributes;
    THidReportDescriptor descriptor; // every top-level collection of the interface
    QString productName;
    int busNumber = 0;         // USB bus number; 0 for a device that is not on USB
    int usbAddress = 0;        // the USB device's number on its bus; 0 when not on USB
    QString devicePath;        // "<bus>-<port path>", such as "1-4.2"; empty when not on USB
    bool accessDenied = false; // the node exists but this user may not open it
};

// Gathers a node's identity: the report descriptor from sysfs, vendor and product from the node
// (HIDIOCGRAWINFO) or else from the HID device's uevent, and version, bus number and port path
// from the USB device above it. Whether the user may open the node is tried with the access a
// check-out needs. Nothing when the descriptor is missing or malformed.
std::optional<THidrawNodeInfo> ProbeHidrawNode(udev_device* node);

} // namespace kavix
