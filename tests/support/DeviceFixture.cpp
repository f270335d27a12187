#include "support/DeviceFixture.h"

#include "hid/ModelDescriptors.h"

#include <QCoreApplication>

namespace kavix::test {

TVirtualIdentity TScriptedMouse::Identity(uint16_t version, uint16_t product) {
    return {
        .name = QStringLiteral("PV21HK5"),
        .productName = QStringLiteral("Scripted mouse"),
        .attributes = {SimIds::MOUSE_VENDOR, product, version},
        .commandReportId = 4,
        .reportLength = 64,
        .featureReportIds = {0x20, 0x3F},
    };
}

std::vector<uint8_t> TScriptedMouse::Descriptor() {
    return {std::begin(kMouseReportDescriptor), std::end(kMouseReportDescriptor)};
}

void DeviceFixture::SetUp() {
    ClearTermination();
    ASSERT_TRUE(dataDir.isValid());
    auto owned = std::make_unique<TEmulatedHidBackend>();
    backend = owned.get();
    controller.AddBackend(std::move(owned));
    controller.OnTrace = [this](THidDevice*, char direction, const uint8_t* report, size_t size) {
        if (direction == 'f') {
            features.emplace_back(report, report + size);
        }
    };
    mouse = std::make_unique<TProbeMouse>(Context());
    controller.OnDeviceChange = [this] {
        mouse->UpdateBinding();
    };
    controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                     uint16_t size) {
        mouse->HandleInputReport(d, id, data, size);
    };
    controller.Enumerate();
}

void DeviceFixture::TearDown() {
    // No events may be pumped between this reset and the clearing of the callbacks, which would
    // reach through the empty pointer.
    mouse.reset();
    controller.OnDeviceChange = nullptr;
    controller.OnDeviceData = nullptr;
    ClearTermination();
}

TDeviceContext DeviceFixture::Context() {
    TDeviceContext context;
    context.controller = &controller;
    context.programFolder = QStringLiteral(KAVIX_STAGE_DIR "/");
    context.dataFolder = dataDir.path() + QLatin1Char('/');
    return context;
}

TEmulatedHidDevice* DeviceFixture::Plug(std::unique_ptr<TVirtualDevice> model) {
    TEmulatedHidDevice* device = backend->Plug(std::move(model));
    Pump();
    return device;
}

void DeviceFixture::Unplug(TEmulatedHidDevice* device) {
    backend->Unplug(device);
    Pump();
}

void DeviceFixture::Pump(int passes) {
    // Further passes pick up events that handlers posted during an earlier one.
    for (int i = 0; i < passes; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace kavix::test
