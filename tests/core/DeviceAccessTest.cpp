/*
 * Checks how the core treats devices it may not open, and which USB ids it regards as its own. An
 * emulated mouse refuses access, and a log capture counts the hints given to the user over several
 * device changes. The id test writes a device ini of its own and asks the core about pairs of
 * vendor and product ids.
 */
#include "app/core/DeviceAccess.h"

#include "CoreFixture.h"

#include <QtMessageHandler>

namespace kavix::test {
namespace {

// Gathers the warnings logged while it lives.
class TLogCapture {
public:
    // The message handler is a plain function without an object, so the lines are static. Only one
    // capture can be in use at a time, and each starts with an empty list.
    TLogCapture() {
        lines = {};
        previous = qInstallMessageHandler(&TLogCapture::Handle);
    }
    ~TLogCapture() { qInstallMessageHandler(previous); }
    static QStringList Lines() { return lines; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Other kinds of message are dropped while the capture lives, as nothing is passed on to
        // the previous handler.
        if (type == QtWarningMsg) {
            lines << text;
        }
    }
    static inline QStringList lines;
    QtMessageHandler previous;
};

class DeviceAccessTest : public CoreFixture {};

TEST_F(DeviceAccessTest, PluggedDeviceThatCannotBeOpenedIsNamedOnceWithTheFix) {
    QStringList failure;
    TDriverCore& c = MakeCore({"mouse"});
    ASSERT_TRUE(c.LoadConfiguration(failure));
    TEmulatedHidDevice* device = c.Emulated()->Find(QStringLiteral("PV21HK5"));
    ASSERT_NE(device, nullptr);
    // Access is denied before events are enabled, so the very first enumeration already meets the
    // closed device.
    device->DenyAccess(true);
    TClassDevice& keyboard = *c.registry.At(0);
    TClassDevice& mouse = *c.registry.At(1);

    TLogCapture log;
    c.EnableEvents();
    EXPECT_FALSE(mouse.IsPresent());
    EXPECT_EQ(FindDeniedDevice(mouse, c.Controller()), device);
    EXPECT_EQ(FindDeniedDevice(keyboard, c.Controller()), nullptr) << "another model's device";

    // A second change with the device still closed; the count of one below covers both.
    c.HandleDeviceChange();
    const QStringList hints = log.Lines().filter(QStringLiteral("may not open"));
    ASSERT_EQ(hints.size(), 1) << "once, not at every device change";
    EXPECT_TRUE(hints[0].contains(QStringLiteral("PV21HK5")));
    EXPECT_TRUE(hints[0].contains(device->Path()));
    EXPECT_TRUE(hints[0].contains(QStringLiteral("udev rule")));
    EXPECT_TRUE(hints[0].contains(QStringLiteral("README.md")));

    // With access granted the class binds it, and nothing is denied any more.
    device->DenyAccess(false);
    // Granting access binds nothing by itself; the class tries again when the next change is
    // handled.
    c.HandleDeviceChange();
    EXPECT_TRUE(mouse.IsPresent());
    EXPECT_EQ(FindDeniedDevice(mouse, c.Controller()), nullptr);
}

// The kernel's devices the program looks at: the models' ids as their inis name them, and the
// interfaces their firmware updates go through, which no ini names.
TEST_F(DeviceAccessTest, OwnDevicesAreTheModelsAndTheirFirmwareInterfaces) {
    // Written before the core loads, so this file is used in place of the template. The ids are
    // hexadecimal: "1234" is read as 0x1234.
    WriteAll(DataFile(QStringLiteral("PV21HK5_config.ini")),
             "[Setting]\r\nVID=1234\r\nPID=5678\r\nActiveProfile=0\r\n");
    QStringList failure;
    TDriverCore& c = MakeCore();
    ASSERT_TRUE(c.LoadConfiguration(failure));

    EXPECT_TRUE(c.IsOwnDeviceId(0x1234, 0x5678)) << "the mouse, as its ini names it";
    EXPECT_FALSE(c.IsOwnDeviceId(0x1209, 0x4B50)) << "the mouse's template ids, not in use";
    EXPECT_TRUE(c.IsOwnDeviceId(0x1209, 0x4B51)) << "the keyboard, and its bootloader";
    EXPECT_TRUE(c.IsOwnDeviceId(0x062A, 0x32AB)) << "the mouse's programming interface";
    EXPECT_FALSE(c.IsOwnDeviceId(0x1050, 0x0407)) << "a security key";
    // Both numbers occur among the driver's own devices, but not together, so the ids have to
    // match as a pair.
    EXPECT_FALSE(c.IsOwnDeviceId(0x1234, 0x4B51)) << "one id alone";
}

} // namespace
} // namespace kavix::test
