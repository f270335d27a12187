/*
 * Checks how the controller hands an input report to its reader: the report id is split off and
 * data shorter than the descriptor declares is filled up with zeros, while the trace callback gets
 * the raw bytes. A scripted device is plugged into an emulated backend, found by enumeration and
 * checked out; one report is then sent, and pending Qt events are processed before the checks.
 */
#include "hid/HidController.h"

#include "hid/ModelDescriptors.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "support/CaseNames.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavix {
namespace {

using TBytes = std::vector<uint8_t>;

// Unnumbered boot keyboard: 8-byte input reports, a 1-byte LED output report.
const TBytes kBootKeyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x75, 0x08, 0x95,
                              0x08, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0x05, 0x08, 0x75, 0x01,
                              0x95, 0x08, 0x19, 0x01, 0x29, 0x08, 0x91, 0x02, 0xC0};

// A device that sends what the test gives it.
class TScriptedDevice : public TVirtualDevice {
public:
    explicit TScriptedDevice(TBytes descriptor) : descriptor(std::move(descriptor)) {}
    std::vector<uint8_t> ReportDescriptor() const override { return descriptor; }
    THidAttributes Attributes() const override { return {0x1209, 0x0001, 0x0100}; }
    QString ProductName() const override { return QStringLiteral("scripted"); }
    QString Name() const override { return QStringLiteral("scripted"); }
    void OnOutputReport(const uint8_t*, size_t) override {}
    bool OnFeatureReport(const uint8_t*, size_t) override { return true; }
    void Send(TBytes report) { Reply(std::move(report)); }

private:
    TBytes descriptor;
};

struct TReceived {
    uint8_t reportId;
    TBytes data;
};

// For a numbered descriptor, sent starts with the id byte and data leaves it out; for an
// unnumbered one, reportId is 0 and data starts with the first byte sent.
struct TPadCase {
    const char* name;
    TBytes descriptor;
    TBytes sent;
    uint8_t reportId;
    TBytes data; // what the reader must see
};
void PrintTo(const TPadCase& c, std::ostream* os) {
    *os << c.name;
}

// Fills head up with zeros to size: Bytes({0x04, 0x07}, 64) is the two bytes and 62 zeros. A size
// below the length of head would cut it.
TBytes Bytes(std::initializer_list<uint8_t> head, size_t size) {
    TBytes bytes(head);
    bytes.resize(size, 0);
    return bytes;
}

class ShortInputReports : public ::testing::TestWithParam<TPadCase> {};

TEST_P(ShortInputReports, ArePaddedWithZerosToTheDeclaredLength) {
    const TPadCase& c = GetParam();
    THidController controller;
    auto backend = std::make_unique<TEmulatedHidBackend>();
    // Plain pointers are kept because the moves leave backend and model empty.
    TEmulatedHidBackend* emulated = backend.get();
    controller.AddBackend(std::move(backend));
    auto model = std::make_unique<TScriptedDevice>(c.descriptor);
    TScriptedDevice* device = model.get();
    ASSERT_NE(emulated->Plug(std::move(model)), nullptr);
    std::vector<TReceived> received;
    controller.OnDeviceData = [&](THidDevice*, uint8_t id, const uint8_t* data, uint16_t size) {
        received.push_back({id, TBytes(data, data + size)});
    };
    TBytes traced;
    controller.OnTrace = [&](THidDevice*, char, const uint8_t* report, size_t size) {
        traced.assign(report, report + size);
    };
    controller.Enumerate();
    // The predicate accepts any device, which is enough because each descriptor in the table has a
    // single top-level collection.
    ASSERT_NE(controller.CheckOutByCallback([](THidDevice*) { return true; }), nullptr);

    device->Send(c.sent);
    QCoreApplication::processEvents();
    // Fatal on a mismatch, since the checks below index received[0].
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].reportId, c.reportId);
    EXPECT_EQ(received[0].data, c.data);
    EXPECT_EQ(traced, c.sent) << "the trace shows what the device sent";
}

const TBytes kMouse(std::begin(kMouseReportDescriptor), std::end(kMouseReportDescriptor));

// The mouse's input report is 64 bytes with its id, so five bytes sent give four of data and 59
// zeros. Seventy bytes sent give 69, as a longer report is not cut to the declared length. The
// keyboard has no id byte, so its three bytes grow to eight.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortInputReports,
    ::testing::Values(TPadCase{"ReplyOfFiveBytes",
                               kMouse,
                               {0x04, 0x01, 0x34, 0x12, 0x00},
                               0x04,
                               Bytes({0x01, 0x34, 0x12, 0x00}, 63)},
                      TPadCase{"IdByteAlone", kMouse, {0x04}, 0x04, TBytes(63, 0)},
                      TPadCase{"FullLengthUntouched", kMouse, Bytes({0x04, 0x07}, 64), 0x04,
                               Bytes({0x07}, 63)},
                      TPadCase{"LongerThanDeclaredUntouched", kMouse, Bytes({0x04, 0x07}, 70), 0x04,
                               Bytes({0x07}, 69)},
                      TPadCase{"UnnumberedReport",
                               kBootKeyboard,
                               {0x02, 0x00, 0x04},
                               0x00,
                               Bytes({0x02, 0x00, 0x04}, 8)}),
    TCaseName());

} // namespace
} // namespace kavix
