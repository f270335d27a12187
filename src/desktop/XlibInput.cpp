/*
 * Reads and changes X server settings over a private Xlib connection. The constructor asks once
 * which extensions the server has, and the calls that need a missing one fail without sending a
 * request for it. Property calls go through the Get and Set templates, which look up the
 * property's atom and then check type, format and errors in one place. X reports most errors later
 * than the call that caused them, so these calls run inside a TErrorTrap, which waits for the
 * server before it gives a verdict.
 */
#include "desktop/X11Input.h"

// Xlib's headers define None, Bool, Status and more as macros; they come last.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace kavix {
namespace {

// Xlib's default error handler ends the process. While this backend talks to the server the
// errors are counted instead, and a call that caused one answers false. Qt talks to the server
// through XCB, which does not go through this handler.
int trappedErrors = 0;

// Xlib ignores the returned value; the count is the only result.
int CountError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

// Counts the errors of the requests made during its lifetime. The counter and the handler belong
// to the whole process, so traps must follow one another and not nest: an inner one would set the
// outer one's count back to zero.
class TErrorTrap {
public:
    explicit TErrorTrap(Display* display) : display(display) {
        // Errors of requests sent earlier arrive here, while the former handler is still in place,
        // and so are not blamed on the calls that follow.
        XSync(display, False);
        trappedErrors = 0;
        previous = XSetErrorHandler(&CountError);
    }
    ~TErrorTrap() {
        // Without this wait, a late error of the trapped calls would reach the former handler,
        // which may end the process.
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    TErrorTrap(const TErrorTrap&) = delete;
    TErrorTrap& operator=(const TErrorTrap&) = delete;

    // Waits until the server has handled every request sent; true when none failed.
    bool Passed() {
        XSync(display, False);
        return trappedErrors == 0;
    }

private:
    Display* display;
    XErrorHandler previous = nullptr;
};

class TXlibInput : public TX11Input {
public:
    explicit TXlibInput(Display* display) : display(display) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
            int major = 2, minor = 0;
            // The client has to announce its XInput 2 version before it uses other XInput 2
            // requests; a server with only the older XInput fails here.
            hasXInput2 = XIQueryVersion(display, &major, &minor) == Success;
        }
        int major = XkbMajorVersion, minor = XkbMinorVersion;
        hasXkb = XkbQueryExtension(display, &opcode, &event, &error, &major, &minor);
    }
    ~TXlibInput() override { XCloseDisplay(display); }

    std::vector<int> PointersWith(const char* property) override {
        std::vector<int> found;
        // True means only look the name up: an unknown name gives None and is not created on the
        // server.
        const Atom atom = XInternAtom(display, property, True);
        if (!hasXInput2 || atom == None) {
            return found; // no device has ever had it
        }
        TErrorTrap trap(display);
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
        for (int i = 0; i < count; ++i) {
            // XIAllDevices also lists keyboards and the master devices, and neither is wanted
            // here.
            if (devices[i].use != XISlavePointer || !devices[i].enabled) {
                continue;
            }
            int properties = 0;
            Atom* atoms = XIListProperties(display, devices[i].deviceid, &properties);
            for (int k = 0; k < properties; ++k) {
                if (atoms[k] == atom) {
                    found.push_back(devices[i].deviceid);
                    break;
                }
            }
            XFree(atoms);
        }
        XIFreeDeviceInfo(devices);
        // One error discards the whole list. A device unplugged between XIQueryDevice and
        // XIListProperties causes such an error, and the answer is then empty instead of partial.
        return trap.Passed() ? found : std::vector<int>{};
    }

    bool GetProductId(int device, uint32_t& vendor, uint32_t& product) override {
        std::vector<uint32_t> ids;
        // The property holds two 32-bit numbers, the vendor first; a shorter one is refused before
        // the outputs are touched.
        if (!Get(device, "Device Product ID", XA_INTEGER, 32, ids) || ids.size() < 2) {
            return false;
        }
        vendor = ids[0];
        product = ids[1];
        return true;
    }
    bool GetFloats(int device, const char* property, std::vector<float>& values) override {
        // FLOAT has no predefined atom as XA_INTEGER has, so it is looked up by name, and created
        // if the server does not know it yet.
        return Get(device, property, XInternAtom(display, "FLOAT", False), 32, values);
    }
    bool SetFloats(int device, const char* property, const std::vector<float>& values) override {
        return Set(device, property, XInternAtom(display, "FLOAT", False), 32, values);
    }
    bool GetBytes(int device, const char* property, std::vector<uint8_t>& values) override {
        return Get(device, property, XA_INTEGER, 8, values);
    }
    bool SetBytes(int device, const char* property, const std::vector<uint8_t>& values) override {
        return Set(device, property, XA_INTEGER, 8, values);
    }

    bool GetPointerControl(TPointerControl& control) override {
        TErrorTrap trap(display);
        XGetPointerControl(display, &control.numerator, &control.denominator, &control.threshold);
        return trap.Passed();
    }
    bool SetPointerControl(const TPointerControl& control) override {
        // In the X protocol -1 stands for restoring the default, so negative values must not get
        // through; a zero denominator would be refused by the server.
        if (control.numerator < 1 || control.denominator < 1 || control.threshold < 0) {
            return false;
        }
        TErrorTrap trap(display);
        XChangePointerControl(display, True, True, control.numerator, control.denominator,
                              control.threshold);
        return trap.Passed();
    }

    bool GetAutoRepeat(int& delayMs, int& intervalMs) override {
        if (!hasXkb) {
            return false;
        }
        TErrorTrap trap(display);
        unsigned delay = 0, interval = 0;
        // The rates go into local variables first, so the caller's values stay as they were on
        // failure.
        if (!XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) || !trap.Passed()) {
            return false;
        }
        delayMs = static_cast<int>(delay);
        intervalMs = static_cast<int>(interval);
        return true;
    }
    bool SetAutoRepeat(int delayMs, int intervalMs) override {
        if (!hasXkb || delayMs < 1 || intervalMs < 1) {
            return false;
        }
        TErrorTrap trap(display);
        const bool sent =
            XkbSetAutoRepeatRate(display, XkbUseCoreKbd, static_cast<unsigned>(delayMs),
                                 static_cast<unsigned>(intervalMs));
        // The return value of XkbSetAutoRepeatRate tells only that the request went out; a refusal
        // by the server shows up in the trap.
        return trap.Passed() && sent;
    }

private:
    template <typename T>
    bool Get(int device, const char* property, Atom type, int format, std::vector<T>& values) {
        const Atom atom = XInternAtom(display, property, True);
        if (!hasXInput2 || atom == None) {
            return false;
        }
        TErrorTrap trap(display);
        Atom actualType = None;
        int actualFormat = 0;
        unsigned long count = 0, left = 0;
        // Stays null when the call brings nothing back, which both the check and the XFree below
        // rely on.
        unsigned char* data = nullptr;
        // XInput hands the items back packed at their own size, floats as 32-bit floats.
        const bool read = XIGetProperty(display, device, atom, 0, 64, False, type, &actualType,
                                        &actualFormat, &count, &left, &data) == Success;
        // A property of another type or format still reads with Success, so both are compared
        // before the bytes are taken as T. The format must match the size of T: 32 for float and
        // uint32_t, 8 for uint8_t.
        const bool passed = trap.Passed() && read && actualType == type && actualFormat == format &&
                            data != nullptr;
        if (passed) {
            const T* items = reinterpret_cast<const T*>(data);
            // The count is in items, not bytes: two 32-bit numbers give 2, for 8 bytes. The
            // request asks for 64 units of four bytes, so at most 64 floats or 256 single bytes
            // arrive.
            values.assign(items, items + count);
        }
        // Xlib may allocate a buffer even when the type did not match, so it is freed on failure
        // too.
        if (data != nullptr) {
            XFree(data);
        }
        return passed;
    }

    template <typename T>
    bool Set(int device, const char* property, Atom type, int format,
             const std::vector<T>& values) {
        const Atom atom = XInternAtom(display, property, True);
        if (!hasXInput2 || atom == None || values.empty()) {
            return false;
        }
        TErrorTrap trap(display);
        // Replaces the whole value, so callers pass every item, not just the changed one. Xlib
        // only reads the data; the cast is there because its parameter is not const.
        XIChangeProperty(display, device, atom, type, format, XIPropModeReplace,
                         reinterpret_cast<unsigned char*>(const_cast<T*>(values.data())),
                         static_cast<int>(values.size()));
        return trap.Passed();
    }

    Display* display;
    bool hasXInput2 = false;
    bool hasXkb = false;
};

// Get and Set reinterpret the property's bytes as float, which needs this size.
static_assert(sizeof(float) == 4, "XInput's FLOAT items are 32-bit floats");

} // namespace

std::unique_ptr<TX11Input> OpenX11Input(const std::string& name) {
    // A null name makes Xlib use $DISPLAY.
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (display == nullptr) {
        return nullptr;
    }
    // The object owns the connection from here on and closes it in its destructor.
    return std::make_unique<TXlibInput>(display);
}

} // namespace kavix
