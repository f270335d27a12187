#pragma once

#include "hid/HidBackend.h"
#include "hid/HidDevice.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace kavix {

// The program's HID device controller. It gathers the devices of its backends, hands them out
// to the device classes by check-out, and raises OnDeviceChange and OnDeviceData on the UI
// thread.
class THidController : public QObject, private THidBackendSink {
    Q_OBJECT
public:
    using TDeviceChangeEvent = std::function<void()>;
    using TDeviceDataEvent = std::function<void(THidDevice* device, uint8_t reportId,
                                                const uint8_t* data, uint16_t size)>;
    using TTraceEvent =
        std::function<void(THidDevice* device, char direction, const uint8_t* report, size_t size)>;

    explicit THidController(QObject* parent = nullptr);
    ~THidController() override;

    void AddBackend(std::unique_ptr<THidBackend> backend);
    THidBackend* Backend(size_t index) const;

    // Rescans every backend and raises one OnDeviceChange (also when nothing changed).
    void Enumerate();

    // The first plugged, not checked-out device for which the callback answers true is opened,
    // checked out and returned; null when none is accepted.
    THidDevice* CheckOutByCallback(const std::function<bool(THidDevice*)>& accept);
    // Releases a checked-out device and clears the caller's reference.
    void CheckIn(THidDevice*& device);

    // Every device the controller knows, plugged or not yet released.
    std::vector<THidDevice*> Devices() const;

    TDeviceChangeEvent OnDeviceChange;
    TDeviceDataEvent OnDeviceData;
    // Sees every transfer in both directions: 'o' output, 'i' input, 'f' feature.
    TTraceEvent OnTrace;

private:
    void DeviceArrived(std::shared_ptr<THidDevice> device) override;
    void DeviceRemoved(THidDevice* device) override;
    void InputReport(THidDevice* device, const uint8_t* report, size_t size) override;
    void Transfer(THidDevice* device, char direction, const uint8_t* report, size_t size) override;
    void ScheduleDeviceChange();
    void RaiseDeviceChange();
    void Forget(THidDevice* device);

    std::vector<std::unique_ptr<THidBackend>> backends;
    std::vector<std::shared_ptr<THidDevice>> devices;
    bool changePending = false;
    bool started = false;
};

// Device helpers used by the device layer; each takes a pointer that may be null.
bool IsHidDevicePluggedIn(const THidDevice* dev);
bool IsHidDevicePresent(const THidDevice* dev);
bool IsSameHidDevice(const THidDevice* a, const THidDevice* b);
int CountValueCaps(const THidDevice* dev, THidReportType reportType);
bool HasReportId(const THidDevice* dev, uint8_t id, THidReportType reportType);
inline bool HasInputReportId(const THidDevice* dev, uint8_t id) {
    return HasReportId(dev, id, THidReportType::Input);
}
inline bool HasOutputReportId(const THidDevice* dev, uint8_t id) {
    return HasReportId(dev, id, THidReportType::Output);
}

} // namespace kavix
