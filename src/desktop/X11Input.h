#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavix {

// The X server's input settings that the plain X11 backend uses, behind an interface so that
// tests can stand in for a server with devices the test server lacks. Every call answers false
// when the server refused it or the device or property is not there.
class TX11Input {
public:
    virtual ~TX11Input() = default;

    // The enabled pointer devices (XInput slave pointers) that carry the property, by id.
    virtual std::vector<int> PointersWith(const char* property) = 0;
    // The USB vendor and product the driver names for the device ("Device Product ID").
    virtual bool GetProductId(int device, uint32_t& vendor, uint32_t& product) = 0;
    // A device property of 32-bit floats, or of 8-bit numbers.
    virtual bool GetFloats(int device, const char* property, std::vector<float>& values) = 0;
    virtual bool SetFloats(int device, const char* property, const std::vector<float>& values) = 0;
    virtual bool GetBytes(int device, const char* property, std::vector<uint8_t>& values) = 0;
    virtual bool SetBytes(int device, const char* property, const std::vector<uint8_t>& values) = 0;

    // The core pointer's acceleration: motion beyond threshold pixels is multiplied by
    // numerator / denominator.
    struct TPointerControl {
        int numerator = 2;
        int denominator = 1;
        int threshold = 4;
    };
    virtual bool GetPointerControl(TPointerControl& control) = 0;
    virtual bool SetPointerControl(const TPointerControl& control) = 0;

    // The core keyboard's auto-repeat, in milliseconds.
    virtual bool GetAutoRepeat(int& delayMs, int& intervalMs) = 0;
    virtual bool SetAutoRepeat(int delayMs, int intervalMs) = 0;
};

// A connection of its own to the display (the session's, $DISPLAY, when empty); null when it
// cannot be opened.
std::unique_ptr<TX11Input> OpenX11Input(const std::string& display = {});

} // namespace kavix
