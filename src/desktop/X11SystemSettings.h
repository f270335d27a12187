#pragma once

#include "desktop/X11Input.h"
#include "util/SystemSettings.h"

#include <memory>

namespace kavix {

// A plain X11 session (neither GNOME nor Plasma): the X server's own settings. The pointer goes
// through the libinput driver's device properties where the server has them, else through the
// core pointer control; key repeat through XKB. X11 has no double-click or wheel setting (each
// toolkit keeps its own), so those are unsupported. The server forgets everything when it ends:
// a saved repeat value lasts for the session, as an unsaved one does. Once the mouse is known
// (SetPointerDevice), the libinput properties change on its pointer devices only; a server
// whose pointers lack them has only the core pointer control, which moves every pointer.
class TX11SystemSettings : public TSystemSettings {
public:
    explicit TX11SystemSettings(std::unique_ptr<TX11Input> input);

    bool IsSupported(TSystemValue value) const override;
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
    void SetPointerDevice(int vendor, int product, const std::string& name) override;

private:
    // The pointers that carry the libinput property: the mouse's own once it is known. Whether
    // any pointer carries it goes to libinput, since the core control does nothing there.
    std::vector<int> Pointers(const char* property, bool& libinput);

    std::unique_ptr<TX11Input> input;
    int pointerVendor = -1;
    int pointerProduct = -1;
};

} // namespace kavix
