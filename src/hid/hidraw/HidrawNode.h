#pragma once

#include "hid/HidBackend.h"
#include "hid/HidReportRouter.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace kavix {

class THidrawDevice;

// One hidraw node: one interface of a USB device, which may hold several top-level collections.
// The node is open while any of its collections is checked out. It reads every input report as
// it arrives, hands it to the collections the router names for it that are checked out, and
// drops the rest at once, so that a busy collection (mouse movement at
// 1000 Hz) never fills the kernel's buffer and pushes out another collection's replies.
class THidrawNode final : public std::enable_shared_from_this<THidrawNode> {
public:
    // Called when reading shows that the device has left (the node answers ENODEV or EIO).
    using TGoneHandler = std::function<void(THidrawNode* node)>;

    THidrawNode(QByteArray devNode, const THidReportDescriptor& descriptor, THidBackendSink* sink,
                TGoneHandler onGone);
    ~THidrawNode();

    // The device objects of the collections, in descriptor order.
    void SetCollections(const std::vector<std::shared_ptr<THidrawDevice>>& devices);

    // Opens the node for one more checked-out collection; false with errno set when the node
    // cannot be opened.
    bool Acquire();
    // One collection fewer; the last closes the node.
    void Release();

    bool Write(THidDevice* from, const uint8_t* buffer, size_t toWrite, size_t& written);
    bool SetFeature(THidDevice* from, const uint8_t* buffer, size_t size);

    // The node is gone or its backend is shutting down: stop reading and close the node. Every
    // transfer fails from now on.
    void Detach();
    bool IsDetached() const { return detached; }

private:
    void ReadReports();
    void Route(const uint8_t* report, size_t size);
    void CloseNode();
    void ReportGone();

    QByteArray devNode;
    THidReportRouter router;
    THidBackendSink* sink;
    TGoneHandler onGone;
    std::vector<std::weak_ptr<THidrawDevice>> collections;
    int fd = -1;
    int users = 0;
    bool detached = false;
    bool reading = false;
    std::unique_ptr<QSocketNotifier> readNotifier;
    std::vector<uint8_t> readBuffer;
};

} // namespace kavix
