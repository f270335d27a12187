#pragma once

#include "device/SystemSettings.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "sim/VirtualKeyboard.h"
#include "support/DeviceFixture.h"
#include "support/MouseFixture.h"

namespace kavix::test {

// The keyboard class, counting the page redraws it asks for.
class TProbeKeyboard : public TClassDeviceQK408RB {
public:
    using TClassDeviceQK408RB::TClassDeviceQK408RB;
    int redraws = 0;

protected:
    void PagesChanged(unsigned parts) override {
        ++redraws;
        TClassDeviceQK408RB::PagesChanged(parts);
    }
};

// The real keyboard class bound to the emulated keyboard; every command the host sends is
// logged with its data.
class KeyboardFixture : public DeviceFixture {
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
                sentData.emplace_back(report + 5, report + 5 + std::min<size_t>(report[4], 59));
            }
        };
        context = Context();
        context.systemSettings = &system;
        keyboard = std::make_unique<TProbeKeyboard>(context);
        controller.OnDeviceChange = [this] {
            mouse->UpdateBinding();
            keyboard->UpdateBinding();
        };
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            keyboard->HandleInputReport(d, id, data, size);
        };
    }

    void TearDown() override {
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
        keyboard.reset();
        DeviceFixture::TearDown();
    }

    // Plugs the emulated keyboard (the class reads and adopts it) and keeps it.
    TVirtualKeyboard* PlugKeyboard(std::unique_ptr<TVirtualKeyboard> model = nullptr) {
        if (!model) {
            model = std::make_unique<TVirtualKeyboard>();
        }
        TVirtualKeyboard* raw = model.get();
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
    void ClearSent() {
        sent.clear();
        sentData.clear();
    }

    TMemorySystemSettings system;
    TDeviceContext context;
    std::unique_ptr<TProbeKeyboard> keyboard;
    TEmulatedHidDevice* hid = nullptr;
    std::vector<TSentCommand> sent;
    std::vector<std::vector<uint8_t>> sentData;
};

} // namespace kavix::test
