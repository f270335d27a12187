#pragma once

#include <QString>
#include <functional>

namespace kavix {

class THidController;
class TClassDevice;

// What a device class needs from its surroundings: the HID controller it checks devices out
// of, where the read-only program files are, and where it may write.
struct TDeviceContext {
    THidController* controller = nullptr;
    QString programFolder; // templates and other assets, with a trailing '/'
    QString dataFolder;    // model ini files and config/, with a trailing '/'
    // The class whose firmware is being updated, or null; such a class stays listed while its
    // device is in the bootloader.
    std::function<const TClassDevice*()> updatingDevice;

    QString ConfigFolder() const { return dataFolder + QStringLiteral("config/"); }
};

} // namespace kavix
