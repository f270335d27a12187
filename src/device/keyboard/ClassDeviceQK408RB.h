#pragma once

#include "device/ModelDevice.h"

namespace kavix {

extern const TModelInfo kKeyboardModel;

// The gaming keyboard.
class TClassDeviceQK408RB : public TModelDevice {
public:
    explicit TClassDeviceQK408RB(const TDeviceContext& context);

    // Suppresses the keyboard's write-back while it reloads a profile.
    bool reloading = false;
};

} // namespace kavix
