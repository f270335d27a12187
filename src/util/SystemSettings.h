#pragma once

#include <string>

namespace kavix {

// The values below, to ask a desktop whether it has a setting for one.
enum class TSystemValue {
    Acceleration,
    PointerSpeed,
    DoubleClickTime,
    WheelLines,
    RepeatDelay,
    RepeatRate,
};

// The desktop's pointer and keyboard settings that a profile carries. Each getter answers false
// when the value cannot be read; each setter answers false when the change was not made. A
// value the desktop has no setting for is unsupported: its getter and setter answer false and
// nothing else is affected.
class TSystemSettings {
public:
    virtual ~TSystemSettings() = default;

    virtual bool IsSupported(TSystemValue /*value*/) const { return true; }
    // Whether a repeat value set without save is in force at once. Where it is not (a Wayland
    // session: the compositor reads only the desktop's store), a try-out changes nothing and
    // answers false; the value reaches the desktop only when it is saved.
    virtual bool TriesOutRepeat() const { return true; }
    // Whether the values are the user's desktop's: a first start takes them into the factory
    // profiles, so that nothing changes until the user changes it.
    virtual bool ReadsTheDesktop() const { return true; }
    // The mouse (USB vendor and product, and in UTF-8 the name the kernel gives its input
    // devices: the manufacturer and product strings) whose pointer the pointer
    // settings are for. A desktop that keeps them per input device changes that device's alone,
    // never other pointers.
    virtual void SetPointerDevice(int /*vendor*/, int /*product*/,
                                  const std::string& /*nameUtf8*/) {}

    virtual bool GetAcceleration(bool& on) = 0; // "enhance pointer precision"
    virtual bool SetAcceleration(bool on) = 0;
    virtual bool GetPointerSpeed(int& speed) = 0; // 1-20
    virtual bool SetPointerSpeed(int speed) = 0;
    virtual bool GetDoubleClickTime(int& milliseconds) = 0;
    virtual bool SetDoubleClickTime(int milliseconds) = 0;
    virtual bool GetWheelLines(int& lines) = 0; // -1: a full page per notch
    virtual bool SetWheelLines(int lines) = 0;
    // Keyboard repeat: delay 0-3 (250 ms × (delay + 1)) and rate 0-31 (slowest to fastest).
    // With save the value is kept for the user's next session and announced to the desktop;
    // without it the change lasts only until the next saved value is put back.
    virtual bool GetRepeatDelay(int& delay) = 0;
    virtual bool SetRepeatDelay(int delay, bool save) = 0;
    virtual bool GetRepeatRate(int& rate) = 0;
    virtual bool SetRepeatRate(int rate, bool save) = 0;
};

// Settings kept in memory: what a machine without a desktop backend uses, and what tests
// inspect.
class TMemorySystemSettings : public TSystemSettings {
public:
    bool ReadsTheDesktop() const override { return desktop; }
    bool TriesOutRepeat() const override { return triesOut; }
    bool GetAcceleration(bool& on) override {
        on = acceleration;
        return true;
    }
    bool SetAcceleration(bool on) override {
        acceleration = on;
        ++changes;
        return true;
    }
    bool GetPointerSpeed(int& speed) override {
        speed = pointerSpeed;
        return true;
    }
    bool SetPointerSpeed(int speed) override {
        pointerSpeed = speed;
        ++changes;
        return true;
    }
    bool GetDoubleClickTime(int& milliseconds) override {
        milliseconds = doubleClickTime;
        return true;
    }
    bool SetDoubleClickTime(int milliseconds) override {
        doubleClickTime = milliseconds;
        ++changes;
        return true;
    }
    bool GetWheelLines(int& lines) override {
        lines = wheelLines;
        return true;
    }
    bool SetWheelLines(int lines) override {
        wheelLines = lines;
        ++changes;
        return true;
    }

    bool GetRepeatDelay(int& delay) override {
        delay = repeatDelay;
        return true;
    }
    bool SetRepeatDelay(int delay, bool save) override {
        if (!save && !triesOut) {
            return false;
        }
        repeatDelay = delay;
        if (save) {
            savedRepeatDelay = delay;
        }
        ++changes;
        return true;
    }
    bool GetRepeatRate(int& rate) override {
        rate = repeatRate;
        return true;
    }
    bool SetRepeatRate(int rate, bool save) override {
        if (!save && !triesOut) {
            return false;
        }
        repeatRate = rate;
        if (save) {
            savedRepeatRate = rate;
        }
        ++changes;
        return true;
    }

    bool acceleration = false;
    int pointerSpeed = 10;
    int doubleClickTime = 500;
    int wheelLines = 3;
    int repeatDelay = 1; // in force now
    int repeatRate = 31;
    int savedRepeatDelay = 1; // kept for the next session
    int savedRepeatRate = 31;
    int changes = 0;      // number of values set
    bool desktop = false; // stands for a desktop's values (tests)
    bool triesOut = true; // false: stands for a desktop that takes repeat values only saved
};

} // namespace kavix
