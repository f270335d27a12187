#include "hid/HidController.h"

#include <QMetaObject>
#include <algorithm>
#include <array>
#include <cstring>

namespace kavix {

namespace {

// Short reports of collections up to this length are padded in a copy on the stack.
constexpr size_t kPadOnStack = 512;

} // namespace

THidController::THidController(QObject* parent) : QObject(parent) {}

THidController::~THidController() {
    // Backends go first: they may still hold the devices' file descriptors and notifiers.
    backends.clear();
    for (auto& device : devices) {
        if (device->checkedOut) {
            device->Close();
        }
    }
}

void THidController::AddBackend(std::unique_ptr<THidBackend> backend) {
    THidBackend* raw = backend.get();
    backends.push_back(std::move(backend));
    if (started) {
        raw->Start(this);
    }
}

THidBackend* THidController::Backend(size_t index) const {
    return index < backends.size() ? backends[index].get() : nullptr;
}

void THidController::Enumerate() {
    if (!started) {
        started = true;
        for (auto& backend : backends) {
            backend->Start(this);
        }
    } else {
        for (auto& backend : backends) {
            backend->Rescan();
        }
    }
    changePending = false;
    RaiseDeviceChange();
}

THidDevice* THidController::CheckOutByCallback(const std::function<bool(THidDevice*)>& accept) {
    // Work on a copy: the callback may not change the list, but a re-entrant event might.
    auto candidates = devices;
    for (auto& device : candidates) {
        if (!device->pluggedIn || device->checkedOut) {
            continue;
        }
        if (!accept(device.get())) {
            continue;
        }
        if (!device->Open()) {
            continue;
        }
        device->checkedOut = true;
        return device.get();
    }
    return nullptr;
}

void THidController::CheckIn(THidDevice*& device) {
    if (device == nullptr) {
        return;
    }
    THidDevice* released = device;
    device = nullptr;
    auto it = std::find_if(devices.begin(), devices.end(),
                           [released](const auto& d) { return d.get() == released; });
    if (it == devices.end()) {
        return;
    }
    if (released->checkedOut) {
        released->checkedOut = false;
        released->Close();
    }
    released->traceName.clear();
    if (!released->pluggedIn) {
        devices.erase(it);
    }
}

std::vector<THidDevice*> THidController::Devices() const {
    std::vector<THidDevice*> list;
    list.reserve(devices.size());
    for (const auto& d : devices) {
        list.push_back(d.get());
    }
    return list;
}

void THidController::DeviceArrived(std::shared_ptr<THidDevice> device) {
    if (!device) {
        return;
    }
    device->pluggedIn = true;
    device->checkedOut = false;
    devices.push_back(std::move(device));
    ScheduleDeviceChange();
}

void THidController::DeviceRemoved(THidDevice* device) {
    auto it = std::find_if(devices.begin(), devices.end(),
                           [device](const auto& d) { return d.get() == device; });
    if (it == devices.end()) {
        return;
    }
    device->pluggedIn = false;
    if (!device->checkedOut) {
        devices.erase(it);
    }
    // A checked-out device stays alive until its class checks it in.
    ScheduleDeviceChange();
}

void THidController::InputReport(THidDevice* device, const uint8_t* report, size_t size) {
    if (device == nullptr || !device->checkedOut || !device->pluggedIn || size == 0) {
        return;
    }
    // The trace shows the report as the device sent it.
    if (OnTrace) {
        OnTrace(device, 'i', report, size);
    }
    // A report shorter than its collection declares is padded with zeros to the declared
    // length, so a device that leaves off the trailing bytes still answers its commands.
    const size_t declared = device->GetCaps().inputReportByteLength;
    std::array<uint8_t, kPadOnStack> stackCopy;
    std::vector<uint8_t> heapCopy;
    if (size < declared) {
        uint8_t* copy = stackCopy.data();
        if (declared > stackCopy.size()) {
            heapCopy.resize(declared);
            copy = heapCopy.data();
        }
        std::memcpy(copy, report, size);
        std::memset(copy + size, 0, declared - size);
        report = copy;
        size = declared;
    }
    if (!OnDeviceData) {
        return;
    }
    // Unnumbered reports carry no id byte: they are handed on as report id 0.
    if (device->descriptor.numberedReports) {
        const size_t dataSize = std::min<size_t>(size - 1, UINT16_MAX);
        OnDeviceData(device, report[0], report + 1, static_cast<uint16_t>(dataSize));
    } else {
        const size_t dataSize = std::min<size_t>(size, UINT16_MAX);
        OnDeviceData(device, 0, report, static_cast<uint16_t>(dataSize));
    }
}

void THidController::Transfer(THidDevice* device, char direction, const uint8_t* report,
                              size_t size) {
    if (OnTrace) {
        OnTrace(device, direction, report, size);
    }
}

void THidController::ScheduleDeviceChange() {
    // Several arrivals in one burst (a device with several interfaces) make one event, raised
    // from the event loop rather than inside the backend's call.
    if (changePending || !started) {
        return;
    }
    changePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!changePending) {
                return;
            }
            changePending = false;
            RaiseDeviceChange();
        },
        Qt::QueuedConnection);
}

void THidController::RaiseDeviceChange() {
    if (OnDeviceChange) {
        OnDeviceChange();
    }
}

bool IsHidDevicePluggedIn(const THidDevice* dev) {
    return dev != nullptr && dev->IsPluggedIn();
}

bool IsHidDevicePresent(const THidDevice* dev) {
    return IsHidDevicePluggedIn(dev) && dev->IsCheckedOut();
}

bool IsSameHidDevice(const THidDevice* a, const THidDevice* b) {
    return a == b && IsHidDevicePresent(a);
}

int CountValueCaps(const THidDevice* dev, THidReportType reportType) {
    if (dev == nullptr) {
        return 0;
    }
    return static_cast<int>(dev->ValueCaps(reportType).size());
}

bool HasReportId(const THidDevice* dev, uint8_t id, THidReportType reportType) {
    if (dev == nullptr) {
        return false;
    }
    const auto& caps = dev->ValueCaps(reportType);
    const size_t examined = std::min<size_t>(caps.size(), 256);
    for (size_t i = 0; i < examined; ++i) {
        if (caps[i].reportId == id) {
            return true;
        }
    }
    return false;
}

} // namespace kavix
