#include "hid/hidraw/HidrawProbe.h"

#include "hid/HidDescriptor.h"

#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>
#include <vector>

namespace kavix {

namespace {

// One byte more than the parser accepts, so that an oversized descriptor is seen as such.
constexpr size_t kDescriptorReadLimit = 4096 + 1;

QString Text(const char* value) {
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

// A name as the kernel has it: a space at its end is part of it.
QString RawText(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

// The name of the USB device's pointer as the kernel gave it to the input device, which is what
// libinput reports; empty when the device has no pointer or udev has not tagged it yet.
QString PointerInputName(udev_device* usb) {
    udev_enumerate* found = udev_enumerate_new(udev_device_get_udev(usb));
    if (found == nullptr) {
        return {};
    }
    udev_enumerate_add_match_parent(found, usb);
    udev_enumerate_add_match_subsystem(found, "input");
    udev_enumerate_add_match_property(found, "ID_INPUT_MOUSE", "1");
    QString name;
    if (udev_enumerate_scan_devices(found) >= 0) {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(found)) {
            udev_device* input = udev_device_new_from_syspath(udev_device_get_udev(usb),
                                                              udev_list_entry_get_name(entry));
            if (input != nullptr) {
                // Only the input device itself has a name; its event and mouse nodes have none.
                name = RawText(udev_device_get_sysattr_value(input, "name"));
                udev_device_unref(input);
            }
            if (!name.isEmpty()) {
                break;
            }
        }
    }
    udev_enumerate_unref(found);
    return name;
}

std::vector<uint8_t> ReadFileBounded(const QByteArray& path, size_t limit) {
    std::vector<uint8_t> bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    bytes.resize(limit);
    size_t filled = 0;
    while (filled < limit) {
        const ssize_t n = ::read(fd, bytes.data() + filled, limit - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

// The descriptor sits beside the HID device that owns the node; the libudev paths carry the
// sysfs root, so a test bed's tree is read the same way.
std::vector<uint8_t> ReadReportDescriptor(udev_device* node, udev_device* hid) {
    QByteArray path = hid ? QByteArray(udev_device_get_syspath(hid))
                          : QByteArray(udev_device_get_syspath(node)) + "/device";
    path += "/report_descriptor";
    return ReadFileBounded(path, kDescriptorReadLimit);
}

// Vendor and product in hexadecimal, each at most 16 bits.
bool SetIds(const QString& vendorText, const QString& productText, THidAttributes& attributes) {
    bool vendorOk = false;
    bool productOk = false;
    const uint vendor = vendorText.toUInt(&vendorOk, 16);
    const uint product = productText.toUInt(&productOk, 16);
    if (!vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF) {
        return false;
    }
    attributes.vendorId = static_cast<uint16_t>(vendor);
    attributes.productId = static_cast<uint16_t>(product);
    return true;
}

// HID_ID is "<bus>:<vendor>:<product>" in hexadecimal, such as "0003:0000046D:0000C52B".
bool IdsFromUevent(udev_device* hid, THidAttributes& attributes) {
    if (hid == nullptr) {
        return false;
    }
    const QStringList parts = Text(udev_device_get_property_value(hid, "HID_ID")).split(':');
    return parts.size() == 3 && SetIds(parts[1], parts[2], attributes);
}

// idVendor and idProduct of the USB device, four hexadecimal digits each.
bool IdsFromUsbDevice(udev_device* usb, THidAttributes& attributes) {
    return usb != nullptr &&
           SetIds(Text(udev_device_get_sysattr_value(usb, "idVendor")),
                  Text(udev_device_get_sysattr_value(usb, "idProduct")), attributes);
}

// Asked of the file's permissions (its mode and access lists, for this process's user), so
// that the device is not woken and the node not opened before a class wants it. A node that is
// missing is no matter of rights: the check-out tells.
bool IsAccessDenied(const char* devNode) {
    return ::access(devNode, R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

void ReadUsbDevice(udev_device* usb, THidrawNodeInfo& info) {
    if (usb == nullptr) {
        return;
    }
    bool ok = false;
    const uint version = Text(udev_device_get_sysattr_value(usb, "bcdDevice")).toUInt(&ok, 16);
    if (ok && version <= 0xFFFF) {
        info.attributes.versionNumber = static_cast<uint16_t>(version);
    }
    const int bus = Text(udev_device_get_sysattr_value(usb, "busnum")).toInt(&ok, 10);
    if (ok && bus > 0) {
        info.busNumber = bus;
    }
    const int address = Text(udev_device_get_sysattr_value(usb, "devnum")).toInt(&ok, 10);
    if (ok && address > 0 && address < 128) {
        info.usbAddress = address;
    }
    const QString portPath = Text(udev_device_get_sysattr_value(usb, "devpath"));
    if (info.busNumber > 0 && !portPath.isEmpty()) {
        info.devicePath = QStringLiteral("%1-%2").arg(info.busNumber).arg(portPath);
    } else {
        info.devicePath = Text(udev_device_get_sysname(usb));
    }
}

} // namespace

THidrawProbe ProbeHidrawNode(udev_device* node, const THidIdFilter& accept) {
    THidrawProbe probe;
    if (node == nullptr || udev_device_get_devnode(node) == nullptr) {
        return probe;
    }
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(node, "hid", nullptr);
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device");

    THidrawNodeInfo& info = probe.info;
    if (!IdsFromUevent(hid, info.attributes) && !IdsFromUsbDevice(usb, info.attributes)) {
        return probe;
    }
    if (accept && !accept(info.attributes.vendorId, info.attributes.productId)) {
        return probe;
    }

    const std::vector<uint8_t> descriptor = ReadReportDescriptor(node, hid);
    auto parsed = ParseReportDescriptor(descriptor.data(), descriptor.size());
    if (!parsed || parsed->collections.empty()) {
        probe.outcome = THidrawProbe::TOutcome::BadDescriptor;
        return probe;
    }
    info.sysPath = Text(udev_device_get_syspath(node));
    info.devNode = Text(udev_device_get_devnode(node));
    info.descriptor = std::move(*parsed);
    info.accessDenied = IsAccessDenied(udev_device_get_devnode(node));
    ReadUsbDevice(usb, info);

    // The USB product string is what the device calls itself; the kernel's name puts the
    // manufacturer in front of it, so it only stands in when there is no USB device.
    info.productName = usb ? Text(udev_device_get_sysattr_value(usb, "product")) : QString();
    if (info.productName.isEmpty() && hid) {
        info.productName = Text(udev_device_get_property_value(hid, "HID_NAME"));
    }
    // The pointer's own input device names it best; before udev has tagged it the kernel's name
    // for the HID device is the same, unless the pointer's interface has several applications
    // (the kernel then adds " Mouse").
    info.inputName = usb ? PointerInputName(usb) : QString();
    if (info.inputName.isEmpty() && hid) {
        info.inputName = RawText(udev_device_get_property_value(hid, "HID_NAME"));
    }
    if (info.inputName.isEmpty() && usb) {
        // The name the kernel builds from the same strings.
        QStringList parts{Text(udev_device_get_sysattr_value(usb, "manufacturer")),
                          info.productName};
        parts.removeAll(QString());
        info.inputName = parts.join(QLatin1Char(' '));
    }
    probe.outcome = THidrawProbe::TOutcome::Usable;
    return probe;
}

} // namespace kavix
