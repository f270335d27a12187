#include "hid/hidraw/HidrawBackend.h"

#include "hid/hidraw/HidrawDevice.h"
#include "hid/hidraw/HidrawNode.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>
#include <cstring>
#include <unistd.h>

namespace kavix {

namespace {

constexpr const char* kSubsystem = "hidraw";
// Events taken per wake-up before the event loop gets its turn again.
constexpr int kMaxEventsPerWake = 64;
Q_LOGGING_CATEGORY(lcHidraw, "kavix.hid", QtWarningMsg)

// Present while udevd runs. Without it libudev still makes a monitor, but one that never
// hears anything.
constexpr const char* kUdevControl = "/run/udev/control";

} // namespace

THidrawBackend::THidrawBackend() = default;

THidrawBackend::THidrawBackend(const TOptions& options) : options(options) {}

THidrawBackend::~THidrawBackend() {
    // The event sources stop before the nodes are detached, and the notifier must not outlast the
    // monitor whose descriptor it watches.
    monitorNotifier.reset();
    rescanTimer.reset();
    // The controller may hold the devices a little longer; they must not call back into us.
    for (auto& [sysPath, entry] : nodes) {
        entry.node->Detach();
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
    if (!StartMonitor()) {
        StartPolling();
    }
    Rescan();
}

bool THidrawBackend::StartMonitor() {
    if (options.watch == TWatch::Rescan ||
        (options.watch == TWatch::Auto && ::access(kUdevControl, F_OK) != 0)) {
        return false;
    }
    // The "udev" group delivers events after udevd has applied its rules, so the node's
    // permissions are in place when Add() probes it.
    monitor.reset(udev_monitor_new_from_netlink(udevContext.get(), "udev"));
    if (!monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kSubsystem, nullptr) != 0 ||
        udev_monitor_enable_receiving(monitor.get()) != 0) {
        monitor.reset();
        return false;
    }
    monitorNotifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor.get()),
                                                        QSocketNotifier::Read);
    QObject::connect(monitorNotifier.get(), &QSocketNotifier::activated, monitorNotifier.get(),
                     [this] { ReceiveEvents(); });
    return true;
}

void THidrawBackend::StartPolling() {
    if (options.watch != TWatch::Rescan) {
        // Normal in a container, so only for whoever asks (QT_LOGGING_RULES="kavix.hid.info=true").
        qCInfo(lcHidraw, "udev does not run here: looking for HID devices every %d ms instead",
               options.rescanIntervalMs);
    }
    rescanTimer = std::make_unique<QTimer>();
    rescanTimer->setInterval(options.rescanIntervalMs);
    QObject::connect(rescanTimer.get(), &QTimer::timeout, rescanTimer.get(), [this] { Rescan(); });
    rescanTimer->start();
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
    for (const auto& [sysPath, entry] : nodes) {
        if (present.count(sysPath) == 0) {
            gone.push_back(sysPath);
        }
    }
    for (const QString& sysPath : gone) {
        Remove(sysPath);
    }
    std::erase_if(rejected, [&](const QString& sysPath) { return present.count(sysPath) == 0; });

    for (const QString& sysPath : present) {
        const auto known = nodes.find(sysPath);
        // Without a change event, a node this user may not open is the one whose rights may
        // have come meanwhile.
        const bool recheck = known != nodes.end() && known->second.accessDenied;
        if ((known != nodes.end() && !recheck) || rejected.count(sysPath) != 0) {
            continue;
        }
        TUdevDevicePtr node(
            udev_device_new_from_syspath(udevContext.get(), sysPath.toUtf8().constData()));
        if (node && recheck) {
            Recheck(node.get());
        } else if (node) {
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
            if (nodes.count(sysPath) == 0) {
                Add(node.get());
            }
        } else if (std::strcmp(action, "remove") == 0) {
            rejected.erase(sysPath);
            Remove(sysPath);
        } else if (std::strcmp(action, "change") == 0) {
            // Access rules applied after the node appeared (log-in, "udevadm trigger", a user
            // switch) come as a change.
            rejected.erase(sysPath);
            Recheck(node.get());
        }
    }
}

void THidrawBackend::Add(udev_device* udevNode) {
    const THidrawProbe probe = ProbeHidrawNode(udevNode, options.accept);
    if (probe.outcome == THidrawProbe::TOutcome::Usable) {
        Install(probe.info);
        return;
    }
    const char* sysPath = udev_device_get_syspath(udevNode);
    if (probe.outcome == THidrawProbe::TOutcome::BadDescriptor) {
        qWarning("Ignoring HID device %s: its report descriptor is missing, malformed or empty",
                 sysPath ? sysPath : "?");
    }
    if (sysPath) {
        rejected.insert(QString::fromUtf8(sysPath));
    }
}

void THidrawBackend::Recheck(udev_device* udevNode) {
    const QString sysPath = QString::fromUtf8(udev_device_get_syspath(udevNode));
    const auto known = nodes.find(sysPath);
    if (known == nodes.end()) {
        Add(udevNode);
        return;
    }
    const THidrawProbe probe = ProbeHidrawNode(udevNode, options.accept);
    if (probe.outcome == THidrawProbe::TOutcome::Usable &&
        probe.info.accessDenied == known->second.accessDenied) {
        return;
    }
    // A class holding the node lets go of it (it cannot be used now), and a class waiting for
    // it binds the new one.
    Remove(sysPath);
    if (probe.outcome == THidrawProbe::TOutcome::Usable) {
        Install(probe.info);
    } else {
        rejected.insert(sysPath);
    }
}

void THidrawBackend::Install(const THidrawNodeInfo& info) {
    TNode entry;
    entry.node = std::make_shared<THidrawNode>(
        info.devNode.toLocal8Bit(), info.descriptor, sink,
        [this, sysPath = info.sysPath](THidrawNode*) { Remove(sysPath); });
    for (size_t c = 0; c < info.descriptor.collections.size(); ++c) {
        entry.devices.push_back(std::make_shared<THidrawDevice>(info, c, entry.node));
    }
    entry.accessDenied = info.accessDenied;
    entry.node->SetCollections(entry.devices);
    const TNode& added = nodes[info.sysPath] = std::move(entry);
    for (const auto& device : added.devices) {
        sink->DeviceArrived(device);
    }
}

// The node's handler and a udev event or rescan can both report the same departure; the second
// finds no entry and does nothing.
void THidrawBackend::Remove(const QString& sysPath) {
    auto it = nodes.find(sysPath);
    if (it == nodes.end()) {
        return;
    }
    // Taken out of the map before any callback, while `entry` keeps the node alive even if its own
    // handler made this call. Detaching comes before DeviceRemoved(), so transfers already fail
    // when the sink hears.
    TNode entry = std::move(it->second);
    nodes.erase(it);
    entry.node->Detach();
    for (const auto& device : entry.devices) {
        sink->DeviceRemoved(device.get());
    }
}

} // namespace kavix
