#pragma once

#include "util/ReplacedFiles.h"

#include <QString>
#include <functional>

namespace kavix {

class THidController;
class TClassDevice;
class TSystemSettings;
class TMacroStore;

// What a device class needs from its surroundings: the HID controller it checks devices out
// of, where the read-only program files are, and where it may write.
// The names of a model's files: its model ini in the data folder (copied from the program
// folder's template), its five profile files in config/.
inline QString ModelIniName(const QString& modelCode) {
    return modelCode + QStringLiteral("_config.ini");
}
inline QString ModelTemplateName(const QString& modelCode) {
    return modelCode + QStringLiteral("_config-set.ini");
}
inline QString ProfileFileName(const QString& modelCode, int profile) {
    return QStringLiteral("Default%1.").arg(profile + 1) + modelCode;
}

struct TDeviceContext {
    THidController* controller = nullptr;
    QString programFolder; // templates and other assets, with a trailing '/'
    QString dataFolder;    // model ini files and config/, with a trailing '/'
    // The class whose firmware is being updated, or null; such a class stays listed while its
    // device is in the bootloader.
    std::function<const TClassDevice*()> updatingDevice;
    // Whether the class's device is on the bus only as its bootloader or programming interface
    // (an update was cut off): the class stays listed and offers the update.
    std::function<bool(const TClassDevice&)> needsFirmware;
    // The desktop's pointer settings; null: each class keeps them in memory.
    TSystemSettings* systemSettings = nullptr;
    // The macro store shared by the macro windows; null: each class uses one of its own on the
    // same file.
    TMacroStore* macroStore = nullptr;
    // A window opens as soon as one device is read: work an attach can leave for later (a
    // repair write) waits until the shell runs it (TClassDevice::RunAttachWorkLeft).
    bool deferAttachWork = false;
    // Runs in every pass of a transfer's wait: the attach reads under way on other devices send
    // their next commands meanwhile (TAttachReads::AdvanceBeside).
    std::function<void()> onTransferWait;
    // Told of every damaged profile file that was kept aside and replaced by a factory profile.
    TReplacedFileNotice onFileReplaced;

    QString ConfigFolder() const { return dataFolder + QStringLiteral("config/"); }
};

} // namespace kavix
