#include "desktop/X11SystemSettings.h"

#include "desktop/DesktopScales.h"

#include <algorithm>
#include <cmath>

namespace kavix {
namespace {

// The libinput X driver's properties. Under that driver, which Debian's X server uses for every
// pointer, the server's own acceleration (the core pointer control) no longer moves the
// pointer: libinput accelerates, so speed and profile are set on each pointer device. A server
// whose pointers lack them (evdev, a nested or virtual server) still accelerates with the core
// pointer control, which is used there instead.
constexpr char kAccelSpeed[] = "libinput Accel Speed";
// Adaptive, flat[, custom]: one byte each, the enabled profile set to 1.
constexpr char kAccelProfile[] = "libinput Accel Profile Enabled";

// The core pointer control: the speed is the multiplier (kX11AccelTenths); acceleration on
// multiplies only motion beyond the server's default threshold, off multiplies every motion of
// a pixel or more, which is a plain speed without acceleration.
constexpr int kAcceleratedThreshold = 4;
constexpr int kPlainThreshold = 1;
constexpr int kTenths = 10;

} // namespace

TX11SystemSettings::TX11SystemSettings(std::unique_ptr<TX11Input> input)
    : input(std::move(input)) {}

void TX11SystemSettings::SetPointerDevice(int vendor, int product, const std::string&) {
    pointerVendor = vendor;
    pointerProduct = product;
}

std::vector<int> TX11SystemSettings::Pointers(const char* property, bool& libinput) {
    std::vector<int> pointers = input->PointersWith(property);
    libinput = !pointers.empty();
    if (pointerVendor < 0 || pointerProduct < 0) {
        return pointers;
    }
    std::erase_if(pointers, [this](int device) {
        uint32_t vendor = 0, product = 0;
        return !input->GetProductId(device, vendor, product) ||
               vendor != static_cast<uint32_t>(pointerVendor) ||
               product != static_cast<uint32_t>(pointerProduct);
    });
    return pointers;
}

bool TX11SystemSettings::IsSupported(TSystemValue value) const {
    return value != TSystemValue::DoubleClickTime && value != TSystemValue::WheelLines;
}

bool TX11SystemSettings::GetAcceleration(bool& on) {
    bool libinput = false;
    const std::vector<int> pointers = Pointers(kAccelProfile, libinput);
    if (libinput) {
        if (pointers.empty()) {
            return false; // the mouse is not among the server's pointers
        }
        std::vector<uint8_t> profiles;
        if (!input->GetBytes(pointers.front(), kAccelProfile, profiles) || profiles.size() < 2) {
            return false;
        }
        on = profiles[1] == 0; // not flat
        return true;
    }
    TX11Input::TPointerControl control;
    if (!input->GetPointerControl(control)) {
        return false;
    }
    on = control.threshold != kPlainThreshold;
    return true;
}

bool TX11SystemSettings::SetAcceleration(bool on) {
    bool libinput = false;
    const std::vector<int> pointers = Pointers(kAccelProfile, libinput);
    if (libinput) {
        if (pointers.empty()) {
            return false; // the mouse is not among the server's pointers
        }
        bool all = true;
        for (int device : pointers) {
            std::vector<uint8_t> profiles;
            if (!input->GetBytes(device, kAccelProfile, profiles) || profiles.size() < 2) {
                all = false;
                continue;
            }
            std::fill(profiles.begin(), profiles.end(), 0);
            profiles[on ? 0 : 1] = 1;
            all = input->SetBytes(device, kAccelProfile, profiles) && all;
        }
        return all;
    }
    TX11Input::TPointerControl control;
    if (!input->GetPointerControl(control)) {
        return false;
    }
    control.threshold = on ? kAcceleratedThreshold : kPlainThreshold;
    return input->SetPointerControl(control);
}

bool TX11SystemSettings::GetPointerSpeed(int& speed) {
    bool libinput = false;
    const std::vector<int> pointers = Pointers(kAccelSpeed, libinput);
    if (libinput) {
        if (pointers.empty()) {
            return false; // the mouse is not among the server's pointers
        }
        std::vector<float> value;
        if (!input->GetFloats(pointers.front(), kAccelSpeed, value) || value.empty()) {
            return false;
        }
        speed = NearestStep(kLibinputSpeeds, static_cast<double>(value.front())) + 1;
        return true;
    }
    TX11Input::TPointerControl control;
    if (!input->GetPointerControl(control) || control.denominator < 1) {
        return false;
    }
    const int tenths = static_cast<int>(
        std::lround(kTenths * static_cast<double>(control.numerator) / control.denominator));
    speed = NearestStep(kX11AccelTenths, tenths) + 1;
    return true;
}

bool TX11SystemSettings::SetPointerSpeed(int speed) {
    if (!IsPointerSpeed(speed)) {
        return false;
    }
    bool libinput = false;
    const std::vector<int> pointers = Pointers(kAccelSpeed, libinput);
    if (libinput) {
        if (pointers.empty()) {
            return false; // the mouse is not among the server's pointers
        }
        const std::vector<float> value = {static_cast<float>(kLibinputSpeeds[speed - 1])};
        bool all = true;
        for (int device : pointers) {
            all = input->SetFloats(device, kAccelSpeed, value) && all;
        }
        return all;
    }
    TX11Input::TPointerControl control;
    if (!input->GetPointerControl(control)) {
        return false;
    }
    control.numerator = kX11AccelTenths[speed - 1];
    control.denominator = kTenths;
    return input->SetPointerControl(control);
}

bool TX11SystemSettings::GetDoubleClickTime(int&) {
    return false;
}

bool TX11SystemSettings::SetDoubleClickTime(int) {
    return false;
}

bool TX11SystemSettings::GetWheelLines(int&) {
    return false;
}

bool TX11SystemSettings::SetWheelLines(int) {
    return false;
}

bool TX11SystemSettings::GetRepeatDelay(int& delay) {
    int delayMs = 0, intervalMs = 0;
    if (!input->GetAutoRepeat(delayMs, intervalMs)) {
        return false;
    }
    delay = NearestStep(kRepeatDelaysMs, delayMs);
    return true;
}

bool TX11SystemSettings::SetRepeatDelay(int delay, bool /*save*/) {
    int delayMs = 0, intervalMs = 0;
    if (!IsRepeatDelay(delay) || !input->GetAutoRepeat(delayMs, intervalMs)) {
        return false;
    }
    return input->SetAutoRepeat(kRepeatDelaysMs[delay], intervalMs);
}

bool TX11SystemSettings::GetRepeatRate(int& rate) {
    int delayMs = 0, intervalMs = 0;
    if (!input->GetAutoRepeat(delayMs, intervalMs)) {
        return false;
    }
    rate = NearestStep(kRepeatIntervalsMs, intervalMs);
    return true;
}

bool TX11SystemSettings::SetRepeatRate(int rate, bool /*save*/) {
    int delayMs = 0, intervalMs = 0;
    if (!IsRepeatRate(rate) || !input->GetAutoRepeat(delayMs, intervalMs)) {
        return false;
    }
    return input->SetAutoRepeat(delayMs, kRepeatIntervalsMs[rate]);
}

} // namespace kavix
