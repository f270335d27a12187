#pragma once

#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "hid/HidController.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualModels.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace kavix::bench {

// A device class bound to its emulated device (made by createModel), in a fresh data folder.
template <typename TClass> struct TBoundDevice {
    TBoundDevice(uint32_t latencyMs, std::unique_ptr<TVirtualDevice> (*createModel)()) {
        auto owned = std::make_unique<TEmulatedHidBackend>();
        backend = owned.get();
        backend->SetLatency(latencyMs);
        backend->SetStorageFolder(dataDir.path() + QStringLiteral("/simulated/"));
        backend->Plug(createModel());
        controller.AddBackend(std::move(owned));
        TDeviceContext context;
        context.controller = &controller;
        context.programFolder = QStringLiteral(KAVIX_STAGE_DIR "/");
        context.dataFolder = dataDir.path() + QLatin1Char('/');
        device = std::make_unique<TClass>(context);
        controller.OnDeviceChange = [this] {
            device->UpdateBinding();
        };
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            device->HandleInputReport(d, id, data, size);
        };
        controller.Enumerate();
    }
    ~TBoundDevice() {
        device.reset();
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
    }

    // False, with the benchmark skipped, unless the class was bound and read. The emulated
    // device's memory is not written to disk from then on: that is the device's time, not the
    // host's.
    bool Prepare(benchmark::State& state, const char* skipMessage) {
        if (!device->IsPresent() || !device->ready) {
            state.SkipWithError(skipMessage);
            return false;
        }
        for (TEmulatedHidDevice* model : backend->Devices()) {
            model->Model()->SetStorageFolder(QString());
        }
        return true;
    }

    QTemporaryDir dataDir;
    THidController controller;
    TEmulatedHidBackend* backend = nullptr;
    std::unique_ptr<TClass> device;
};

// The mouse class bound to the emulated mouse.
struct TBoundMouse : TBoundDevice<TClassDevicePV21HK5> {
    explicit TBoundMouse(uint32_t latencyMs) : TBoundDevice(latencyMs, CreateVirtualMouse) {}
    TClassDevicePV21HK5* mouse = device.get();
};

// The keyboard class bound to the emulated keyboard.
struct TBoundKeyboard : TBoundDevice<TClassDeviceQK408RB> {
    explicit TBoundKeyboard(uint32_t latencyMs) : TBoundDevice(latencyMs, CreateVirtualKeyboard) {}
    TClassDeviceQK408RB* keyboard = device.get();
};

// The emulated devices answer after 1 ms, like a full-speed USB device.
constexpr uint32_t USB_ROUND_TRIP_MS = 1;

// Every transfer costs at least the round trip and at least the protocol's 2 ms pacing, which
// a millisecond tick grants once it has moved on by 2; the target allows 15 % above that bound.
inline void ReportTransfers(benchmark::State& state, int transfers) {
    constexpr double PER_TRANSFER_MS = 2.0;
    const double bound = transfers * PER_TRANSFER_MS;
    state.counters["transfers"] = transfers;
    state.counters["bound_ms"] = bound;
    state.counters["target_ms"] = 1.15 * bound;
}

} // namespace kavix::bench
