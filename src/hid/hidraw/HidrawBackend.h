#pragma once

#include "hid/HidBackend.h"
#include "hid/hidraw/Udev.h"

#include <QString>
#include <map>
#include <memory>
#include <set>

class QSocketNotifier;

namespace kavix {

class THidrawDevice;

// The kernel's HID devices: every hidraw node that udev knows, with hotplug from a udev
// monitor. sysfs and /dev are reached only through the paths libudev reports, so a test bed
// that fakes them is followed as well.
class THidrawBackend final : public THidBackend {
public:
    THidrawBackend();
    ~THidrawBackend() override;

    void Start(THidBackendSink* sink) override;
    void Rescan() override;

private:
    void ReceiveEvents();
    void Add(udev_device* node);
    void Remove(const QString& sysPath);

    THidBackendSink* sink = nullptr;
    TUdevPtr udevContext;
    TUdevMonitorPtr monitor;
    std::unique_ptr<QSocketNotifier> monitorNotifier;
    std::map<QString, std::shared_ptr<THidrawDevice>> devices; // by sysfs path
    std::set<QString> rejected; // nodes whose descriptor did not parse, until they leave
};

} // namespace kavix
