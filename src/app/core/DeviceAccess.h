#pragma once

#include <QString>

namespace kavix {

class TClassDevice;
class THidController;
class THidDevice;

// A plugged-in device of the class's model that this user may not open (no udev rule grants
// access, or the rule names other ids): the device the class would bind otherwise. Null when
// the class is bound, or no such device is plugged in.
THidDevice* FindDeniedDevice(TClassDevice& c, const THidController& controller);

// The udev rule's file that gives the user access to the devices.
inline constexpr char kUdevRuleFile[] = "70-kavix-gaming-driver.rules";

// What the log says about such a device: which node it is, and how to give the user access.
QString DeniedAccessHint(const QString& modelCode, const QString& path);

} // namespace kavix
