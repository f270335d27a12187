#pragma once

#include "device/DeviceHost.h"

namespace kavix::test {

// The program that shows a device class, as the class sees it: a window that may be hidden and
// counts the busy sections the class asks for.
class TFakeDeviceHost : public TDeviceHost {
public:
    bool MainWindowVisible() const override { return windowVisible; }
    void BeginBusy() override { ++busyDepth; }
    void EndBusy() override { --busyDepth; }
    int busyDepth = 0;
    bool windowVisible = true;
};

} // namespace kavix::test
