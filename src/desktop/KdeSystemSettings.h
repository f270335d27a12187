#pragma once

#include "desktop/PlasmaDeviceGroups.h"
#include "util/IniFile.h"
#include "util/SystemSettings.h"

#include <QString>
#include <functional>
#include <memory>

namespace kavix {

// KDE Plasma: the keys Plasma reads from kcminputrc ([Mouse] for the pointer, [Keyboard] for
// key repeat) and kdeglobals ([KDE] for double-click and wheel), written with our ini writer
// in the user's configuration folder. On Wayland Plasma keeps a pointer's speed and profile per
// device as well; the pointers that already have such a group get the new values there too. Each
// change is announced on the session bus so that running programs and the input daemon read it
// again.
class TKdeSystemSettings : public TSystemSettings {
public:
    enum class TChange { Mouse, Keyboard };

    // folder: where kcminputrc and kdeglobals live ($XDG_CONFIG_HOME, ~/.config).
    explicit TKdeSystemSettings(const QString& folder);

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
    bool TriesOutRepeat() const override { return live != nullptr; }

    void SetPointerDevice(int vendor, int product, const std::string& name) override;

    // Announces a change; by default on the session bus. Tests record it instead.
    std::function<void(TChange)> announce;
    // In a Plasma session on X11 the [Mouse] and [Keyboard] keys take effect only at the next
    // log-in: the X server's own settings (TX11SystemSettings) apply the pointer and repeat
    // changes at once as well. A repeat value tried out without saving goes there alone and
    // never into kcminputrc; the repeat values read are the server's, the ones in force.
    // Without it (Wayland) a try-out changes nothing: KWin takes key repeat only from
    // kcminputrc and offers no call that sets it for the session alone, so a value is written
    // only when saved.
    std::unique_ptr<TSystemSettings> live;

private:
    bool Write(TIniFile& file, const char* section, const char* key, const QString& value,
               TChange change);
    // A [Mouse] key and its counterpart in the pointers' device groups; one notice for both.
    bool WritePointer(const char* key, const QString& value, const char* deviceKey,
                      const QByteArray& deviceValue);
    bool ReadNumber(const TIniFile& file, const char* section, const char* key,
                    double& value) const;

    TIniFile input;
    TIniFile globals;
    TPlasmaPointer mouse; // whose device groups the pointer keys go to
};

// Sends Plasma's change notices on the session bus; false without a session bus.
bool AnnounceKdeChange(TKdeSystemSettings::TChange change);

} // namespace kavix
