/*
 * Switches a device class to a profile and turns what went wrong into sentences. The failure
 * counters are noted before the write and compared with their values afterwards, so the mark has
 * to be taken ahead of the switch.
 */
#include "app/core/ProfileActivation.h"

#include "app/core/DriverCore.h"
#include "app/texts/StringTables.h"
#include "device/ClassDevice.h"
#include "device/ProfileFiles.h"

#include <QDir>

namespace kavix {

TWriteMark MarkWrite(const TProfileFiles& files) {
    return {files.SaveFailures(), files.DeviceWriteFailures()};
}

QStringList WriteFailures(const TClassDevice& c, const TProfileFiles& files,
                          const TWriteMark& mark) {
    const QString model = c.GetModelCode();
    // An absent device yields this one sentence alone; the counters are not consulted.
    if (!c.IsPresent()) {
        return {EnglishText(STR_NOT_CONNECTED_NOT_WRITTEN).arg(model)};
    }
    QStringList failures;
    if (files.SaveFailures() != mark.saveFailures) {
        failures
            << EnglishText(STR_FILES_NOT_SAVED).arg(model, QDir::cleanPath(c.Context().dataFolder));
    }
    // The flag also reports a last write that did not succeed when the count has not moved since
    // the mark.
    if (files.DeviceWriteFailures() != mark.deviceFailures || !files.LastWriteSucceeded()) {
        failures << EnglishText(STR_DEVICE_NO_ANSWER).arg(model);
    }
    return failures;
}

QStringList ActivateProfile(TDriverCore& core, TClassDevice& c, int profile) {
    auto* files = dynamic_cast<TProfileFiles*>(&c);
    if (files == nullptr) {
        return {EnglishText(STR_CLI_NO_PROFILE_FILES).arg(c.GetModelCode())};
    }
    const TWriteMark mark = MarkWrite(*files);
    if (c.IsPresent()) {
        const int index = core.registry.IndexOf(&c);
        // The callback knows the class only by its index, so a negative one takes the class's own
        // path.
        if (core.switchProfile && index >= 0) {
            core.switchProfile(index, profile);
        } else {
            c.SelectProfile(profile);
            c.ApplySettings(true);
        }
    }
    return WriteFailures(c, *files, mark);
}

} // namespace kavix
