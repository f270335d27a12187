#pragma once

#include "hid/HidBackend.h"
#include "hid/HidDevice.h"
#include "hid/hidraw/HidrawProbe.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace kavix {

// One hidraw node. The node is opened when a device class checks the device out; from then on
// its input reports are read on the UI thread as they arrive.
class THidrawDevice final : public THidDevice, public std::enable_shared_from_this<THidrawDevice> {
public:
    // Called when reading shows that the device has left (the node answers ENODEV or EIO).
    using TGoneHandler = std::function<void(THidrawDevice* device)>;

    THidrawDevice(const THidrawNodeInfo& info, THidBackendSink* sink, TGoneHandler onGone);
    ~THidrawDevice() override;

    bool WriteFile(const uint8_t* buffer, size_t toWrite, size_t& written) override;
    bool SetFeature(const uint8_t* buffer, size_t size) override;
    bool ReadIndexedString(uint8_t index, QString& text) override;

    const QString& SysPath() const { return sysPath; }
    // The node is gone or its backend is shutting down: stop reading and close the node. The
    // object stays valid for whoever still holds it, and every transfer fails.
    void Detach();

protected:
    bool Open() override;
    void Close() override;

private:
    void ReadReports();
    void CloseNode();
    void ReportGone();

    QString sysPath;
    QByteArray devNode;
    int usbAddress = 0;
    THidBackendSink* sink;
    TGoneHandler onGone;
    int fd = -1;
    bool detached = false;
    bool reading = false;
    std::unique_ptr<QSocketNotifier> readNotifier;
    std::vector<uint8_t> readBuffer;
};

} // namespace kavix
