/*
 * Presents one collection of a hidraw node as a device: its identity is copied from the probe
 * result, while opening, closing and transfers go to the node it shares with its sibling
 * collections.
 */
#include "hid/hidraw/HidrawDevice.h"

#include "hid/hidraw/HidrawNode.h"
#include "hid/hidraw/UsbStrings.h"

#include <cerrno>

namespace kavix {

THidrawDevice::THidrawDevice(const THidrawNodeInfo& info, size_t collection,
                             std::shared_ptr<THidrawNode> node)
    : node(std::move(node)) {
    attributes = info.attributes;
    descriptor = info.descriptor.collections.at(collection);
    productName = info.productName;
    inputName = info.inputName;
    pnpBusNumber = info.busNumber;
    pnpDevicePath = info.devicePath;
    path = info.devNode;
    accessDenied = info.accessDenied;
    usbAddress = info.usbAddress;
}

bool THidrawDevice::ReadIndexedString(uint8_t index, QString& text) {
    return pluggedIn && ReadUsbString(pnpBusNumber, usbAddress, index, text);
}

THidrawDevice::~THidrawDevice() {
    Close();
}

bool THidrawDevice::Open() {
    // A second Acquire would count this device twice, and its one Release would then leave the
    // node open.
    if (open) {
        return true;
    }
    open = node->Acquire();
    if (open) {
        accessDenied = false;
    } else if (errno == EACCES || errno == EPERM) {
        // Other errors, such as ENODEV, say nothing about access and leave the flag as it was.
        accessDenied = true;
    }
    return open;
}

void THidrawDevice::Close() {
    if (open) {
        // With the flag cleared, the destructor's Close cannot release a sibling's use.
        open = false;
        node->Release();
    }
}

bool THidrawDevice::WriteFile(const uint8_t* buffer, size_t toWrite, size_t& written) {
    written = 0;
    return open && node->Write(this, buffer, toWrite, written);
}

bool THidrawDevice::SetFeature(const uint8_t* buffer, size_t size) {
    return open && node->SetFeature(this, buffer, size);
}

} // namespace kavix
