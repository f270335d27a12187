/*
 * Gives each libudev object type here a unique_ptr alias that drops one reference on destruction;
 * the overloads of one stateless deleter let the pointer's type pick the matching unref call.
 */
#pragma once

#include <libudev.h>
#include <memory>

namespace kavix {

// Owning handles for libudev objects.
struct TUdevUnref {
    void operator()(udev* p) const { udev_unref(p); }
    void operator()(udev_device* p) const { udev_device_unref(p); }
    void operator()(udev_monitor* p) const { udev_monitor_unref(p); }
    void operator()(udev_enumerate* p) const { udev_enumerate_unref(p); }
};

using TUdevPtr = std::unique_ptr<udev, TUdevUnref>;
using TUdevDevicePtr = std::unique_ptr<udev_device, TUdevUnref>;
using TUdevMonitorPtr = std::unique_ptr<udev_monitor, TUdevUnref>;
using TUdevEnumeratePtr = std::unique_ptr<udev_enumerate, TUdevUnref>;

} // namespace kavix
