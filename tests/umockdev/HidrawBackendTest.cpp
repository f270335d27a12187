// The hidraw backend against umockdev's test bed: a fake sysfs tree, fake /dev nodes whose
// ioctls, reads and writes are answered by TFakeHidrawNode, and fake udev events.
//
// What umockdev cannot show: the test bed's nodes have no kernel behind them, so whether the
// real hidraw driver passes a report id through write() and HIDIOCSFEATURE as the program
// expects, and that poll() on a real node wakes for each input report, is taken from the
// kernel's documentation rather than tested. The node file is a FIFO so that poll() behaves
// like a node's (readable only while a report waits); see HidrawTestbed.h.

#include "hid/hidraw/HidrawBackend.h"

#include "hid/HidController.h"
#include "hid/ModelDescriptors.h"
#include "support/CaseNames.h"
#include "umockdev/HidrawTestbed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace kavix {
namespace {

using test::TBytes;
using test::TFakeHidDevice;
using test::TFakeHidrawNode;
using test::THidrawTestbed;

// The identity test spells this vendor id out again in its uevent string, so the two must change
// together.
constexpr uint16_t kVendor = 0x3A2B;
constexpr uint16_t kMouseProduct = 0x1001;
constexpr uint16_t kKeyboardProduct = 0x2001;

TBytes FromArray(const uint8_t* data, size_t size) {
    return TBytes(data, data + size);
}

// A complete mouse that the tests alter as needed. The bus number and port path together form the
// device path checked after enumeration: 3 and "4.2" give "3-4.2".
TFakeHidDevice FakeMouse() {
    TFakeHidDevice fake;
    fake.vendorId = kVendor;
    fake.productId = kMouseProduct;
    fake.bcdDevice = 0x0105;
    fake.busNumber = 3;
    fake.portPath = "4.2";
    fake.usbProduct = "PV21HK5 Gaming Mouse";
    fake.kernelName = "Kavix PV21HK5 Gaming Mouse";
    fake.descriptor = FromArray(kMouseReportDescriptor, sizeof kMouseReportDescriptor);
    return fake;
}

// Differs from the mouse in product, version, bus and port, so that both can sit in one test bed
// and a mix-up of their values would show.
TFakeHidDevice FakeKeyboard() {
    TFakeHidDevice fake;
    fake.vendorId = kVendor;
    fake.productId = kKeyboardProduct;
    fake.bcdDevice = 0x0210;
    fake.busNumber = 1;
    fake.portPath = "7";
    fake.usbProduct = "QK408RB Gaming Keyboard";
    fake.kernelName = "Kavix QK408RB Gaming Keyboard";
    fake.descriptor = FromArray(kKeyboardReportDescriptor, sizeof kKeyboardReportDescriptor);
    return fake;
}

// A mouse collection (input id 1: buttons, X, Y, wheel) ahead of the mouse model's vendor
// collection in one interface, as gaming mice commonly describe themselves.
TFakeHidDevice FakeMouseWithPointer() {
    TFakeHidDevice fake = FakeMouse();
    fake.descriptor = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1, 0x00,
                       0x05, 0x09, 0x19, 0x01, 0x29, 0x08, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01,
                       0x95, 0x08, 0x81, 0x02, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38,
                       0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0};
    // The vendor collection is appended unchanged, so its lengths and report ids can be checked
    // against the same numbers as for the plain mouse.
    fake.descriptor.insert(fake.descriptor.end(), std::begin(kMouseReportDescriptor),
                           std::end(kMouseReportDescriptor));
    return fake;
}

// Runs a test as an ordinary user when the tests run as root, who may open any file. The real
// user changes too, since that is whom a permission check asks about; root stays the saved user,
// to come back to.
class TUnprivileged {
public:
    explicit TUnprivileged(THidrawTestbed& bed) {
        if (::geteuid() == 0) {
            bed.OpenToOtherUsers();
            dropped = ::setresuid(kNobody, kNobody, 0) == 0;
        }
    }
    ~TUnprivileged() {
        if (dropped && ::setresuid(0, 0, 0) != 0) {
            std::abort();
        }
    }
    // Does what the ordinary user may not, such as changing the node's permissions.
    void AsRoot(const std::function<void()>& action) {
        if (dropped && ::setresuid(0, 0, 0) != 0) {
            std::abort();
        }
        action();
        if (dropped && ::setresuid(kNobody, kNobody, 0) != 0) {
            std::abort();
        }
    }
    TUnprivileged(const TUnprivileged&) = delete;
    TUnprivileged& operator=(const TUnprivileged&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool dropped = false;
};

// Pumps the event loop until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds without running
    // any event, and one met during the last pass still counts.
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// One input report as the controller hands it over: the id stands apart, so a 64-byte report
// leaves 63 bytes in data. The device pointer is not owned.
struct TDataEvent {
    THidDevice* device;
    uint8_t reportId;
    TBytes data;
};

// One traced transfer, with direction 'i' for input, 'o' for output and 'f' for feature. Unlike
// TDataEvent, the report keeps its id as the first byte.
struct TTraceEvent {
    char direction;
    TBytes report;
};

// The test bed sends its own events without udevd, so its monitor is used whenever it can be.
THidrawBackend::TOptions WithMonitor() {
    THidrawBackend::TOptions options;
    options.watch = THidrawBackend::TWatch::Monitor;
    return options;
}

class HidrawBackend : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, so that a test decides what is in the bed before
    // the first scan and how the backend watches for changes. The handlers are set before
    // Enumerate, which lets the first scan's change event be counted.
    void StartController(const THidrawBackend::TOptions& options = WithMonitor()) {
        controller = std::make_unique<THidController>();
        controller->AddBackend(std::make_unique<THidrawBackend>(options));
        controller->OnDeviceChange = [this] {
            ++changes;
        };
        controller->OnDeviceData = [this](THidDevice* device, uint8_t reportId, const uint8_t* data,
                                          uint16_t size) {
            // The bytes are copied so that they can be compared after the callback has returned.
            received.push_back({device, reportId, TBytes(data, data + size)});
        };
        controller->OnTrace = [this](THidDevice*, char direction, const uint8_t* report,
                                     size_t size) {
            traces.push_back({direction, TBytes(report, report + size)});
        };
        controller->Enumerate();
    }

    // Answers the first match. Collections of one node share their product id, so tests with
    // several of them search by usage page instead.
    THidDevice* Find(uint16_t productId) const {
        for (THidDevice* device : controller->Devices()) {
            if (device->Attributes().productId == productId) {
                return device;
            }
        }
        return nullptr;
    }

    THidDevice* FindCollection(uint16_t usagePage) const {
        for (THidDevice* device : controller->Devices()) {
            if (device->GetCaps().usagePage == usagePage) {
                return device;
            }
        }
        return nullptr;
    }

    THidDevice* CheckOutCollection(uint16_t usagePage) {
        return controller->CheckOutByCallback(
            [usagePage](THidDevice* d) { return d->GetCaps().usagePage == usagePage; });
    }

    // Answers null when no device matches or the matching one cannot be opened, and callers check
    // for that before using the result.
    THidDevice* CheckOut(uint16_t productId) {
        THidDevice* device = controller->CheckOutByCallback(
            [productId](THidDevice* d) { return d->Attributes().productId == productId; });
        if (device != nullptr) {
            device->SetTraceName("test");
        }
        return device;
    }

    // Waits for the controller's change event after a hotplug.
    bool WaitForChange() {
        // Counts only changes handled after this call. Call it straight after the action that
        // causes the change, without pumping events in between, or the change is already in the
        // starting count and the wait runs out.
        const int before = changes;
        return WaitUntil([&] { return changes > before; });
    }

    // Declared first: the test bed outlives the backend's open nodes.
    THidrawTestbed bed;
    std::unique_ptr<THidController> controller;
    int changes = 0;
    std::vector<TDataEvent> received;
    std::vector<TTraceEvent> traces;
};

// ---- Enumeration ----------------------------------------------------------------------------

TEST_F(HidrawBackend, EnumerationReportsIdentityCapsAndReportIds) {
    bed.Add(FakeMouse());
    bed.Add(FakeKeyboard());
    StartController();

    // One scan gives one change event, although it found two devices.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(controller->Devices().size(), 2u);

    const THidDevice* mouse = Find(kMouseProduct);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->Attributes().vendorId, kVendor);
    EXPECT_EQ(mouse->Attributes().versionNumber, 0x0105);
    EXPECT_EQ(mouse->GetCaps().usagePage, 0xFF32);
    EXPECT_EQ(mouse->GetCaps().usage, 0xFF32);
    // Report lengths include the id byte: 64 here means the id and 63 bytes of data.
    EXPECT_EQ(mouse->GetCaps().inputReportByteLength, 64);
    EXPECT_EQ(mouse->GetCaps().outputReportByteLength, 64);
    EXPECT_EQ(mouse->GetCaps().featureReportByteLength, 51);
    EXPECT_TRUE(HasInputReportId(mouse, 4));
    EXPECT_TRUE(HasOutputReportId(mouse, 4));
    EXPECT_TRUE(HasReportId(mouse, 0x20, THidReportType::Feature));
    EXPECT_TRUE(HasReportId(mouse, 0x3F, THidReportType::Feature));
    EXPECT_EQ(mouse->GetProductName(), "PV21HK5 Gaming Mouse");
    EXPECT_EQ(mouse->PnpBusNumber(), 3);
    EXPECT_EQ(mouse->PnpDevicePath(), "3-4.2");
    EXPECT_TRUE(mouse->Path().startsWith("/dev/hidraw"));
    EXPECT_TRUE(mouse->IsPluggedIn());
    EXPECT_FALSE(mouse->IsCheckedOut());

    const THidDevice* keyboard = Find(kKeyboardProduct);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->Attributes().versionNumber, 0x0210);
    EXPECT_EQ(keyboard->GetCaps().usagePage, 0xFF19);
    EXPECT_TRUE(HasInputReportId(keyboard, 9));
    // Id 4 belongs to the mouse, so finding it here would mean that the two descriptors were mixed
    // up.
    EXPECT_FALSE(HasInputReportId(keyboard, 4));
    EXPECT_EQ(keyboard->GetCaps().featureReportByteLength, 5);
    EXPECT_EQ(keyboard->PnpBusNumber(), 1);
    EXPECT_EQ(keyboard->PnpDevicePath(), "1-7");
}

// Where the identity comes from: udev alone, never the node.
struct TIdentityCase {
    const char* name;
    bool withHidId;
    std::string usbProduct;
    std::string usbManufacturer;
    std::string kernelName;
    std::string pointerName;
    uint16_t expectedProductId;
    QString expectedName;
    QString expectedInputName; // what the kernel names the input devices, as desktops know them
};
// Found by GoogleTest through its argument type, so that a failing case is shown by its name
// instead of as raw bytes.
void PrintTo(const TIdentityCase& c, std::ostream* os) {
    *os << c.name;
}

class HidrawIdentity : public HidrawBackend, public ::testing::WithParamInterface<TIdentityCase> {};

TEST_P(HidrawIdentity, ComesFromUdev) {
    const TIdentityCase& c = GetParam();
    TFakeHidDevice fake = FakeMouse();
    fake.productId = kMouseProduct;        // what the node and the USB device answer
    fake.hidId = "0003:00003A2B:00007777"; // differs, so the source shows
    fake.withHidId = c.withHidId;
    fake.usbProduct = c.usbProduct;
    fake.usbManufacturer = c.usbManufacturer;
    fake.kernelName = c.kernelName;
    fake.pointerName = c.pointerName;
    TFakeHidrawNode& node = bed.Add(fake);
    StartController();

    ASSERT_EQ(controller->Devices().size(), 1u);
    const THidDevice* device = controller->Devices().front();
    EXPECT_EQ(device->Attributes().vendorId, kVendor);
    EXPECT_EQ(device->Attributes().productId, c.expectedProductId);
    EXPECT_EQ(device->GetProductName(), c.expectedName);
    EXPECT_EQ(device->GetInputName(), c.expectedInputName);
    EXPECT_EQ(node.Openings(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HidrawIdentity,
    ::testing::Values(
        // The kernel's names keep a space at their end.
        TIdentityCase{"HidIdAndUsbProduct", true, "Mouse", "Kavix", "Kavix Mouse ", "", 0x7777,
                      "Mouse", "Kavix Mouse "},
        TIdentityCase{"PointerInputDevice", true, "Mouse", "Kavix", "Kavix Mouse",
                      "Kavix Mouse Mouse", 0x7777, "Mouse", "Kavix Mouse Mouse"},
        TIdentityCase{"UsbIdsWithoutHidId", false, "Mouse", "Kavix", "", "", kMouseProduct, "Mouse",
                      "Kavix Mouse"},
        TIdentityCase{"NoManufacturerNoKernelName", false, "Mouse", "", "", "", kMouseProduct,
                      "Mouse", "Mouse"},
        TIdentityCase{"KernelNameWithoutUsbProduct", true, "", "", "Kavix Mouse", "", 0x7777,
                      "Kavix Mouse", "Kavix Mouse"}),
    TCaseName());

// A machine holds many HID devices that are not ours (security keys, other users' devices,
// autosuspended ones): they are neither opened nor listed, and ours are opened only by a
// check-out.
TEST_F(HidrawBackend, OnlyOurIdsAreLookedAtAndNothingIsOpenedBeforeACheckOut) {
    TFakeHidrawNode& mouse = bed.Add(FakeMouse());
    TFakeHidDevice key = FakeKeyboard();
    key.vendorId = 0x1050;
    key.productId = 0x0407;
    key.portPath = "9";
    TFakeHidrawNode& foreign = bed.Add(key);
    TFakeHidDevice broken = key; // not ours, so its descriptor is never read
    broken.portPath = "10";
    broken.descriptor = {0x05, 0x01, 0xA1};
    TFakeHidrawNode& foreignBroken = bed.Add(broken);
    THidrawBackend::TOptions options = WithMonitor();
    options.accept = [](uint16_t vendorId, uint16_t productId) {
        return vendorId == kVendor && productId == kMouseProduct;
    };
    StartController(options);

    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_EQ(controller->Devices().front()->Attributes().productId, kMouseProduct);
    // Announced, changed and rescanned, they stay alone.
    bed.SendAdd(foreign);
    bed.SendChange(foreignBroken);
    controller->Enumerate();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->Devices().size(), 1u);

    // umockdev reports an opening from its own thread, a little later: once the check-out's
    // shows, any earlier one would have.
    ASSERT_NE(CheckOut(kMouseProduct), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return mouse.Openings() > 0; }));
    EXPECT_EQ(mouse.Openings(), 1);
    EXPECT_EQ(foreign.Openings(), 0);
    EXPECT_EQ(foreignBroken.Openings(), 0);
}

TEST_F(HidrawBackend, NodesWithBadDescriptorsAreSkipped) {
    bed.Add(FakeMouse());
    TFakeHidDevice truncated = FakeKeyboard();
    truncated.descriptor.resize(truncated.descriptor.size() - 1); // no End Collection
    bed.Add(truncated);
    TFakeHidDevice missing = FakeKeyboard();
    // The truncated keyboard already has the usual product id and port, so this one gets its own
    // and the two bad nodes stay separate devices.
    missing.productId = 0x2002;
    missing.portPath = "8";
    missing.descriptor.clear();
    bed.Add(missing);

    StartController();
    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_EQ(controller->Devices().front()->Attributes().productId, kMouseProduct);

    // A rescan does not bring them back either.
    controller->Enumerate();
    EXPECT_EQ(controller->Devices().size(), 1u);
}

TEST_F(HidrawBackend, NodeWithoutPermissionShowsAsNoAccess) {
    // The rights are taken away before the first scan, so the backend meets the node without ever
    // having been able to open it.
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    bed.DenyAccess(node);
    {
        // Root could open the node in spite of its rights, so the scan and the first check-out run
        // as an ordinary user. The scope ends before the rights are given back, which therefore
        // happens as the original user.
        TUnprivileged user(bed);
        StartController();
        ASSERT_EQ(controller->Devices().size(), 1u);
        THidDevice* mouse = controller->Devices().front();
        // Seen, with its ids from the uevent, but marked as not to be opened.
        EXPECT_EQ(mouse->Attributes().productId, kMouseProduct);
        EXPECT_EQ(mouse->GetCaps().usagePage, 0xFF32);
        EXPECT_TRUE(mouse->IsAccessDenied());
        // The failed check-out must leave the mark in place, as the next line confirms.
        EXPECT_EQ(CheckOut(kMouseProduct), nullptr);
        EXPECT_TRUE(mouse->IsAccessDenied());
    }
    // Once the rule is in place, the next check-out opens it.
    bed.DenyAccess(node, false);
    // There is no Enumerate in between: the check-out itself tries the node again and clears the
    // mark when the open succeeds.
    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->IsAccessDenied());
}

// ---- Several collections on one node ----------------------------------------------------------

TEST_F(HidrawBackend, EveryTopLevelCollectionIsADeviceOfItsOwn) {
    bed.Add(FakeMouseWithPointer());
    StartController();
    ASSERT_EQ(controller->Devices().size(), 2u);

    const THidDevice* pointer = FindCollection(0x01);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->GetCaps().usage, 0x02);
    // Five bytes, the id included, the same size as the movement reports queued in the flood test.
    EXPECT_EQ(pointer->GetCaps().inputReportByteLength, 5);
    // The vendor collection's output report must not be credited to the pointer, though both come
    // from one descriptor.
    EXPECT_EQ(pointer->GetCaps().outputReportByteLength, 0);
    EXPECT_TRUE(HasInputReportId(pointer, 1));
    EXPECT_FALSE(HasInputReportId(pointer, 4));

    const THidDevice* vendor = FindCollection(0xFF32);
    ASSERT_NE(vendor, nullptr);
    EXPECT_EQ(vendor->GetCaps().usage, 0xFF32);
    EXPECT_EQ(vendor->GetCaps().inputReportByteLength, 64);
    EXPECT_EQ(vendor->GetCaps().outputReportByteLength, 64);
    EXPECT_EQ(vendor->GetCaps().featureReportByteLength, 51);
    EXPECT_TRUE(HasInputReportId(vendor, 4));
    EXPECT_FALSE(HasInputReportId(vendor, 1));

    // Both are the same interface.
    EXPECT_EQ(pointer->Path(), vendor->Path());
    EXPECT_EQ(pointer->Attributes().productId, kMouseProduct);
    EXPECT_EQ(vendor->Attributes().productId, kMouseProduct);
    EXPECT_EQ(vendor->GetProductName(), "PV21HK5 Gaming Mouse");
}

TEST_F(HidrawBackend, CollectionsShareTheNodeWhileAnyIsCheckedOut) {
    TFakeHidrawNode& node = bed.Add(FakeMouseWithPointer());
    StartController();
    THidDevice* vendor = CheckOutCollection(0xFF32);
    ASSERT_NE(vendor, nullptr);
    THidDevice* pointer = CheckOutCollection(0x01);
    ASSERT_NE(pointer, nullptr);
    // The second check-out joins the open node instead of opening it again.
    EXPECT_EQ(node.OpenCount(), 1);

    controller->CheckIn(pointer);
    // The vendor collection is still checked out, so the node has to stay open. The write below
    // shows that it is also still usable.
    EXPECT_EQ(node.OpenCount(), 1);
    TBytes frame(64, 0);
    frame[0] = 4;
    size_t written = 0;
    EXPECT_TRUE(vendor->WriteFile(frame.data(), frame.size(), written));

    controller->CheckIn(vendor);
    // Only the last check-in closes the node.
    EXPECT_EQ(node.OpenCount(), 0);
}

// One node: the pointer (report 1, 4 data bytes), a vendor collection the reader refuses (a pop
// without a push), a consumer collection that declares report 1 of the same length, and the
// mouse model's vendor collection.
TEST_F(HidrawBackend, AFaultyCollectionLeavesTheOthersAndASharedReportReachesEach) {
    TFakeHidDevice fake = FakeMouseWithPointer();
    const TBytes faulty = {0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02,
                           0xB4, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0xC0};
    const TBytes consumer = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75,
                             0x08, 0x95, 0x04, 0x09, 0xE9, 0x81, 0x02, 0xC0};
    const auto vendorStart = fake.descriptor.end() - sizeof kMouseReportDescriptor;
    fake.descriptor.insert(vendorStart, consumer.begin(), consumer.end());
    fake.descriptor.insert(fake.descriptor.begin() + 48, faulty.begin(), faulty.end());
    TFakeHidrawNode& node = bed.Add(fake);
    StartController();

    ASSERT_EQ(controller->Devices().size(), 3u);
    EXPECT_EQ(FindCollection(0xFF01), nullptr);
    ASSERT_NE(FindCollection(0xFF32), nullptr);
    THidDevice* pointer = CheckOutCollection(0x01);
    THidDevice* media = CheckOutCollection(0x0C);
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(media, nullptr);

    node.QueueInputReport({0x01, 0x11, 0x22, 0x33, 0x44});
    ASSERT_TRUE(WaitUntil([&] { return received.size() >= 2; }));
    EXPECT_EQ(received[0].device, pointer);
    EXPECT_EQ(received[1].device, media);
    EXPECT_EQ(received[1].data, (TBytes{0x11, 0x22, 0x33, 0x44}));
}

TEST_F(HidrawBackend, MovementFloodOnAnotherCollectionLeavesRepliesWhole) {
    TFakeHidrawNode& node = bed.Add(FakeMouseWithPointer());
    StartController();
    THidDevice* vendor = CheckOutCollection(0xFF32);
    ASSERT_NE(vendor, nullptr);

    // Starts with id 1, which belongs to the pointer collection. That collection is not checked
    // out here, so nobody is there to receive these reports.
    const TBytes movement = {0x01, 0x00, 0x05, 0xFB, 0x00};
    const auto reply = [](uint8_t code) {
        TBytes report(64, 0);
        report[0] = 4;
        report[1] = code;
        // A mark in the last byte shows a reply that was cut short or joined with another. The
        // receiver finds it at index 62, since the id is taken off the front.
        report[63] = 0x5A;
        return report;
    };
    constexpr int kFlood = 200;
    // With 200 movements ahead of each reply, the node delivers 402 reports in all, and only
    // numbers 201 and 402 may come through.
    for (int i = 0; i < kFlood; ++i) {
        node.QueueInputReport(movement);
    }
    node.QueueInputReport(reply(1));
    for (int i = 0; i < kFlood; ++i) {
        node.QueueInputReport(movement);
    }
    node.QueueInputReport(reply(3));

    // Also waits for the node's queue to run empty, so that the whole flood has been read before
    // anything is counted. The limit is raised to 20 seconds for the many reads.
    ASSERT_TRUE(WaitUntil([&] { return received.size() >= 2 && node.PendingReads() == 0; }, 20000));
    // One more pass gives a surplus report the chance to arrive, which the exact count below would
    // then catch.
    QCoreApplication::processEvents();
    // Every movement report was read and dropped; both replies came through whole, in order.
    ASSERT_EQ(received.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(received[i].device, vendor);
        EXPECT_EQ(received[i].reportId, 4);
        ASSERT_EQ(received[i].data.size(), 63u);
        EXPECT_EQ(received[i].data[62], 0x5A);
    }
    EXPECT_EQ(received[0].data[0], 1);
    EXPECT_EQ(received[1].data[0], 3);
    EXPECT_EQ(traces.size(), 2u) << "dropped reports are not traced";
}

TEST_F(HidrawBackend, ShortReplyIsPaddedToTheDeclaredLength) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);

    // Four bytes with the id, so three bytes of data arrive and the other 60 of the declared 63
    // must be filled with zeros.
    node.QueueInputReport({0x04, 0x01, 0x34, 0x12});
    ASSERT_TRUE(WaitUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].reportId, 4);
    TBytes expected(63, 0);
    expected[0] = 0x01;
    expected[1] = 0x34;
    expected[2] = 0x12;
    EXPECT_EQ(received[0].data, expected);
}

// ---- Hotplug --------------------------------------------------------------------------------

TEST_F(HidrawBackend, PlugAndUnplugReachTheController) {
    StartController();
    // The first scan announces itself even when it finds nothing, so later waits start from a
    // count of one.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(controller->Devices().empty());

    TFakeHidrawNode& node = bed.Add(FakeMouse());
    // Adding a node to the bed only creates it; the event that tells the backend about it is sent
    // separately.
    bed.SendAdd(node);
    ASSERT_TRUE(WaitForChange());
    ASSERT_EQ(controller->Devices().size(), 1u);

    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(IsHidDevicePresent(mouse));

    bed.Unplug(node);
    ASSERT_TRUE(WaitForChange());
    // The class still holds it: a valid object that is no longer plugged in.
    EXPECT_FALSE(mouse->IsPluggedIn());
    EXPECT_FALSE(IsHidDevicePresent(mouse));
    size_t written = 0;
    const uint8_t frame[64] = {4};
    // The write has to fail cleanly on the object that is still held, not reach for a node that is
    // gone.
    EXPECT_FALSE(mouse->WriteFile(frame, sizeof frame, written));
    // The node is closed at the unplug and does not wait for the check-in.
    EXPECT_EQ(node.OpenCount(), 0);

    // Takes the pointer by reference and sets it to null. The device is no longer plugged in, so
    // it also leaves the list here.
    controller->CheckIn(mouse);
    EXPECT_EQ(mouse, nullptr);
    EXPECT_TRUE(controller->Devices().empty());
}

TEST_F(HidrawBackend, UnplugOfAnIdleDeviceDropsItAtOnce) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    // A second device that stays, to show that the unplug removes the mouse alone.
    bed.Add(FakeKeyboard());
    StartController();
    ASSERT_EQ(controller->Devices().size(), 2u);

    bed.Unplug(node);
    ASSERT_TRUE(WaitForChange());
    // Nobody had the mouse checked out, so it disappears without a check-in, unlike the held one
    // in the test before.
    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_EQ(controller->Devices().front()->Attributes().productId, kKeyboardProduct);
}

TEST_F(HidrawBackend, AddEventForAKnownNodeMakesNoSecondDevice) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    ASSERT_EQ(controller->Devices().size(), 1u);

    // The monitor listens before the first scan, so a device plugged in during start-up is
    // both found by the scan and announced.
    bed.SendAdd(node);
    // The keyboard's event follows the repeated one for the mouse, so its arrival shows that the
    // backend has got past the repeat.
    TFakeHidrawNode& keyboard = bed.Add(FakeKeyboard());
    bed.SendAdd(keyboard);
    ASSERT_TRUE(WaitUntil([&] { return controller->Devices().size() >= 2; }));
    // A wrongly added second mouse could end the wait at two devices with the keyboard still to
    // come, so events run once more before the exact count.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->Devices().size(), 2u);
}

// The seat's access rules may come after the node (log-in, "udevadm trigger", a user switch)
// or go while it stays: udev says so with a change event.
TEST_F(HidrawBackend, ChangeEventAttachesANodeThatBecameUsableAndDetachesOneThatDidNot) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    bed.DenyAccess(node);
    TUnprivileged user(bed);
    StartController();
    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_TRUE(controller->Devices().front()->IsAccessDenied());
    EXPECT_EQ(CheckOut(kMouseProduct), nullptr);

    // A change that changes nothing makes no new device.
    bed.SendChange(node);
    EXPECT_FALSE(WaitUntil([&] { return changes > 1; }, 300));

    user.AsRoot([&] { bed.DenyAccess(node, false); });
    bed.SendChange(node);
    ASSERT_TRUE(WaitForChange());
    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_FALSE(controller->Devices().front()->IsAccessDenied());
    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);

    // Rights taken away: the class's device leaves, and what stays is a node without access.
    user.AsRoot([&] { bed.DenyAccess(node); });
    bed.SendChange(node);
    ASSERT_TRUE(WaitForChange());
    EXPECT_FALSE(mouse->IsPluggedIn());
    EXPECT_EQ(node.OpenCount(), 0);
    controller->CheckIn(mouse);
    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_TRUE(controller->Devices().front()->IsAccessDenied());
}

// Without udev there are no change events: the rescan looks again at a node it keeps as "no
// access".
TEST_F(HidrawBackend, WithoutUdevTheRescanRechecksANodeWithoutAccess) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    bed.DenyAccess(node);
    TUnprivileged user(bed);
    THidrawBackend::TOptions options;
    options.watch = THidrawBackend::TWatch::Rescan;
    options.rescanIntervalMs = 20;
    StartController(options);
    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_TRUE(controller->Devices().front()->IsAccessDenied());

    user.AsRoot([&] { bed.DenyAccess(node, false); });
    ASSERT_TRUE(WaitForChange());
    ASSERT_EQ(controller->Devices().size(), 1u);
    EXPECT_FALSE(controller->Devices().front()->IsAccessDenied());
    EXPECT_NE(CheckOut(kMouseProduct), nullptr);
}

TEST_F(HidrawBackend, WithoutUdevTimedRescansFindPlugAndUnplug) {
    THidrawBackend::TOptions options;
    options.watch = THidrawBackend::TWatch::Rescan;
    // Short enough for many rescans within the three seconds that WaitForChange allows.
    options.rescanIntervalMs = 20;
    StartController(options);
    EXPECT_TRUE(controller->Devices().empty());

    TFakeHidrawNode& node = bed.Add(FakeMouseWithPointer()); // no event at all
    ASSERT_TRUE(WaitForChange());
    // Both collections of the node must be listed by the time the change is announced.
    EXPECT_EQ(controller->Devices().size(), 2u);

    bed.RemoveSilently(node);
    ASSERT_TRUE(WaitForChange());
    EXPECT_TRUE(controller->Devices().empty());
}

TEST_F(HidrawBackend, RescanFindsChangesThatCameWithoutEvents) {
    // The monitor is active but is sent no event in this test, so only the explicit Enumerate
    // calls can find the changes.
    StartController();
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    controller->Enumerate();
    ASSERT_EQ(controller->Devices().size(), 1u);

    bed.RemoveSilently(node);
    controller->Enumerate();
    EXPECT_TRUE(controller->Devices().empty());
}

// ---- Transfers ------------------------------------------------------------------------------

TEST_F(HidrawBackend, NodeIsOpenOnlyWhileCheckedOut) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    EXPECT_EQ(node.Openings(), 0) << "enumeration asks udev, not the node";

    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(node.OpenCount(), 1);

    controller->CheckIn(mouse);
    EXPECT_EQ(node.OpenCount(), 0);
    size_t written = 0;
    const uint8_t frame[64] = {4};
    THidDevice* idle = Find(kMouseProduct);
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->WriteFile(frame, sizeof frame, written));
    EXPECT_TRUE(node.Writes().empty());
}

TEST_F(HidrawBackend, OutputAndFeatureReportsReachTheNode) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);

    TBytes frame(64, 0);
    frame[0] = 4;
    frame[1] = 0x81;
    // A value in the last byte makes a shortened frame differ from the one sent.
    frame[63] = 0xEE;
    size_t written = 0;
    EXPECT_TRUE(mouse->WriteFile(frame.data(), frame.size(), written));
    EXPECT_EQ(written, 64u);

    // Five bytes, far fewer than the declared feature length of 51. They must reach the node as
    // they are, without the padding that short input reports get.
    const TBytes keepAlive = {0x3F, 0x04, 0x03, 0x02, 0x01};
    EXPECT_TRUE(mouse->SetFeature(keepAlive.data(), keepAlive.size()));

    ASSERT_EQ(node.Writes().size(), 1u);
    EXPECT_EQ(node.Writes()[0], frame);
    ASSERT_EQ(node.Features().size(), 1u);
    EXPECT_EQ(node.Features()[0], keepAlive);

    // Both transfers are traced in the order they were made, each with its id in front.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].direction, 'o');
    EXPECT_EQ(traces[0].report, frame);
    EXPECT_EQ(traces[1].direction, 'f');
    EXPECT_EQ(traces[1].report, keepAlive);
}

TEST_F(HidrawBackend, RefusedTransfersFail) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);
    const TBytes frame(64, 4);
    // Starts at a value that no transfer here gives, so a call that fails without setting the
    // count would be noticed.
    size_t written = 99;

    // The node takes 32 of the 64 bytes. A partial write counts as a failure, yet the caller still
    // learns how much was accepted.
    node.SetWriteResult(32);
    EXPECT_FALSE(mouse->WriteFile(frame.data(), frame.size(), written));
    EXPECT_EQ(written, 32u);

    // On an error the count must be 0, not the -1 of the system call and not the 32 left from the
    // write before.
    node.SetWriteResult(-1, EPIPE);
    EXPECT_FALSE(mouse->WriteFile(frame.data(), frame.size(), written));
    EXPECT_EQ(written, 0u);

    node.SetFeatureError(EPIPE);
    const TBytes keepAlive = {0x3F, 1, 2, 3, 4};
    EXPECT_FALSE(mouse->SetFeature(keepAlive.data(), keepAlive.size()));
}

TEST_F(HidrawBackend, InputReportsArriveInOrderWithTheirId) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);

    for (uint8_t code = 1; code <= 3; ++code) {
        TBytes report(64, 0);
        report[0] = 4;
        report[1] = code;
        // Differs per report, so the order can be checked at both ends: the first report carries 1
        // and 0xA1, the third 3 and 0xA3.
        report[63] = static_cast<uint8_t>(0xA0 + code);
        node.QueueInputReport(report);
    }
    ASSERT_TRUE(WaitUntil([&] { return received.size() >= 3; }));
    ASSERT_EQ(received.size(), 3u);
    for (uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(received[i].device, mouse);
        EXPECT_EQ(received[i].reportId, 4);
        ASSERT_EQ(received[i].data.size(), 63u);
        EXPECT_EQ(received[i].data[0], i + 1);
        EXPECT_EQ(received[i].data[62], 0xA1 + i);
    }
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0].direction, 'i');
    // The trace holds all 64 bytes, one more than the data handler received, because it keeps the
    // id.
    EXPECT_EQ(traces[0].report.size(), 64u);
}

TEST_F(HidrawBackend, NodeThatCannotBeOpenedIsNotCheckedOut) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    // Broken only after the scan, so the controller still lists the device and it is the open
    // during check-out that fails.
    bed.BreakNode(node);
    EXPECT_EQ(CheckOut(kMouseProduct), nullptr);
    EXPECT_FALSE(Find(kMouseProduct)->IsCheckedOut());
    EXPECT_FALSE(Find(kMouseProduct)->IsAccessDenied()) << "a missing node is no matter of rights";
}

// A node that fails a read because its device left is treated as unplugged, even before
// udev's event arrives.
class HidrawReadFailure : public HidrawBackend, public ::testing::WithParamInterface<int> {};

TEST_P(HidrawReadFailure, MeansTheDeviceLeft) {
    TFakeHidrawNode& node = bed.Add(FakeMouse());
    StartController();
    THidDevice* mouse = CheckOut(kMouseProduct);
    ASSERT_NE(mouse, nullptr);

    node.QueueReadError(GetParam());
    // No udev event has been sent yet, so this change can only come from the failed read.
    ASSERT_TRUE(WaitForChange());
    EXPECT_FALSE(mouse->IsPluggedIn());
    EXPECT_EQ(node.OpenCount(), 0);

    // udev's late event for the same node changes nothing more.
    bed.Unplug(node);
    // Lets the late event be handled while the device is still held, before the check-in drops it.
    QCoreApplication::processEvents();
    controller->CheckIn(mouse);
    EXPECT_TRUE(controller->Devices().empty());
}

// GoogleTest needs a different name for each value of a suite, so a further errno also needs a
// name of its own in this lambda.
INSTANTIATE_TEST_SUITE_P(Errors, HidrawReadFailure, ::testing::Values(ENODEV, EIO),
                         [](const auto& info) { return info.param == ENODEV ? "ENODEV" : "EIO"; });

} // namespace
} // namespace kavix
