#pragma once

#include "device/mouse/ClassDevicePV21HK5.h"
#include "sim/VirtualMouse.h"
#include "support/CommandLogFixture.h"

#include <QFile>

namespace kavix::test {

// The emulated mouse with memory, with a countdown after which it stops answering.
class TFailingMouse : public TVirtualMouse {
public:
    int answersLeft = -1; // -1: always answers

protected:
    void OnCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                   uint8_t length) override {
        if (answersLeft == 0) {
            return;
        }
        if (answersLeft > 0) {
            --answersLeft;
        }
        TVirtualMouse::OnCommand(command, parameter, data, length);
    }
};

// The real mouse class bound to the emulated mouse with memory (plugged with PlugMouse). A fake
// tick that advances on every read lets time-outs pass without real time.
class MouseFixture : public CommandLogFixture {
protected:
    void SetUp() override {
        CommandLogFixture::SetUp();
        real = std::make_unique<TClassDevicePV21HK5>(context);
        controller.OnDeviceChange = [this] {
            real->UpdateBinding();
        };
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            real->HandleInputReport(d, id, data, size);
        };
    }

    void TearDown() override {
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
        real.reset();
        CommandLogFixture::TearDown();
    }

    TVirtualMouse* PlugMouse(std::unique_ptr<TVirtualMouse> model = nullptr) {
        return PlugModel(std::move(model));
    }

    QString ProfilePath(int p) const { return real->ProfileFilePath(p); }

    std::unique_ptr<TClassDevicePV21HK5> real;
};

} // namespace kavix::test
