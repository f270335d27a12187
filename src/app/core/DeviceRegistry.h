#pragma once

#include "device/ClassDevice.h"

#include <QString>
#include <memory>
#include <vector>

namespace kavix {

constexpr int DEVICE_MAX_COUNT = 32;

// The ordered array of device classes: the keyboard at index 0, the mouse at index 1, always,
// whatever is plugged in. It owns the instances for the whole run; every loop over them runs
// in this order.
class TDeviceRegistry {
public:
    TDeviceRegistry() = default;
    ~TDeviceRegistry() { Clear(); }
    TDeviceRegistry(const TDeviceRegistry&) = delete;
    TDeviceRegistry& operator=(const TDeviceRegistry&) = delete;

    // Creates every model's class (each reads its model ini). On failure the message to show
    // is returned in failure ("CreateClassDevice...Fail!!" and possibly more before it).
    bool CreateClassDevices(const TDeviceContext& context, bool demoMode, QStringList& failure);
    // The model codes of the classes CreateClassDevices makes, in registry order.
    static QStringList ModelCodes();
    // Destroys the classes in registry order.
    void Clear();

    int Count() const { return static_cast<int>(classes.size()); }
    TClassDevice* At(int i) const {
        return (i >= 0 && i < Count()) ? classes[static_cast<size_t>(i)].get() : nullptr;
    }
    const std::vector<std::unique_ptr<TClassDevice>>& Classes() const { return classes; }
    TClassDevice* FindModel(const QString& modelCode) const;
    // The class's place in the registry; -1 for one it does not hold.
    int IndexOf(const TClassDevice* device) const;

    bool AnyPresent() const;
    bool AnyAvailable() const;
    bool AnyReady() const;

    int currentDevice = 0;

    // Used by tests to register stand-in classes.
    void Append(std::unique_ptr<TClassDevice> device) { classes.push_back(std::move(device)); }

private:
    std::vector<std::unique_ptr<TClassDevice>> classes;
};

} // namespace kavix
