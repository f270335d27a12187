#include "app/core/DeviceAccess.h"

#include "device/ClassDevice.h"
#include "hid/HidController.h"

namespace kavix {

THidDevice* FindDeniedDevice(TClassDevice& c, const THidController& controller) {
    if (c.IsPresent() || c.IsDemo()) {
        return nullptr;
    }
    for (THidDevice* device : controller.Devices()) {
        if (device->IsPluggedIn() && !device->IsCheckedOut() && device->IsAccessDenied() &&
            c.MatchDevice(device)) {
            return device;
        }
    }
    return nullptr;
}

QString DeniedAccessHint(const QString& modelCode, const QString& path) {
    return QStringLiteral(
               "%1 is plugged in at %2, but this user may not open it. Install the udev rule "
               "70-kavix-gaming-driver.rules with the device's ids, reload udev and plug the "
               "device in again; README.md, section \"Real hardware\", tells how.")
        .arg(modelCode, path);
}

} // namespace kavix
