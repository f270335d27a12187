#pragma once

#include "hid/emulated/VirtualDevice.h"

#include <QStringList>
#include <memory>

namespace kavix {

// USB ids of the emulated devices. They are the ids the model templates ship with, so a fresh
// data folder binds them.
namespace SimIds {
constexpr uint16_t MOUSE_VENDOR = 0x1209;
constexpr uint16_t MOUSE_PRODUCT = 0x4B50;
constexpr uint16_t MOUSE_VERSION = 0x0102;
constexpr uint16_t KEYBOARD_VENDOR = 0x1209;
constexpr uint16_t KEYBOARD_PRODUCT = 0x4B51;
constexpr uint16_t KEYBOARD_VERSION = 0x0015;
} // namespace SimIds

// Identity of a virtual device model.
struct TVirtualIdentity {
    QString name; // model code
    QString productName;
    THidAttributes attributes;
    uint8_t commandReportId;
    size_t reportLength; // id byte included
    std::vector<uint8_t> featureReportIds;
};

// A virtual device that echoes every command code with an empty payload and takes its feature
// reports. The models with memory build on it.
class TVirtualEchoDevice : public TVirtualDevice {
public:
    TVirtualEchoDevice(TVirtualIdentity identity, std::vector<uint8_t> descriptor);

    std::vector<uint8_t> ReportDescriptor() const override { return descriptor; }
    THidAttributes Attributes() const override { return identity.attributes; }
    QString ProductName() const override { return identity.productName; }
    QString Name() const override { return identity.name; }

    void OnOutputReport(const uint8_t* report, size_t size) override;
    bool OnFeatureReport(const uint8_t* report, size_t size) override;

    // Every feature report taken, for tests.
    const std::vector<std::vector<uint8_t>>& FeatureReports() const { return features; }

protected:
    // Answers one command; the default echoes the code, parameter and an empty payload.
    virtual void OnCommand(uint8_t command, uint16_t parameter, const uint8_t* data,
                           uint8_t length);
    void ReplyCommand(uint8_t command, uint16_t parameter, const uint8_t* payload, size_t length);

    TVirtualIdentity identity;
    std::vector<uint8_t> descriptor;
    std::vector<std::vector<uint8_t>> features;
};

std::unique_ptr<TVirtualDevice> CreateVirtualMouse();
std::unique_ptr<TVirtualDevice> CreateVirtualKeyboard();

// Model codes the --simulate switch knows, and the device of one by its code or alias
// ("mouse", "keyboard"); null for an unknown name.
QStringList VirtualModelNames();
std::unique_ptr<TVirtualDevice> CreateVirtualDevice(const QString& name);

} // namespace kavix
