#include "hid/hidraw/HidrawBackend.h"

#include "hid/hidraw/HidrawDevice.h"
#include "hid/hidraw/HidrawProbe.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <cstring>

namespace kavix {

namespace {

constexpr const char* kSubsystem = "hidraw";
// Events taken per wake-up before the event loop gets its turn again.
constexpr int kMaxEventsPerWake = 64;

} // namespace

THidrawBackend::THidrawBackend() = default;

THidrawBackend::~THidrawBackend() {
    monitorNotifier.reset();
    // The controller may hold the devices a little longer; they must not call back into us.
    for (auto& [sysPath, device] : devices) {
        device->Detach();
    }
}

void THidrawBackend::Start(THidBackendSink* newSink) {
    sink = newSink;
    udevContext.reset(udev_new());
    if (!udevContext) {
        qWarning("libudev is not available; no HID devices can be found");
        return;
    }
    // The monitor listens before the first scan, so that nothing plugged in between is missed;
    // an event for a node the scan already found is ignored.
    monitor.reset(udev_monitor_new_from_netlink(udevContext.get(), "udev"));
    if (monitor &&
        udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kSubsystem, nullptr) == 0 &&
        udev_monitor_enable_receiving(monitor.get()) == 0) {
        monitorNotifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor.get()),
                                                            QSocketNotifier::Read);
        QObject::connect(monitorNotifier.get(), &QSocketNotifier::activated, monitorNotifier.get(),
                         [this] { ReceiveEvents(); });
    } else {
        qWarning("Cannot watch for HID devices being plugged in; rescans still find them");
        monitor.reset();
    }
    Rescan();
}

void THidrawBackend::Rescan() {
    if (!udevContext || sink == nullptr) {
        return;
    }
    TUdevEnumeratePtr enumerate(udev_enumerate_new(udevContext.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), kSubsystem) < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return;
    }
    std::set<QString> present;
    udev_list_entry* entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        present.insert(QString::fromUtf8(udev_list_entry_get_name(entry)));
    }

    std::vector<QString> gone;
    for (const auto& [sysPath, device] : devices) {
        if (present.count(sysPath) == 0) {
            gone.push_back(sysPath);
        }
    }
    for (const QString& sysPath : gone) {
        Remove(sysPath);
    }
    std::erase_if(rejected, [&](const QString& sysPath) { return present.count(sysPath) == 0; });

    for (const QString& sysPath : present) {
        if (devices.count(sysPath) != 0 || rejected.count(sysPath) != 0) {
            continue;
        }
        TUdevDevicePtr node(
            udev_device_new_from_syspath(udevContext.get(), sysPath.toUtf8().constData()));
        if (node) {
            Add(node.get());
        }
    }
}

void THidrawBackend::ReceiveEvents() {
    for (int i = 0; i < kMaxEventsPerWake; ++i) {
        TUdevDevicePtr node(udev_monitor_receive_device(monitor.get()));
        if (!node) {
            return;
        }
        const char* action = udev_device_get_action(node.get());
        const QString sysPath = QString::fromUtf8(udev_device_get_syspath(node.get()));
        if (action == nullptr) {
            continue;
        }
        if (std::strcmp(action, "add") == 0) {
            // A new arrival on a path that failed before deserves a fresh look.
            rejected.erase(sysPath);
            if (devices.count(sysPath) == 0) {
                Add(node.get());
            }
        } else if (std::strcmp(action, "remove") == 0) {
            rejected.erase(sysPath);
            Remove(sysPath);
        }
    }
}

void THidrawBackend::Add(udev_device* node) {
    auto info = ProbeHidrawNode(node);
    if (!info) {
        const char* sysPath = udev_device_get_syspath(node);
        qWarning("Ignoring HID device %s: its report descriptor is missing or malformed",
                 sysPath ? sysPath : "?");
        if (sysPath) {
            rejected.insert(QString::fromUtf8(sysPath));
        }
        return;
    }
    auto device = std::make_shared<THidrawDevice>(
        *info, sink, [this](THidrawDevice* gone) { Remove(gone->SysPath()); });
    devices[info->sysPath] = device;
    sink->DeviceArrived(device);
}

void THidrawBackend::Remove(const QString& sysPath) {
    auto it = devices.find(sysPath);
    if (it == devices.end()) {
        return;
    }
    std::shared_ptr<THidrawDevice> device = it->second;
    devices.erase(it);
    device->Detach();
    sink->DeviceRemoved(device.get());
}

} // namespace kavix
