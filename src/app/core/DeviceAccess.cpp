/*
 * Finds the plugged-in device that a class is denied access to and words the log's hint about it.
 */
#include "app/core/DeviceAccess.h"

#include "device/ClassDevice.h"
#include "hid/HidController.h"

namespace kavix {

THidDevice* FindDeniedDevice(TClassDevice& c, const THidController&) {
    // A demo class reports no denied device, so neither the log nor the status shows one for it.
    return c.IsDemo() ? nullptr : c.FindDeniedDevice();
}

QString DeniedAccessHint(const QString& modelCode, const QString& path) {
    return QStringLiteral(
               "%1 is plugged in at %2, but this user may not open it. Install the udev rule "
               "%3 with the device's ids, reload udev and plug the device in again; README.md, "
               "section \"Real hardware\", tells how.")
        .arg(modelCode, path, QLatin1String(kUdevRuleFile));
}

} // namespace kavix
