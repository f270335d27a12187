#pragma once

#include <QString>

namespace kavix {

class TClassDevice;
class THidController;

// What "kavixctl devices" and the driver's service tell of one registry entry.
struct TDeviceStatus {
    QString state;   // "present", "needs firmware", "demo", "no access" or "absent"
    QString version; // "1.02"; "-" when unknown
    // The product name; for "needs firmware" and "no access" the node's path; "-" when none.
    QString product;
    QString node; // the node the class is bound to or that stands for it; empty when none
};

TDeviceStatus DescribeDevice(TClassDevice& c, THidController& controller);

// The name a profile record starts with (up to 20 UTF-16 units, to the first zero).
QString ProfileNameOf(TClassDevice& c, int profile);

} // namespace kavix
