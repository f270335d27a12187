/*
 * Keeps pointer, click, wheel and key repeat settings as ini keys in two files and tells the
 * running desktop when they change. Pointer setters go through WritePointer(), which also updates
 * the device groups; the other setters end in Write(). With live set, pointer and repeat changes
 * go to it as well, and its result counts. Getters start from a default that ReadNumber() or
 * ReadString() replaces when the key is there, except that repeat values come from live when it is
 * set. SetPointerDevice() has to be called before a pointer setter if the values are to go to that
 * device's group.
 */
#include "desktop/KdeSystemSettings.h"

#include "desktop/DesktopScales.h"
#include "desktop/PlasmaDeviceGroups.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace kavix {
namespace {

constexpr char kMouse[] = "Mouse";
constexpr char kKeyboard[] = "Keyboard";
constexpr char kKde[] = "KDE";
constexpr char kSpeedKey[] = "XLbInptPointerAcceleration";
constexpr char kFlatKey[] = "XLbInptAccelProfileFlat";
// The same two in Plasma on Wayland's per-device groups; the profile is libinput's flag.
constexpr char kDeviceSpeedKey[] = "PointerAcceleration";
constexpr char kDeviceProfileKey[] = "PointerAccelerationProfile";
constexpr char kFlatProfile[] = "1";
constexpr char kAdaptiveProfile[] = "2";
constexpr char kDoubleClickKey[] = "DoubleClickInterval";
constexpr char kWheelKey[] = "WheelScrollLines";
constexpr char kDelayKey[] = "RepeatDelay";
constexpr char kRateKey[] = "RepeatRate"; // repeats a second
constexpr char kRepeatKey[] = "KeyRepeat";

// What Plasma takes when a key is missing.
constexpr int kDefaultDoubleClickMs = 400;
constexpr int kDefaultWheelLines = 3;
constexpr int kDefaultDelayMs = 600;
constexpr double kDefaultRate = 25;

// KGlobalSettings' change notice: type SettingsChanged with the mouse category.
constexpr int kSettingsChanged = 3;
constexpr int kSettingsMouse = 0;

// Six significant digits keep binary rounding noise out of the file, so -0.9 is written as "-0.9";
// QString::number() uses a decimal point in any locale.
QString Number(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace

bool AnnounceKdeChange(TKdeSystemSettings::TChange change) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    if (change == TKdeSystemSettings::TChange::Mouse) {
        QDBusMessage notice = QDBusMessage::createSignal(QStringLiteral("/KGlobalSettings"),
                                                         QStringLiteral("org.kde.KGlobalSettings"),
                                                         QStringLiteral("notifyChange"));
        notice << kSettingsChanged << kSettingsMouse;
        return bus.send(notice);
    }
    // The input daemon and KWin read the keyboard group again on this notice.
    QDBusMessage reload =
        QDBusMessage::createSignal(QStringLiteral("/Layouts"), QStringLiteral("org.kde.keyboard"),
                                   QStringLiteral("reloadConfig"));
    // The second notice goes out even if the first failed, and the result is true only when both
    // were queued.
    const bool sent = bus.send(reload);
    QDBusMessage kwin = QDBusMessage::createSignal(
        QStringLiteral("/KWin"), QStringLiteral("org.kde.KWin"), QStringLiteral("reloadConfig"));
    return bus.send(kwin) && sent;
}

TKdeSystemSettings::TKdeSystemSettings(const QString& folder)
    : announce(&AnnounceKdeChange), input(folder + QStringLiteral("/kcminputrc")),
      globals(folder + QStringLiteral("/kdeglobals")) {}

bool TKdeSystemSettings::Write(TIniFile& file, const char* section, const char* key,
                               const QString& value, TChange change) {
    if (!file.WriteString(QLatin1String(section), QLatin1String(key), value)) {
        return false;
    }
    // The notice follows the write, since its receivers read the file again and would otherwise
    // find the old value.
    if (announce) {
        announce(change);
    }
    return true;
}

bool TKdeSystemSettings::WritePointer(const char* key, const QString& value, const char* deviceKey,
                                      const QByteArray& deviceValue) {
    if (!input.WriteString(QLatin1String(kMouse), QLatin1String(key), value)) {
        return false;
    }
    // The device groups are in the same file as the [Mouse] key; this call reads and rewrites it
    // by its path, apart from input.
    const bool devices =
        WritePlasmaPointerGroups(input.FileName(), {{deviceKey, deviceValue}}, mouse);
    // The notice goes out even when the device groups failed, because the [Mouse] key has already
    // changed.
    if (announce) {
        announce(TChange::Mouse);
    }
    return devices;
}

// value is changed only when the key holds a number, so callers put the default in it first and
// may ignore the result.
bool TKdeSystemSettings::ReadNumber(const TIniFile& file, const char* section, const char* key,
                                    double& value) const {
    const QString text = file.ReadString(QLatin1String(section), QLatin1String(key), QString());
    if (text.isEmpty()) {
        return false;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) {
        value = number;
    }
    return ok;
}

bool TKdeSystemSettings::GetAcceleration(bool& on) {
    const QString flat =
        input.ReadString(QLatin1String(kMouse), QLatin1String(kFlatKey), QStringLiteral("false"));
    on = flat.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
    return true;
}

void TKdeSystemSettings::SetPointerDevice(int vendor, int product, const std::string& name) {
    mouse = {vendor, product, QByteArray::fromStdString(name)};
    if (live) {
        live->SetPointerDevice(vendor, product, name);
    }
}

bool TKdeSystemSettings::SetAcceleration(bool on) {
    // The key says flat, so acceleration on is written as "false", with device profile "2", and
    // off as "true" with "1".
    const bool written =
        WritePointer(kFlatKey, on ? QStringLiteral("false") : QStringLiteral("true"),
                     kDeviceProfileKey, on ? kAdaptiveProfile : kFlatProfile);
    return (!live || live->SetAcceleration(on)) && written;
}

bool TKdeSystemSettings::GetPointerSpeed(int& speed) {
    // A missing or unreadable speed stays 0, which is step 10, the middle of the scale.
    double value = 0;
    ReadNumber(input, kMouse, kSpeedKey, value);
    speed = NearestStep(kLibinputSpeeds, value) + 1;
    return true;
}

bool TKdeSystemSettings::SetPointerSpeed(int speed) {
    if (!IsPointerSpeed(speed)) {
        return false;
    }
    const QString value = Number(kLibinputSpeeds[speed - 1]);
    const bool written = WritePointer(kSpeedKey, value, kDeviceSpeedKey, value.toLatin1());
    // live is called before written is looked at, so a failed file write does not keep the change
    // from the X server.
    return (!live || live->SetPointerSpeed(speed)) && written;
}

bool TKdeSystemSettings::GetDoubleClickTime(int& milliseconds) {
    double value = kDefaultDoubleClickMs;
    ReadNumber(globals, kKde, kDoubleClickKey, value);
    milliseconds = static_cast<int>(value);
    return true;
}

bool TKdeSystemSettings::SetDoubleClickTime(int milliseconds) {
    if (milliseconds <= 0) {
        return false;
    }
    return Write(globals, kKde, kDoubleClickKey, QString::number(milliseconds), TChange::Mouse);
}

bool TKdeSystemSettings::GetWheelLines(int& lines) {
    double value = kDefaultWheelLines;
    ReadNumber(globals, kKde, kWheelKey, value);
    lines = static_cast<int>(value);
    return true;
}

bool TKdeSystemSettings::SetWheelLines(int lines) {
    if (lines <= 0) {
        return false; // Plasma scrolls by lines only, never by pages
    }
    return Write(globals, kKde, kWheelKey, QString::number(lines), TChange::Mouse);
}

bool TKdeSystemSettings::GetRepeatDelay(int& delay) {
    if (live) {
        return live->GetRepeatDelay(delay);
    }
    double value = kDefaultDelayMs;
    ReadNumber(input, kKeyboard, kDelayKey, value);
    // The default 600 ms is 100 away from 500 and 150 from 750, so a missing key reads as step 1.
    delay = NearestStep(kRepeatDelaysMs, static_cast<int>(value));
    return true;
}

bool TKdeSystemSettings::SetRepeatDelay(int delay, bool save) {
    if (!IsRepeatDelay(delay)) {
        return false;
    }
    if (!save) {
        return live && live->SetRepeatDelay(delay, false);
    }
    // KeyRepeat is written first and without a notice; Write() then adds the delay and announces
    // both at once. If the first write fails, the second is not tried.
    const bool written = input.WriteString(QLatin1String(kKeyboard), QLatin1String(kRepeatKey),
                                           QStringLiteral("repeat")) &&
                         Write(input, kKeyboard, kDelayKey, QString::number(kRepeatDelaysMs[delay]),
                               TChange::Keyboard);
    return (!live || live->SetRepeatDelay(delay, true)) && written;
}

bool TKdeSystemSettings::GetRepeatRate(int& rate) {
    if (live) {
        return live->GetRepeatRate(rate);
    }
    double perSecond = kDefaultRate;
    ReadNumber(input, kKeyboard, kRateKey, perSecond);
    // Turns repeats a second into a rounded interval: the default 25 gives 40 ms, equally far from
    // 41 and 39, and the first of them makes it rate 25. Zero or less counts as 1000 ms, which
    // ends at the slowest step, 0.
    const int interval = perSecond > 0 ? static_cast<int>(1000.0 / perSecond + 0.5) : 1000;
    rate = NearestStep(kRepeatIntervalsMs, interval);
    return true;
}

bool TKdeSystemSettings::SetRepeatRate(int rate, bool save) {
    if (!IsRepeatRate(rate)) {
        return false;
    }
    if (!save) {
        return live && live->SetRepeatRate(rate, false);
    }
    // Rate 31 is 33 ms, written as "30.30"; without live, GetRepeatRate() turns that back into 33
    // ms and so into 31.
    const double perSecond = 1000.0 / kRepeatIntervalsMs[rate];
    const bool written =
        input.WriteString(QLatin1String(kKeyboard), QLatin1String(kRepeatKey),
                          QStringLiteral("repeat")) &&
        Write(input, kKeyboard, kRateKey, QString::number(perSecond, 'f', 2), TChange::Keyboard);
    return (!live || live->SetRepeatRate(rate, true)) && written;
}

} // namespace kavix
