#pragma once

#include "device/ModelDevice.h"

namespace kavix {

extern const TModelInfo kMouseModel;

// The gaming mouse.
class TClassDevicePV21HK5 : public TModelDevice {
public:
    explicit TClassDevicePV21HK5(const TDeviceContext& context);

    bool HasSmartKey() const override { return true; }
};

} // namespace kavix
