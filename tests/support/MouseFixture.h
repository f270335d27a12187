#pragma once

#include "device/SystemSettings.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "sim/VirtualMouse.h"
#include "support/DeviceFixture.h"

#include <QFile>

namespace kavix::test {

// One command as the host wrote it.
struct TSentCommand {
    uint8_t code;
    uint16_t parameter;
    uint8_t length;
};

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

// The real mouse class bound to the emulated mouse with memory; every command the host sends is
// logged. A fake tick that advances on every read lets time-outs pass without real time.
class MouseFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        controller.OnTrace = [this](THidDevice*, char direction, const uint8_t* report,
                                    size_t size) {
            if (direction == 'f') {
                features.emplace_back(report, report + size);
            } else if (direction == 'o' && size >= 5) {
                sent.push_back(
                    {report[1], static_cast<uint16_t>(report[2] | (report[3] << 8)), report[4]});
            }
        };
        context = Context();
        context.systemSettings = &system;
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
        DeviceFixture::TearDown();
    }

    // Plugs the emulated mouse (the class reads and adopts it) and keeps it.
    TVirtualMouse* PlugMouse(std::unique_ptr<TVirtualMouse> model = nullptr) {
        if (!model) {
            model = std::make_unique<TVirtualMouse>();
        }
        TVirtualMouse* raw = model.get();
        hid = Plug(std::move(model));
        return raw;
    }

    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> codes;
        for (const auto& c : sent) {
            codes.push_back(c.code);
        }
        return codes;
    }
    int CountOf(uint8_t code) const {
        int n = 0;
        for (const auto& c : sent) {
            n += c.code == code ? 1 : 0;
        }
        return n;
    }

    QString ProfilePath(int p) const { return real->ProfileFilePath(p); }

    TMemorySystemSettings system;
    TDeviceContext context;
    std::unique_ptr<TClassDevicePV21HK5> real;
    TEmulatedHidDevice* hid = nullptr;
    std::vector<TSentCommand> sent;
};

} // namespace kavix::test
