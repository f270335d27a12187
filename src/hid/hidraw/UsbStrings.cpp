/*
 * Finds one USB device by bus number and address, asks it for a string descriptor and decodes the
 * reply into a QString. The libusb context, device list and handle live for one call, so nothing
 * is shared between calls.
 */
#include "hid/hidraw/UsbStrings.h"

#include <algorithm>
#include <libusb.h>

namespace kavix {
namespace {

constexpr uint16_t LANGUAGE_US_ENGLISH = 0x0409;
constexpr int DESCRIPTOR_MAX = 255;
constexpr uint8_t STRING_DESCRIPTOR_TYPE = 3;

} // namespace

bool ReadUsbString(int busNumber, int address, uint8_t index, QString& text) {
    // Index 0 holds the list of supported languages, not a text.
    if (busNumber <= 0 || address <= 0 || index == 0) {
        return false;
    }
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) {
        return false;
    }
    bool ok = false;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    // A negative count, libusb's error result, skips the loop and leaves ok false.
    for (ssize_t i = 0; i < count && !ok; ++i) {
        libusb_device* device = list[i];
        if (libusb_get_bus_number(device) != busNumber ||
            libusb_get_device_address(device) != address) {
            continue;
        }
        libusb_device_handle* handle = nullptr;
        if (libusb_open(device, &handle) != 0) {
            break;
        }
        unsigned char buffer[DESCRIPTOR_MAX] = {};
        const int n = libusb_get_string_descriptor(handle, index, LANGUAGE_US_ENGLISH, buffer,
                                                   sizeof(buffer));
        // bLength, bDescriptorType, then UTF-16LE characters.
        if (n >= 2 && buffer[1] == STRING_DESCRIPTOR_TYPE) {
            // The smaller of bytes received and bLength bounds the text: n = 10 with bLength = 8
            // reads bytes 2 to 7, three characters.
            const int length = std::min<int>(n, buffer[0]);
            text.clear();
            for (int at = 2; at + 1 < length; at += 2) {
                text += QChar(static_cast<char16_t>(buffer[at] | buffer[at + 1] << 8));
            }
            ok = true;
        }
        libusb_close(handle);
        break;
    }
    if (list != nullptr) {
        libusb_free_device_list(list, 1);
    }
    libusb_exit(context);
    return ok;
}

} // namespace kavix
