/*
 * Creates, owns and looks up the device classes. CreateClassDevices fills the vector, and the
 * lookups and Any... queries walk it in that order, stopping at the first match. They call through
 * the entries without a null check, so a registry in use must hold no empty ones.
 */
#include "app/core/DeviceRegistry.h"

#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"

#include <QStringList>
#include <new>

namespace kavix {

bool TDeviceRegistry::CreateClassDevices(const TDeviceContext& context, bool demoMode,
                                         QStringList& failure) {
    // A second call replaces the classes instead of adding to them; pointers from At or FindModel
    // are invalid afterwards.
    Clear();
    try {
        // The order of these two lines sets the indices, 0 and 1; ModelCodes must list the models
        // in the same order.
        classes.push_back(std::make_unique<TClassDeviceQK408RB>(context));
        classes.push_back(std::make_unique<TClassDevicePV21HK5>(context));
    } catch (const std::bad_alloc&) {
        failure << QStringLiteral("CreateClassDevice...Fail!!");
        return false;
    }
    if (Count() > DEVICE_MAX_COUNT) {
        failure << QStringLiteral("deviceMaxCount > DEVICE_MAX_COUNT!!")
                << QStringLiteral("CreateClassDevice...Fail!!");
        return false;
    }
    for (const auto& c : classes) {
        if (!c) {
            failure << QStringLiteral("CreateClassDevice...Fail!!");
            return false;
        }
    }
    if (demoMode) {
        for (const auto& c : classes) {
            c->SetDemo(true);
        }
    }
    return true;
}

void TDeviceRegistry::Clear() {
    // Registry order, one at a time, as the classes were created.
    for (auto& c : classes) {
        // The order in which clear() destroys its elements is not specified, so each one is reset
        // here first.
        c.reset();
    }
    classes.clear();
}

// Needs no instances, so the settings clean-up can build its file names before any class exists.
QStringList TDeviceRegistry::ModelCodes() {
    return {QString::fromLatin1(kKeyboardModel.modelCode),
            QString::fromLatin1(kMouseModel.modelCode)};
}

TClassDevice* TDeviceRegistry::FindModel(const QString& modelCode) const {
    for (const auto& c : classes) {
        if (c->GetModelCode().compare(modelCode, Qt::CaseInsensitive) == 0) {
            return c.get();
        }
    }
    return nullptr;
}

bool TDeviceRegistry::AnyPresent() const {
    for (const auto& c : classes) {
        if (c->IsPresent()) {
            return true;
        }
    }
    return false;
}

bool TDeviceRegistry::AnyAvailable() const {
    for (const auto& c : classes) {
        if (c->IsAvailable(false)) {
            return true;
        }
    }
    return false;
}

bool TDeviceRegistry::AnyReady() const {
    for (const auto& c : classes) {
        if (c->IsAvailable(true)) {
            return true;
        }
    }
    return false;
}

int TDeviceRegistry::IndexOf(const TClassDevice* device) const {
    for (int i = 0; i < Count(); ++i) {
        if (classes[static_cast<size_t>(i)].get() == device) {
            return i;
        }
    }
    return -1;
}

} // namespace kavix
