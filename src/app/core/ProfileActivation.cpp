#include "app/core/ProfileActivation.h"

#include "app/core/DriverCore.h"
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
    if (!c.IsPresent()) {
        return {QStringLiteral("no %1 is connected; nothing was written to the device").arg(model)};
    }
    QStringList failures;
    if (files.SaveFailures() != mark.saveFailures) {
        failures << QStringLiteral(
                        "cannot save the %1 files in %2; they keep what they held before")
                        .arg(model, QDir::cleanPath(c.Context().dataFolder));
    }
    if (files.DeviceWriteFailures() != mark.deviceFailures || !files.LastWriteSucceeded()) {
        failures << QStringLiteral("the %1 did not answer; its memory may not hold the profile")
                        .arg(model);
    }
    return failures;
}

QStringList ActivateProfile(TDriverCore& core, TClassDevice& c, int profile) {
    auto* files = dynamic_cast<TProfileFiles*>(&c);
    if (files == nullptr) {
        return {QStringLiteral("%1 has no profile files yet").arg(c.GetModelCode())};
    }
    const TWriteMark mark = MarkWrite(*files);
    if (c.IsPresent()) {
        const int index = core.registry.IndexOf(&c);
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
