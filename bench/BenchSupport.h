#pragma once

#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "hid/HidController.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualModels.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

namespace kavix::bench {

// The mouse class bound to the emulated mouse, in a fresh data folder.
struct TBoundMouse {
    explicit TBoundMouse(uint32_t latencyMs) {
        auto owned = std::make_unique<TEmulatedHidBackend>();
        backend = owned.get();
        backend->SetLatency(latencyMs);
        backend->SetStorageFolder(dataDir.path() + QStringLiteral("/simulated/"));
        backend->Plug(CreateVirtualMouse());
        controller.AddBackend(std::move(owned));
        TDeviceContext context;
        context.controller = &controller;
        context.programFolder = QStringLiteral(KAVIX_STAGE_DIR "/");
        context.dataFolder = dataDir.path() + QLatin1Char('/');
        mouse = std::make_unique<TClassDevicePV21HK5>(context);
        controller.OnDeviceChange = [this] {
            mouse->UpdateBinding();
        };
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            mouse->HandleInputReport(d, id, data, size);
        };
        controller.Enumerate();
    }
    ~TBoundMouse() {
        mouse.reset();
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
    }

    QTemporaryDir dataDir;
    THidController controller;
    TEmulatedHidBackend* backend = nullptr;
    std::unique_ptr<TClassDevicePV21HK5> mouse;
};

// The keyboard class bound to the emulated keyboard, in a fresh data folder.
struct TBoundKeyboard {
    explicit TBoundKeyboard(uint32_t latencyMs) {
        auto owned = std::make_unique<TEmulatedHidBackend>();
        backend = owned.get();
        backend->SetLatency(latencyMs);
        backend->SetStorageFolder(dataDir.path() + QStringLiteral("/simulated/"));
        backend->Plug(CreateVirtualKeyboard());
        controller.AddBackend(std::move(owned));
        TDeviceContext context;
        context.controller = &controller;
        context.programFolder = QStringLiteral(KAVIX_STAGE_DIR "/");
        context.dataFolder = dataDir.path() + QLatin1Char('/');
        keyboard = std::make_unique<TClassDeviceQK408RB>(context);
        controller.OnDeviceChange = [this] {
            keyboard->UpdateBinding();
        };
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            keyboard->HandleInputReport(d, id, data, size);
        };
        controller.Enumerate();
    }
    ~TBoundKeyboard() {
        keyboard.reset();
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
    }

    QTemporaryDir dataDir;
    THidController controller;
    TEmulatedHidBackend* backend = nullptr;
    std::unique_ptr<TClassDeviceQK408RB> keyboard;
};

} // namespace kavix::bench
