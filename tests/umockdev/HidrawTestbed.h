#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

namespace kavix::test {

using TBytes = std::vector<uint8_t>;

// A USB HID device to plug into the test bed: the USB device, its HID interface and the
// hidraw node, with what the node answers.
struct TFakeHidDevice {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t bcdDevice = 0;
    int busNumber = 1;
    std::string portPath = "1";
    std::string usbProduct;      // the USB product string; empty: no attribute
    std::string usbManufacturer; // the USB manufacturer string; empty: no attribute
    std::string kernelName;      // what HIDIOCGRAWNAME and HID_NAME answer; empty: no answer
    std::string pointerName;     // the name of an input device tagged as a mouse; empty: none
    TBytes descriptor;           // report_descriptor; empty: no attribute
    bool answersRawInfo = true;
    // The HID device's HID_ID, "<bus>:<vendor>:<product>"; by default the ids above.
    std::string hidId;
    bool withHidId = true; // false: the HID device has no HID_ID at all
};

// The emulated side of one hidraw node. umockdev runs the handlers on its own worker thread;
// the test thread queues input and inspects transfers through the methods below.
//
// The node file is a FIFO, so that the program's poll() sees it readable only while an input
// report waits: each queued report puts one byte into the FIFO, and the read handler takes it
// out again together with the report.
class TFakeHidrawNode {
public:
    TFakeHidrawNode(const TFakeHidDevice& fake, std::string devNode, std::string fifo);
    ~TFakeHidrawNode();

    const std::string& DevNode() const { return devNode; }
    const std::string& SysPath() const { return sysPath; }

    void QueueInputReport(const TBytes& report);
    // The next read fails with this errno, as a node does once its device has gone.
    void QueueReadError(int error);
    // Writes answer this many bytes (a short write), or fail with -1 and errno.
    void SetWriteResult(long result, int error = 0);
    // Feature reports fail with this errno; 0 accepts them.
    void SetFeatureError(int error);

    std::vector<TBytes> Writes() const;
    std::vector<TBytes> Features() const;
    // How many descriptors of the node are open in the program right now.
    int OpenCount() const;
    // How many times the program has opened the node so far.
    int Openings() const { return openings.load(); }
    // Input reports and errors queued that the program has not read yet.
    size_t PendingReads() const;

private:
    friend class THidrawTestbed;
    struct TReadItem {
        TBytes report;
        int error = 0;
    };
    static int OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
    static int OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
    static int OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
    void PushRead(TReadItem item);
    static void OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient*, void* self);

    const TFakeHidDevice fake;
    const std::string devNode;
    const std::string fifoPath;
    std::string sysPath;
    std::string usbPath;
    int fifoFd = -1;
    UMockdevIoctlBase* handler = nullptr;

    mutable std::mutex lock;
    std::deque<TReadItem> pendingReads;
    std::vector<TBytes> writes;
    std::vector<TBytes> features;
    long writeResult = -2; // -2: the whole buffer
    int writeError = 0;
    int featureError = 0;
    std::atomic<int> openings{0};
};

// A umockdev test bed holding fake USB HID devices. The program under test sees its sysfs tree,
// its /dev nodes and its uevents when run under umockdev-wrapper.
class THidrawTestbed {
public:
    THidrawTestbed();
    ~THidrawTestbed();
    THidrawTestbed(const THidrawTestbed&) = delete;
    THidrawTestbed& operator=(const THidrawTestbed&) = delete;

    // Creates the device in sysfs and /dev without telling anyone: a rescan finds it.
    TFakeHidrawNode& Add(const TFakeHidDevice& fake);
    // Announces the node as udev does after a plug-in.
    void SendAdd(const TFakeHidrawNode& node);
    // Announces a change of the node, as udev does after it applied the access rules again.
    void SendChange(const TFakeHidrawNode& node);
    // Announces the node's removal, then takes the device out of sysfs.
    void Unplug(const TFakeHidrawNode& node);
    // Takes the device out of sysfs without an event.
    void RemoveSilently(const TFakeHidrawNode& node);
    // Makes the node's /dev entry unopenable.
    void BreakNode(const TFakeHidrawNode& node);
    // Takes every permission off the node's /dev entry, as on a system without the udev rule,
    // or gives read and write back.
    void DenyAccess(const TFakeHidrawNode& node, bool deny = true);
    // Lets other users into the test bed's tree, for a test that runs without privileges.
    void OpenToOtherUsers();

private:
    UMockdevTestbed* testbed;
    std::string rootDir;
    std::vector<std::unique_ptr<TFakeHidrawNode>> nodes;
    int nextMinor = 100; // well above any real node, in case /dev shows through
};

} // namespace kavix::test
