/*
 * Runs the keyboard class against an emulated keyboard by routing the controller's change and data
 * events to it. SetUp builds the base fixture first because the keyboard needs its context, and
 * TearDown goes in the opposite order. A test then plugs a model and watches the keyboard, or its
 * redraw count.
 */
#pragma once

#include "device/keyboard/ClassDeviceQK408RB.h"
#include "sim/VirtualKeyboard.h"
#include "support/CommandLogFixture.h"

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

// The real keyboard class bound to the emulated keyboard (plugged with PlugKeyboard).
class KeyboardFixture : public CommandLogFixture {
protected:
    void SetUp() override {
        CommandLogFixture::SetUp();
        keyboard = std::make_unique<TProbeKeyboard>(context);
        // Assignment replaces an earlier handler, so the mouse's binding is updated here as well.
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
        // Both handlers use the keyboard pointer, so they must go before it is reset.
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
        keyboard.reset();
        CommandLogFixture::TearDown();
    }

    TVirtualKeyboard* PlugKeyboard(std::unique_ptr<TVirtualKeyboard> model = nullptr) {
        return PlugModel(std::move(model));
    }

    std::unique_ptr<TProbeKeyboard> keyboard;
};

} // namespace kavix::test
