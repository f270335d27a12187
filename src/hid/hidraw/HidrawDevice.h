#pragma once

#include "hid/HidDevice.h"
#include "hid/hidraw/HidrawProbe.h"

#include <memory>

namespace kavix {

class THidrawNode;

// One top-level collection of a hidraw node, as the controller hands it out. Collections of one
// node share it: a check-out opens the node, and its input reports reach the collection that
// declares their report id.
class THidrawDevice final : public THidDevice {
public:
    THidrawDevice(const THidrawNodeInfo& info, size_t collection,
                  std::shared_ptr<THidrawNode> node);
    ~THidrawDevice() override;

    bool WriteFile(const uint8_t* buffer, size_t toWrite, size_t& written) override;
    bool SetFeature(const uint8_t* buffer, size_t size) override;
    bool ReadIndexedString(uint8_t index, QString& text) override;

protected:
    bool Open() override;
    void Close() override;

private:
    std::shared_ptr<THidrawNode> node;
    bool open = false;
    int usbAddress = 0; // the USB device's number on its bus, for string reads
};

} // namespace kavix
