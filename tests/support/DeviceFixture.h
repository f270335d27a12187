#pragma once

#include "device/mouse/ClassDevicePV21HK5.h"
#include "hid/HidController.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualModels.h"
#include "util/Application.h"
#include "util/Tick.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kavix::test {

// A tick that tests move by hand; each read may also advance it by a step, so waits that
// count milliseconds end without real time passing.
class TFakeTick {
public:
    explicit TFakeTick(uint32_t start = 1000, uint32_t step = 0) : now(start), step(step) {
        SetTickSource([this] {
            const uint32_t t = now;
            now += this->step;
            return t;
        });
    }
    ~TFakeTick() { ResetTickSource(); }
    uint32_t now;
    uint32_t step;
};

// The virtual mouse's identity with behaviour a test chooses per command.
class TScriptedMouse : public TVirtualEchoDevice {
public:
    enum class TMode { Echo, Silent };
    explicit TScriptedMouse(uint16_t version = SimIds::MOUSE_VERSION,
                            uint16_t product = SimIds::MOUSE_PRODUCT)
        : TVirtualEchoDevice(Identity(version, product), Descriptor()) {}

    void SendReport(uint8_t command) { ReplyCommand(command, 0, nullptr, 0); }

    TMode mode = TMode::Echo;
    std::vector<std::vector<uint8_t>> outputs;
    std::vector<uint32_t> outputTicks;

protected:
    void OnCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                   uint8_t length) override {
        outputTicks.push_back(GetTickCount());
        outputs.emplace_back(data, data + length);
        if (mode == TMode::Echo) {
            TVirtualEchoDevice::OnCommand(command, parameter, data, length);
        }
    }

private:
    static TVirtualIdentity Identity(uint16_t version, uint16_t product);
    static std::vector<uint8_t> Descriptor();
};

// The mouse class, counting what the binding calls on it.
class TProbeMouse : public TClassDevicePV21HK5 {
public:
    using TClassDevicePV21HK5::TClassDevicePV21HK5;
    void OnAttached() override { ++attachedCalls; }
    void OnDetached() override { ++detachedCalls; }
    int attachedCalls = 0;
    int detachedCalls = 0;
};

// A data folder with the shipped templates, a controller with the emulated backend, and the
// mouse class bound through it.
class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plugs a device and lets the controller announce it.
    TEmulatedHidDevice* Plug(std::unique_ptr<TVirtualDevice> model);
    void Unplug(TEmulatedHidDevice* device);
    // Lets queued events run.
    static void Pump(int passes = 5);
    TDeviceContext Context();

    QTemporaryDir dataDir;
    THidController controller;
    TEmulatedHidBackend* backend = nullptr;
    std::unique_ptr<TProbeMouse> mouse;
    std::vector<std::vector<uint8_t>> features; // feature reports, id first
};

} // namespace kavix::test
