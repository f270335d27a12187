#pragma once

#include "util/SystemSettings.h"

#include <memory>

typedef struct _GSettings GSettings;

namespace kavix {

// GNOME and the other GSettings desktops: org.gnome.desktop.peripherals.mouse (speed,
// accel-profile, double-click) and org.gnome.desktop.peripherals.keyboard (delay,
// repeat-interval). The desktop has no wheel-lines setting.
class TGnomeSystemSettings : public TSystemSettings {
public:
    // Null when the schemas are not installed.
    static std::unique_ptr<TGnomeSystemSettings> Create();
    ~TGnomeSystemSettings() override;

    bool IsSupported(TSystemValue value) const override;
    bool TriesOutRepeat() const override { return live != nullptr; }
    bool GetAcceleration(bool& on) override;
    bool SetAcceleration(bool on) override;
    bool GetPointerSpeed(int& speed) override;
    bool SetPointerSpeed(int speed) override;
    bool GetDoubleClickTime(int& milliseconds) override;
    bool SetDoubleClickTime(int milliseconds) override;
    bool GetWheelLines(int& lines) override;
    bool SetWheelLines(int lines) override;
    bool GetRepeatDelay(int& delay) override;
    bool SetRepeatDelay(int delay, bool save) override;
    bool GetRepeatRate(int& rate) override;
    bool SetRepeatRate(int rate, bool save) override;

    // In an X11 session, the X server's key repeat (TX11SystemSettings): a repeat value tried
    // out without saving goes there alone, live, and never into the settings store, so that
    // nothing of it survives the program. Without it (Wayland) a try-out changes nothing: the
    // compositor reads only the store, and a value kept back from it with g_settings_delay()
    // would stay inside this program all the same, so a value is stored only when saved.
    std::unique_ptr<TSystemSettings> live;

private:
    TGnomeSystemSettings(GSettings* mouse, GSettings* keyboard);

    GSettings* mouse = nullptr;
    GSettings* keyboard = nullptr;
};

} // namespace kavix
