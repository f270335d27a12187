/*
 * Presents one device on the session bus, with its properties, its profile commands and signals
 * for its changes. Profile numbers are one higher on the bus than in the device, so stored profile
 * 0 is told as 1. The commands check their arguments first and answer a bad call with an error
 * reply. Refresh compares the device with the values last told and signals the differences; the
 * service runs it for its devices, and activating a profile asks for it too.
 */
#include "app/core/BusDevice.h"

#include "app/core/BusNames.h"
#include "app/core/BusService.h"
#include "app/core/DeviceStatus.h"
#include "app/core/DriverCore.h"
#include "app/core/ProfileActivation.h"
#include "app/texts/StringTables.h"
#include "device/ClassDevice.h"
#include "util/FileErrors.h"

#include <QDBusMessage>
#include <QFileInfo>

namespace kavix {

// Records the device's values as they are now, so the first Refresh signals only what changed
// since. Properties() already uses the service and the device here, so told must stay declared
// after both references.
TBusDevice::TBusDevice(TBusService& service, TClassDevice& device)
    : service(service), device(device), present(device.IsPresent()), current(device.currentProfile),
      startup(device.startupProfile), told(Properties()) {}

QVariantMap TBusDevice::Properties() const {
    // Asked once, so the four status values below belong to the same moment. The keys have to
    // match the Q_PROPERTY names, because Refresh sends them out as property names.
    const TDeviceStatus status = DescribeDevice(device, service.Core().Controller());
    return {{QStringLiteral("Model"), Model()},
            {QStringLiteral("State"), status.state},
            {QStringLiteral("Node"), status.node},
            {QStringLiteral("FirmwareVersion"), status.version},
            {QStringLiteral("ProductName"), status.product},
            {QStringLiteral("VendorId"), VendorId()},
            {QStringLiteral("ProductId"), ProductId()},
            {QStringLiteral("CurrentProfile"), CurrentProfile()},
            {QStringLiteral("StartupProfile"), StartupProfile()},
            {QStringLiteral("ProfileNames"), ProfileNames()}};
}

QString TBusDevice::Path() const {
    // A D-Bus path element may hold only letters, digits and underscores, so a model code must
    // keep to these.
    return QLatin1String(bus::kDevicePathPrefix) + device.GetModelCode();
}

QString TBusDevice::Model() const {
    return device.GetModelCode();
}

QString TBusDevice::State() const {
    return DescribeDevice(device, service.Core().Controller()).state;
}

QString TBusDevice::Node() const {
    return DescribeDevice(device, service.Core().Controller()).node;
}

QString TBusDevice::FirmwareVersion() const {
    return DescribeDevice(device, service.Core().Controller()).version;
}

QString TBusDevice::ProductName() const {
    return DescribeDevice(device, service.Core().Controller()).product;
}

int TBusDevice::VendorId() const {
    return device.vendorId;
}

int TBusDevice::ProductId() const {
    return device.productId;
}

int TBusDevice::CurrentProfile() const {
    return device.currentProfile + 1;
}

int TBusDevice::StartupProfile() const {
    return device.startupProfile + 1;
}

QStringList TBusDevice::ProfileNames() const {
    QStringList names;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        names << ProfileNameOf(device, p);
    }
    return names;
}

void TBusDevice::Refresh() {
    const bool nowPresent = device.IsPresent();
    if (nowPresent != present) {
        // Stored before the signal goes out, so a Refresh set off by it does not tell the same
        // change again.
        present = nowPresent;
        if (present) {
            emit Attached();
        } else {
            emit Detached();
        }
    }
    if (device.currentProfile != current || device.startupProfile != startup) {
        current = device.currentProfile;
        startup = device.startupProfile;
        // Both numbers go out even if one changed: current moving from 0 to 2 with startup at 0
        // sends (3, 1).
        emit ProfileChanged(current + 1, startup + 1);
    }
    const QVariantMap now = Properties();
    QVariantMap changed;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        // Also catches changes that have no signal of their own, such as a renamed profile or a
        // new firmware version.
        if (told.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    told = now;
    if (!changed.isEmpty()) {
        service.TellPropertiesChanged(Path(), changed);
    }
}

// Sends the error reply itself, so a caller that gets false just returns. The reply needs the
// message being handled, so this belongs inside a slot called over the bus.
bool TBusDevice::CheckProfile(int profile) {
    if (profile >= 1 && profile <= PROFILE_COUNT) {
        return true;
    }
    sendErrorReply(QLatin1String(bus::kErrorInvalidArgs),
                   EnglishText(STR_CLI_PROFILE_RANGE).arg(PROFILE_COUNT).arg(profile));
    return false;
}

void TBusDevice::ActivateProfile(int profile) {
    if (!CheckProfile(profile)) {
        return;
    }
    TDriverCore& core = service.Core();
    // A call that arrives while a transfer waits for its reply, or while a firmware update or
    // the device's first read runs, would have its write refused: it is told so instead.
    if (device.busy || device.IsBeingRead() || core.Firmware().Running()) {
        sendErrorReply(QLatin1String(bus::kErrorBusy),
                       EnglishText(STR_DEVICE_BUSY).arg(device.GetModelCode()));
        return;
    }
    // The kavix:: is needed: the slot of the same name hides the free function.
    const QStringList failures = kavix::ActivateProfile(core, device, profile - 1);
    // Runs on failure too, so whatever did change is signalled before the error reply.
    service.Refresh();
    if (!failures.isEmpty()) {
        sendErrorReply(
            QLatin1String(device.IsPresent() ? bus::kErrorFailed : bus::kErrorNotConnected),
            failures.join(QLatin1Char('\n')));
    }
}

void TBusDevice::ExportProfile(int profile, const QString& path) {
    if (!CheckProfile(profile)) {
        return;
    }
    // The driver's folder is not the caller's: a relative name would land elsewhere.
    if (!QFileInfo(path).isAbsolute()) {
        sendErrorReply(QLatin1String(bus::kErrorInvalidArgs),
                       EnglishText(STR_ABSOLUTE_PATH).arg(path));
        return;
    }
    // A name the device counts as its own is refused, so an export does not write over such a
    // file.
    if (!device.IsForeignFileName(path)) {
        sendErrorReply(QLatin1String(bus::kErrorInvalidArgs),
                       EnglishText(STR_CLI_OWN_FILE).arg(path, device.GetModelCode()));
        return;
    }
    // The file layer's message goes to the caller, not into the window.
    QStringList said;
    bool ok = false;
    {
        // The inner block ends the capture before the reply is put together. Messages caught
        // during a successful export are dropped.
        TFileErrorCapture capture(said);
        ok = device.ExchangeProfileFile(false, profile - 1, path);
    }
    if (!ok) {
        if (said.isEmpty()) {
            said << EnglishText(STR_CLI_CANNOT_WRITE).arg(path);
        }
        sendErrorReply(QLatin1String(bus::kErrorFailed), said.join(QLatin1Char('\n')));
    }
}

QVariantMap TBusDevice::GetProfileSettings(int profile) {
    if (!CheckProfile(profile)) {
        return {};
    }
    // getText may be unset; a function giving empty texts then takes its place, so DescribeProfile
    // can still call it.
    const TGetText text = service.getText ? service.getText : [](int) {
        return QString();
    };
    QVariantMap settings = device.DescribeProfile(profile - 1, text);
    // Replaces a "Name" entry if the description already has one.
    settings.insert(QStringLiteral("Name"), ProfileNameOf(device, profile - 1));
    return settings;
}

} // namespace kavix
