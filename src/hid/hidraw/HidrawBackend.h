#pragma once

#include "hid/HidBackend.h"
#include "hid/hidraw/HidrawProbe.h"
#include "hid/hidraw/Udev.h"

#include <QString>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace kavix {

class THidrawDevice;
class THidrawNode;

// The kernel's HID devices: every top-level collection of every hidraw node that udev knows
// and whose ids the filter accepts, with hotplug from a udev monitor. Where there is no udev to
// tell (a container or a minimal system without udevd) the nodes are rescanned every two
// seconds instead. A node's access rules may change while it stays (log-in, a rule reload, a
// user switch): udev's change event, or the rescan for a node this user may not open, looks
// again, and a node that became usable or unusable leaves and comes back as it is now. sysfs and
// /dev are reached only through the paths libudev reports, so a test bed that fakes them is
// followed as well.
class THidrawBackend final : public THidBackend {
public:
    // How plugging is noticed.
    enum class TWatch {
        Auto,    // udev's monitor where udevd runs, otherwise rescans on a timer
        Monitor, // udev's monitor whenever one can be made (a test bed sends its own events)
        Rescan,  // rescans on a timer only
    };
    struct TOptions {
        TWatch watch = TWatch::Auto;
        int rescanIntervalMs = 2000;
        THidIdFilter accept; // the devices to look at; empty: every device
    };

    THidrawBackend();
    explicit THidrawBackend(const TOptions& options);
    ~THidrawBackend() override;

    void Start(THidBackendSink* sink) override;
    void Rescan() override;

private:
    struct TNode {
        std::shared_ptr<THidrawNode> node;
        std::vector<std::shared_ptr<THidrawDevice>> devices; // one per top-level collection
        bool accessDenied = false;                           // as the last probe found it
    };

    bool StartMonitor();
    void StartPolling();
    void ReceiveEvents();
    void Add(udev_device* node);
    // Probes a node again: one whose access changed leaves and comes back as it is now.
    void Recheck(udev_device* node);
    void Install(const THidrawNodeInfo& info);
    void Remove(const QString& sysPath);

    TOptions options;
    THidBackendSink* sink = nullptr;
    TUdevPtr udevContext;
    TUdevMonitorPtr monitor;
    std::unique_ptr<QSocketNotifier> monitorNotifier;
    std::unique_ptr<QTimer> rescanTimer;
    std::map<QString, TNode> nodes; // by sysfs path
    std::set<QString> rejected;     // nodes not ours or without a collection, until they leave
};

} // namespace kavix
