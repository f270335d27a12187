#pragma once

#include <QString>
#include <cstdint>

namespace kavix {

// Reads a string descriptor of the USB device at the bus and address, in US English, through
// libusb: the device is opened for the request alone, no interface is claimed. hidraw has no
// request for indexed strings. False when the device is not found, cannot be opened (see the udev
// rule) or has no string at the index.
bool ReadUsbString(int busNumber, int address, uint8_t index, QString& text);

} // namespace kavix
