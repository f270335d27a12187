/*
 * Runs virtual HID devices inside the process and passes their traffic to a backend sink. Host
 * writes are traced and handed straight to the model; its replies come back through
 * SendInputReport, where an armed fault may change or drop them, and then through Deliver, which
 * defers them to the event loop. Plugged devices live in one shared list, while models that do not
 * enumerate wait in a parked list until some device replugs. A model's own replug request is
 * queued, so its device does not lose it while its code is still running.
 */
#include "hid/emulated/EmulatedHidBackend.h"

#include "hid/HidDescriptor.h"

#include <QMetaObject>
#include <QTimer>
#include <algorithm>

namespace kavix {

TEmulatedHidDevice::TEmulatedHidDevice(TEmulatedHidBackend* backend,
                                       std::unique_ptr<TVirtualDevice> model, int serial)
    : backend(backend), model(std::move(model)) {
    // The parameter has been moved from and hides the member of the same name, hence this->model
    // in the whole body.
    const std::vector<uint8_t> raw = this->model->ReportDescriptor();
    // A virtual device declares one top-level collection, which the device object stands for.
    if (auto parsed = ParseReportDescriptor(raw.data(), raw.size());
        parsed && !parsed->collections.empty()) {
        descriptor = parsed->collections.front();
        valid = true;
    }
    attributes = this->model->Attributes();
    productName = this->model->ProductName();
    inputName = productName;
    path = QStringLiteral("emulated:%1:%2").arg(this->model->Name()).arg(serial);
    pnpBusNumber = 0;
    pnpDevicePath = QStringLiteral("emulated-%1").arg(serial);
    this->model->AttachPort(this);
}

TEmulatedHidDevice::~TEmulatedHidDevice() {
    // Null after a backend replug, which has already detached the port; the model may by then
    // belong to a new device.
    if (model) {
        model->AttachPort(nullptr);
    }
}

bool TEmulatedHidDevice::FaultDue(bool output) {
    // UnplugDuringTransfer counts output reports, the other faults input reports; a transfer of
    // the other direction neither fires nor uses up the skip count. With a skip of 2, two matching
    // transfers pass and the third is due. The fault stays armed here, so the caller has to clear
    // it.
    if (fault == TEmulatedFault::None ||
        (fault == TEmulatedFault::UnplugDuringTransfer) != output) {
        return false;
    }
    if (faultSkip > 0) {
        --faultSkip;
        return false;
    }
    return true;
}

bool TEmulatedHidDevice::WriteFile(const uint8_t* buffer, size_t toWrite, size_t& written) {
    written = 0;
    if (!pluggedIn || !model || buffer == nullptr || toWrite == 0) {
        return false;
    }
    backend->Trace(this, 'o', buffer, toWrite);
    written = toWrite;
    if (FaultDue(true)) {
        fault = TEmulatedFault::None;
        // The device leaves after taking the report, before it can answer.
        auto self = backend->Shared(this);
        // The queued call holds a shared pointer, so the device stays alive until it runs. The
        // write still reports success, although the model never sees the report.
        QMetaObject::invokeMethod(
            backend, [b = backend, self] { b->Unplug(self.get()); }, Qt::QueuedConnection);
        return true;
    }
    model->OnOutputReport(buffer, toWrite);
    return true;
}

bool TEmulatedHidDevice::ReadIndexedString(uint8_t index, QString& text) {
    return pluggedIn && model && model->ReadString(index, text);
}

void TEmulatedHidDevice::Replug() {
    // The backend's replug takes the model out of this object, so it waits for the event loop. A
    // device no longer listed yields null and the request is dropped.
    if (auto self = backend->Shared(this)) {
        QMetaObject::invokeMethod(
            backend, [b = backend, self] { b->Replug(self.get()); }, Qt::QueuedConnection);
    }
}

bool TEmulatedHidDevice::SetFeature(const uint8_t* buffer, size_t size) {
    if (!pluggedIn || !model || buffer == nullptr || size == 0) {
        return false;
    }
    backend->Trace(this, 'f', buffer, size);
    return model->OnFeatureReport(buffer, size);
}

void TEmulatedHidDevice::SendInputReport(std::vector<uint8_t> report) {
    if (!pluggedIn || report.empty()) {
        return;
    }
    // FaultDue lowers the skip count, so it is asked once per report; while no fault is due, the
    // report goes on unchanged.
    switch (FaultDue(false) ? fault : TEmulatedFault::None) {
    case TEmulatedFault::DropReply:
        fault = TEmulatedFault::None;
        return;
    case TEmulatedFault::WrongCommandCode: {
        fault = TEmulatedFault::None;
        // Byte 0 holds the report id when reports are numbered, so the changed byte is then byte
        // 1; 0x04 there becomes 0x84. A report too short for it passes as it is, but the fault is
        // spent.
        const size_t codeAt = descriptor.numberedReports ? 1 : 0;
        if (report.size() > codeAt) {
            report[codeAt] = static_cast<uint8_t>(report[codeAt] ^ 0x80);
        }
        break;
    }
    case TEmulatedFault::CorruptReply:
        fault = TEmulatedFault::None;
        report.back() = static_cast<uint8_t>(report.back() ^ 0x5A);
        break;
    default:
        break;
    }
    if (auto self = backend->Shared(this)) {
        backend->Deliver(self, std::move(report));
    }
}

TEmulatedHidBackend::TEmulatedHidBackend(QObject* parent) : QObject(parent) {}

TEmulatedHidBackend::~TEmulatedHidBackend() = default;

void TEmulatedHidBackend::Start(THidBackendSink* s) {
    sink = s;
    // Catches up on devices plugged before the sink was known; Attach announces the later ones.
    for (auto& device : devices) {
        sink->DeviceArrived(device);
    }
}

TEmulatedHidDevice* TEmulatedHidBackend::Plug(std::unique_ptr<TVirtualDevice> model) {
    if (!model) {
        return nullptr;
    }
    if (!storageFolder.isEmpty()) {
        model->SetStorageFolder(storageFolder);
    }
    if (!model->Enumerates()) {
        parked.push_back(std::move(model)); // until a restart of its device brings it
        return nullptr;
    }
    return Attach(std::move(model));
}

TEmulatedHidDevice* TEmulatedHidBackend::Attach(std::unique_ptr<TVirtualDevice> model) {
    auto device = std::make_shared<TEmulatedHidDevice>(this, std::move(model), nextSerial++);
    // A rejected device is destroyed here together with its model, yet its serial is used up, so
    // serials can have gaps.
    if (!device->IsValid()) {
        return nullptr;
    }
    devices.push_back(device);
    if (sink != nullptr) {
        sink->DeviceArrived(device);
    }
    return device.get();
}

void TEmulatedHidBackend::Unplug(TEmulatedHidDevice* device) {
    auto it = std::find_if(devices.begin(), devices.end(),
                           [device](const auto& d) { return d.get() == device; });
    if (it == devices.end()) {
        return;
    }
    // Keeps the object alive past the erase, because the sink is given a raw pointer to it.
    auto keep = *it;
    devices.erase(it);
    if (sink != nullptr) {
        sink->DeviceRemoved(keep.get());
    }
}

void TEmulatedHidBackend::Replug(TEmulatedHidDevice* device) {
    auto it = std::find_if(devices.begin(), devices.end(),
                           [device](const auto& d) { return d.get() == device; });
    if (it == devices.end() || !(*it)->model) {
        return;
    }
    auto keep = *it;
    std::unique_ptr<TVirtualDevice> model = std::move(keep->model);
    // The old object can outlive this call through other shared pointers, so the model must stop
    // pointing at it before being parked.
    model->AttachPort(nullptr);
    devices.erase(it);
    if (sink != nullptr) {
        sink->DeviceRemoved(keep.get());
    }
    // The returning model goes last, so models parked earlier are attached before it. Those that
    // still do not enumerate are kept in their order.
    parked.push_back(std::move(model));
    std::vector<std::unique_ptr<TVirtualDevice>> waiting;
    for (auto& m : parked) {
        if (m->Enumerates()) {
            Attach(std::move(m));
        } else {
            waiting.push_back(std::move(m));
        }
    }
    parked = std::move(waiting);
}

std::vector<TEmulatedHidDevice*> TEmulatedHidBackend::Devices() const {
    std::vector<TEmulatedHidDevice*> list;
    for (const auto& d : devices) {
        list.push_back(d.get());
    }
    return list;
}

TEmulatedHidDevice* TEmulatedHidBackend::Find(const QString& name) const {
    // When names repeat, the device plugged earliest among those still listed wins.
    for (const auto& d : devices) {
        if (d->Model()->Name() == name) {
            return d.get();
        }
    }
    return nullptr;
}

std::shared_ptr<TEmulatedHidDevice> TEmulatedHidBackend::Shared(TEmulatedHidDevice* device) const {
    // Only addresses are compared, so the pointer is not dereferenced; a device that has left the
    // list gives null.
    for (const auto& d : devices) {
        if (d.get() == device) {
            return d;
        }
    }
    return nullptr;
}

void TEmulatedHidBackend::Deliver(const std::shared_ptr<TEmulatedHidDevice>& device,
                                  std::vector<uint8_t> report) {
    // A pending reply does not keep its device alive; if the device is gone when the reply falls
    // due, the report is dropped.
    std::weak_ptr<TEmulatedHidDevice> weak = device;
    auto deliver = [this, weak, report = std::move(report)] {
        auto d = weak.lock();
        if (d && d->IsPluggedIn() && sink != nullptr) {
            sink->InputReport(d.get(), report.data(), report.size());
        }
    };
    // Even without latency the call is queued, so that no reply arrives inside the write that
    // caused it. With the backend as context object, Qt discards calls still pending when it is
    // destroyed.
    if (latencyMs == 0) {
        QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
    } else {
        QTimer::singleShot(static_cast<int>(latencyMs), Qt::PreciseTimer, this, std::move(deliver));
    }
}

void TEmulatedHidBackend::Trace(THidDevice* device, char direction, const uint8_t* report,
                                size_t size) {
    if (sink != nullptr) {
        sink->Transfer(device, direction, report, size);
    }
}

} // namespace kavix
