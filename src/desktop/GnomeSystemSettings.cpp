/*
 * Maps the program's scales to keys of two GSettings objects, one for the mouse and one for the
 * keyboard, which are held from Create() to the destructor. Setters for stepped values check the
 * range and take the stored value from the tables; getters go back through NearestStep(). Key
 * repeat has a second path: with live set, reads come from it, try-outs go to it alone, and saved
 * values go to both the store and live.
 */
#include "desktop/GnomeSystemSettings.h"

#include "desktop/DesktopScales.h"

#include <gio/gio.h>

namespace kavix {
namespace {

constexpr char kMouseSchema[] = "org.gnome.desktop.peripherals.mouse";
constexpr char kKeyboardSchema[] = "org.gnome.desktop.peripherals.keyboard";
// GNOME's panel offers 100-1000 ms; the key takes any number.
constexpr int kMinDoubleClickMs = 100;
constexpr int kMaxDoubleClickMs = 5000;

bool HasSchema(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return false;
    }
    // TRUE searches the parent sources too, not just the first one. The lookup returns a
    // reference, which is dropped again below.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
    if (schema == nullptr) {
        return false;
    }
    g_settings_schema_unref(schema);
    return true;
}

} // namespace

std::unique_ptr<TGnomeSystemSettings> TGnomeSystemSettings::Create() {
    // g_settings_new() aborts the program when a schema is not installed, so both are checked
    // before either object is made.
    if (!HasSchema(kMouseSchema) || !HasSchema(kKeyboardSchema)) {
        return nullptr;
    }
    return std::unique_ptr<TGnomeSystemSettings>(
        new TGnomeSystemSettings(g_settings_new(kMouseSchema), g_settings_new(kKeyboardSchema)));
}

TGnomeSystemSettings::TGnomeSystemSettings(GSettings* mouse, GSettings* keyboard)
    : mouse(mouse), keyboard(keyboard) {}

TGnomeSystemSettings::~TGnomeSystemSettings() {
    // Writes reach the desktop's settings daemon asynchronously; let them go out first.
    g_settings_sync();
    g_object_unref(mouse);
    g_object_unref(keyboard);
}

bool TGnomeSystemSettings::IsSupported(TSystemValue value) const {
    return value != TSystemValue::WheelLines;
}

bool TGnomeSystemSettings::GetAcceleration(bool& on) {
    gchar* profile = g_settings_get_string(mouse, "accel-profile");
    // "default" is the device's own profile, adaptive for mice.
    on = g_strcmp0(profile, "flat") != 0;
    g_free(profile);
    return true;
}

bool TGnomeSystemSettings::SetAcceleration(bool on) {
    return g_settings_set_string(mouse, "accel-profile", on ? "adaptive" : "flat") != FALSE;
}

bool TGnomeSystemSettings::GetPointerSpeed(int& speed) {
    // A stored 0.04 is nearest to 0.0 at index 9, which gives speed 10; the + 1 is there because
    // the scale starts at 1.
    speed = NearestStep(kLibinputSpeeds, g_settings_get_double(mouse, "speed")) + 1;
    return true;
}

bool TGnomeSystemSettings::SetPointerSpeed(int speed) {
    if (!IsPointerSpeed(speed)) {
        return false;
    }
    return g_settings_set_double(mouse, "speed", kLibinputSpeeds[speed - 1]) != FALSE;
}

bool TGnomeSystemSettings::GetDoubleClickTime(int& milliseconds) {
    milliseconds = g_settings_get_int(mouse, "double-click");
    return true;
}

bool TGnomeSystemSettings::SetDoubleClickTime(int milliseconds) {
    // Only writes are limited; GetDoubleClickTime() passes on a stored number outside this range
    // as it is.
    if (milliseconds < kMinDoubleClickMs || milliseconds > kMaxDoubleClickMs) {
        return false;
    }
    return g_settings_set_int(mouse, "double-click", milliseconds) != FALSE;
}

bool TGnomeSystemSettings::GetWheelLines(int&) {
    return false;
}

bool TGnomeSystemSettings::SetWheelLines(int) {
    return false;
}

bool TGnomeSystemSettings::GetRepeatDelay(int& delay) {
    if (live) {
        return live->GetRepeatDelay(delay); // what is in force, tried out or saved
    }
    delay = NearestStep(kRepeatDelaysMs, static_cast<int>(g_settings_get_uint(keyboard, "delay")));
    return true;
}

bool TGnomeSystemSettings::SetRepeatDelay(int delay, bool save) {
    if (!IsRepeatDelay(delay)) {
        return false;
    }
    // A try-out without live returns false and leaves the store alone.
    if (!save) {
        return live && live->SetRepeatDelay(delay, false);
    }
    const bool stored =
        g_settings_set_uint(keyboard, "delay", static_cast<guint>(kRepeatDelaysMs[delay])) != FALSE;
    // live is set even when the store refused the value, but the call then still returns false.
    // Delay 2 stores 750 and passes the step 2, not the milliseconds, to live.
    return (!live || live->SetRepeatDelay(delay, true)) && stored;
}

bool TGnomeSystemSettings::GetRepeatRate(int& rate) {
    if (live) {
        return live->GetRepeatRate(rate);
    }
    rate = NearestStep(kRepeatIntervalsMs,
                       static_cast<int>(g_settings_get_uint(keyboard, "repeat-interval")));
    return true;
}

bool TGnomeSystemSettings::SetRepeatRate(int rate, bool save) {
    if (!IsRepeatRate(rate)) {
        return false;
    }
    if (!save) {
        return live && live->SetRepeatRate(rate, false);
    }
    // A higher rate is a shorter interval: rate 0 stores 400 ms and rate 31 stores 33 ms.
    const bool stored = g_settings_set_uint(keyboard, "repeat-interval",
                                            static_cast<guint>(kRepeatIntervalsMs[rate])) != FALSE;
    return (!live || live->SetRepeatRate(rate, true)) && stored;
}

} // namespace kavix
