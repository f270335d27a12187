/*
 * Checks the X11 backend twice: against a fake server whose pointers have the libinput properties,
 * and against a real Xvfb server whose pointer has none. TX11SystemSettings owns its TX11Input, so
 * the fake is reached through a plain pointer kept aside, while the real server is watched over a
 * second connection. Where libinput properties exist, speed and acceleration go to the devices;
 * otherwise they go to the core pointer control. Once a mouse is named with SetPointerDevice, the
 * pointers of other products are left alone.
 */
#include "XvfbServer.h"
#include "desktop/DesktopScales.h"
#include "desktop/DesktopSettings.h"
#include "desktop/ScaleRoundTrip.h"
#include "desktop/X11Input.h"
#include "desktop/X11SystemSettings.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kavix::test {
namespace {

constexpr char kSpeed[] = "libinput Accel Speed";
constexpr char kProfile[] = "libinput Accel Profile Enabled";

// A server whose pointers run under the libinput driver, which the test server lacks.
class TFakeX11Input : public TX11Input {
public:
    // A device has a property when the map of that type holds an entry for it, so a test gives a
    // pointer its properties just by filling the maps.
    struct TDevice {
        std::map<std::string, std::vector<float>> floats;
        std::map<std::string, std::vector<uint8_t>> bytes;
        bool gone = false; // unplugged after it was listed: every call on it fails
        uint32_t vendor = 0;
        uint32_t product = 0;
    };

    // Lists devices that are gone too. That is how a test gets a pointer that was there when the
    // list was made and fails when it is used.
    std::vector<int> PointersWith(const char* property) override {
        std::vector<int> found;
        for (const auto& [id, device] : devices) {
            if (device.floats.count(property) || device.bytes.count(property)) {
                found.push_back(id);
            }
        }
        return found;
    }
    bool GetProductId(int id, uint32_t& vendor, uint32_t& product) override {
        const auto device = devices.find(id);
        if (device == devices.end() || device->second.gone) {
            return false;
        }
        vendor = device->second.vendor;
        product = device->second.product;
        return true;
    }
    bool GetFloats(int id, const char* property, std::vector<float>& values) override {
        return Read(id, &TDevice::floats, property, values);
    }
    bool SetFloats(int id, const char* property, const std::vector<float>& values) override {
        return Write(id, &TDevice::floats, property, values);
    }
    bool GetBytes(int id, const char* property, std::vector<uint8_t>& values) override {
        return Read(id, &TDevice::bytes, property, values);
    }
    bool SetBytes(int id, const char* property, const std::vector<uint8_t>& values) override {
        return Write(id, &TDevice::bytes, property, values);
    }
    bool GetPointerControl(TPointerControl& out) override {
        out = control;
        return true;
    }
    bool SetPointerControl(const TPointerControl& in) override {
        control = in;
        // Counts the writes, so that a test can tell that none took place even if the values would
        // be the same.
        ++controlChanges;
        return true;
    }
    bool GetAutoRepeat(int& delay, int& interval) override {
        delay = delayMs;
        interval = intervalMs;
        return true;
    }
    bool SetAutoRepeat(int delay, int interval) override {
        delayMs = delay;
        intervalMs = interval;
        return true;
    }

    // Ordered by id, so the pointers are listed from the lowest id up.
    std::map<int, TDevice> devices;
    TPointerControl control;
    int controlChanges = 0;
    // XKB's defaults, as a fresh server has them.
    int delayMs = 660;
    int intervalMs = 40;

private:
    // The pointer to member picks the map for floats or for bytes, so both types share one set of
    // rules. On failure `values` stays as it was.
    template <typename T>
    bool Read(int id, std::map<std::string, std::vector<T>> TDevice::*kind, const char* property,
              std::vector<T>& values) {
        const auto device = devices.find(id);
        if (device == devices.end() || device->second.gone) {
            return false;
        }
        const auto found = (device->second.*kind).find(property);
        if (found == (device->second.*kind).end()) {
            return false;
        }
        values = found->second;
        return true;
    }
    // Changes an existing property and does not create one, as a write to a pointer without the
    // property has to fail.
    template <typename T>
    bool Write(int id, std::map<std::string, std::vector<T>> TDevice::*kind, const char* property,
               const std::vector<T>& values) {
        const auto device = devices.find(id);
        if (device == devices.end() || device->second.gone ||
            !(device->second.*kind).count(property)) {
            return false;
        }
        // The check above has made sure that the entry exists, so [] adds nothing here.
        auto& stored = (device->second.*kind)[property];
        if (stored.size() != values.size()) {
            return false; // the driver refuses another number of items
        }
        stored = values;
        return true;
    }
};

// Two mice under libinput, one of a driver that knows the custom profile too.
class X11LibinputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<TFakeX11Input>();
        // Taken before the move below; the fake then belongs to the settings and lives as long as
        // they do.
        server = fake.get();
        server->devices[8].floats[kSpeed] = {0.0f};
        // One byte per profile, with 1 for the one in use: first the adaptive, then the flat one.
        // The second device has a third byte, and a write must have the same length as the
        // property.
        server->devices[8].bytes[kProfile] = {1, 0};
        server->devices[11].floats[kSpeed] = {0.3f};
        server->devices[11].bytes[kProfile] = {1, 0, 0};
        settings = std::make_unique<TX11SystemSettings>(std::move(fake));
    }

    TFakeX11Input* server = nullptr;
    std::unique_ptr<TX11SystemSettings> settings;
};

TEST_F(X11LibinputTest, WholeScalesRoundTripOnEveryPointerAndLeaveTheCoreControlAlone) {
    ExpectWholeScalesRoundTrip(*settings);
    // The count covers the whole round trip, so not one of its steps fell back to the core
    // control.
    EXPECT_EQ(server->controlChanges, 0) << "libinput ignores the core pointer control";

    ASSERT_TRUE(settings->SetPointerSpeed(15));
    ASSERT_TRUE(settings->SetAcceleration(false));
    // The pointers started at 0.0 and 0.3; speed 15 brings both to 0.5.
    for (int id : {8, 11}) {
        EXPECT_EQ(server->devices[id].floats[kSpeed], std::vector<float>{0.5f}) << id;
    }
    EXPECT_EQ(server->devices[8].bytes[kProfile], (std::vector<uint8_t>{0, 1}));
    // The third byte is written as 0 and not left out, since the fake refuses two bytes for a
    // property of three.
    EXPECT_EQ(server->devices[11].bytes[kProfile], (std::vector<uint8_t>{0, 1, 0}));
    ASSERT_TRUE(settings->SetAcceleration(true));
    EXPECT_EQ(server->devices[11].bytes[kProfile], (std::vector<uint8_t>{1, 0, 0}));
}

TEST_F(X11LibinputTest, APointerUnpluggedMeanwhileFailsTheChangeButTheOthersTakeIt) {
    // 8 is the lower id and comes first in the list, so a backend that stopped at the first
    // failure would not get to 11.
    server->devices[8].gone = true;
    EXPECT_FALSE(settings->SetPointerSpeed(3));
    EXPECT_FALSE(settings->SetAcceleration(false));
    // Speed 3 is seven steps below the middle speed 10, at 0.1 a step: -0.7. False above therefore
    // does not mean that nothing was changed.
    EXPECT_EQ(server->devices[11].floats[kSpeed], std::vector<float>{-0.7f});
    EXPECT_EQ(server->devices[11].bytes[kProfile], (std::vector<uint8_t>{0, 1, 0}));
}

TEST_F(X11LibinputTest, OnceTheMouseIsKnownOnlyItsPointersChange) {
    server->devices[8].vendor = 0x1209;
    server->devices[8].product = 0x4b50;
    server->devices[11].vendor = 0x06cb; // a touchpad
    server->devices[11].product = 0x7e7e;
    // Differs from the other pointer's speed, so that the reading below shows which device it came
    // from.
    server->devices[11].floats[kSpeed] = {-0.3f};
    settings->SetPointerDevice(0x1209, 0x4b50, "Kavix PV21HK5 Gaming Mouse");
    ASSERT_TRUE(settings->SetPointerSpeed(15));
    ASSERT_TRUE(settings->SetAcceleration(false));
    EXPECT_EQ(server->devices[8].floats[kSpeed], std::vector<float>{0.5f});
    EXPECT_EQ(server->devices[8].bytes[kProfile], (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(server->devices[11].floats[kSpeed], std::vector<float>{-0.3f});
    EXPECT_EQ(server->devices[11].bytes[kProfile], (std::vector<uint8_t>{1, 0, 0}));
    int speed = 0;
    ASSERT_TRUE(settings->GetPointerSpeed(speed));
    // Read from the named mouse; the touchpad's -0.3 would give 7.
    EXPECT_EQ(speed, 15);

    // A mouse the server does not list as a pointer: nothing changes, the core control neither.
    settings->SetPointerDevice(0x1209, 0x4b51, "Kavix QK408RB Gaming Keyboard");
    EXPECT_FALSE(settings->SetPointerSpeed(3));
    EXPECT_FALSE(settings->SetAcceleration(true));
    // With no matching pointer there is no speed to report, so reading fails as well as writing.
    EXPECT_FALSE(settings->GetPointerSpeed(speed));
    EXPECT_EQ(server->devices[8].floats[kSpeed], std::vector<float>{0.5f});
    EXPECT_EQ(server->devices[11].floats[kSpeed], std::vector<float>{-0.3f});
    EXPECT_EQ(server->controlChanges, 0);
}

TEST(X11Settings, ValuesX11HasNoSettingForAreUnsupported) {
    // A server without a single pointer: what is supported depends on X11 and not on the devices
    // present.
    auto fake = std::make_unique<TFakeX11Input>();
    TX11SystemSettings settings(std::move(fake));
    int value = 7;
    EXPECT_FALSE(settings.IsSupported(TSystemValue::DoubleClickTime));
    EXPECT_FALSE(settings.IsSupported(TSystemValue::WheelLines));
    EXPECT_FALSE(settings.SetDoubleClickTime(500));
    EXPECT_FALSE(settings.GetDoubleClickTime(value));
    EXPECT_FALSE(settings.SetWheelLines(3));
    EXPECT_FALSE(settings.GetWheelLines(value));
    EXPECT_EQ(value, 7);
    for (TSystemValue v : {TSystemValue::Acceleration, TSystemValue::PointerSpeed,
                           TSystemValue::RepeatDelay, TSystemValue::RepeatRate}) {
        EXPECT_TRUE(settings.IsSupported(v)) << static_cast<int>(v);
    }
}

// The backend against a real X server: Xvfb's pointer has no libinput properties, so the core
// pointer control carries speed and acceleration, and XKB the key repeat.
class X11ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty display name means that there is no server to talk to. The tests are then
        // skipped.
        if (xvfb.Display().empty()) {
            GTEST_SKIP() << "Xvfb is not installed or did not start (package xvfb)";
        }
        auto input = OpenX11Input(xvfb.Display());
        ASSERT_TRUE(input) << xvfb.Display();
        settings = std::make_unique<TX11SystemSettings>(std::move(input));
        // What another client of the server sees.
        observer = OpenX11Input(xvfb.Display());
        ASSERT_TRUE(observer);
    }

    // Declared first and so destroyed last: both connections are closed before the server ends.
    TXvfbServer xvfb;
    std::unique_ptr<TX11SystemSettings> settings;
    std::unique_ptr<TX11Input> observer;
};

TEST_F(X11ServerTest, WholeScalesRoundTripThroughTheServer) {
    // Makes sure that the round trip takes the way over the core control; with a libinput property
    // it would test the same way as the fake.
    EXPECT_TRUE(observer->PointersWith(kSpeed).empty());
    ExpectWholeScalesRoundTrip(*settings);
}

TEST_F(X11ServerTest, TheServerHoldsTheMultiplierThresholdAndRepeatInItsUnits) {
    ASSERT_TRUE(settings->SetAcceleration(true));
    ASSERT_TRUE(settings->SetPointerSpeed(15));
    TX11Input::TPointerControl control;
    ASSERT_TRUE(observer->GetPointerControl(control));
    // Speed 15 is a multiplier of 3. Multiplying crosswise accepts any form of the fraction, 3/1
    // as well as 30/10.
    EXPECT_EQ(control.numerator * 10, 30 * control.denominator);
    EXPECT_EQ(control.threshold, 4);

    ASSERT_TRUE(settings->SetAcceleration(false));
    ASSERT_TRUE(observer->GetPointerControl(control));
    // The threshold is the motion beyond which the multiplier works, so acceleration is told by
    // the threshold and speed by the fraction. Changing one must keep the other.
    EXPECT_EQ(control.threshold, 1) << "every motion multiplied: speed without acceleration";
    EXPECT_EQ(control.numerator * 10, 30 * control.denominator) << "the speed stays";

    ASSERT_TRUE(settings->SetRepeatDelay(2, true));
    ASSERT_TRUE(settings->SetRepeatRate(31, true));
    int delayMs = 0, intervalMs = 0;
    ASSERT_TRUE(observer->GetAutoRepeat(delayMs, intervalMs));
    EXPECT_EQ(delayMs, 750);
    EXPECT_EQ(intervalMs, 33);
    // X11 has no store to protect, so a try-out goes straight to the server.
    ASSERT_TRUE(settings->SetRepeatDelay(0, false));
    ASSERT_TRUE(observer->GetAutoRepeat(delayMs, intervalMs));
    EXPECT_EQ(delayMs, 250);
    // Delay and interval are set by one call, so a change of the delay has to hand the current
    // interval on.
    EXPECT_EQ(intervalMs, 33) << "the rate stays";

    // The server's defaults (2 × beyond 4 pixels; XKB's 660 ms and 40 ms) read as the nearest
    // steps.
    ASSERT_TRUE(observer->SetPointerControl({2, 1, 4}));
    ASSERT_TRUE(observer->SetAutoRepeat(660, 40));
    int speed = 0, delay = -1, rate = -1;
    bool on = false;
    ASSERT_TRUE(settings->GetPointerSpeed(speed));
    ASSERT_TRUE(settings->GetAcceleration(on));
    ASSERT_TRUE(settings->GetRepeatDelay(delay));
    ASSERT_TRUE(settings->GetRepeatRate(rate));
    // A multiplier of 2 is the middle speed, as 3 was speed 15.
    EXPECT_EQ(speed, 10);
    EXPECT_TRUE(on);
    // From 660 it is 90 ms to 750 but 160 ms to 500, so the server's default reads as step 2.
    EXPECT_EQ(delay, 2);
    EXPECT_EQ(rate, NearestStep(kRepeatIntervalsMs, 40));
}

TEST_F(X11ServerTest, APropertyOrDeviceTheServerLacksAnswersFalseInsteadOfEndingTheProgram) {
    // The server knows the property but not the device: it answers with an error.
    std::vector<uint8_t> bytes;
    // Xlib's default error handler ends the whole process on such an error, so merely getting to
    // the next line is part of the test.
    EXPECT_FALSE(observer->GetBytes(9999, "Device Enabled", bytes));
    EXPECT_FALSE(observer->SetBytes(9999, "Device Enabled", {1}));
    // A fraction with denominator 0 is refused by the server with an error as well.
    EXPECT_FALSE(observer->SetPointerControl({0, 0, 4}));
    // The connection still works afterwards.
    TX11Input::TPointerControl control;
    EXPECT_TRUE(observer->GetPointerControl(control));
}

TEST_F(X11ServerTest, AnX11SessionOfAnotherDesktopGetsTheServersSettings) {
    // CreateDesktopSettings takes its choice from the environment, so the test describes an XFCE
    // session on the Xvfb server for the length of that one call.
    const QByteArray saved[] = {qgetenv("XDG_CURRENT_DESKTOP"), qgetenv("XDG_SESSION_TYPE"),
                                qgetenv("DISPLAY")};
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    qputenv("XDG_SESSION_TYPE", "x11");
    qputenv("DISPLAY", QByteArray::fromStdString(xvfb.Display()));
    const std::unique_ptr<TSystemSettings> chosen = CreateDesktopSettings();
    // Restored before the first ASSERT, which could otherwise leave the function with the changed
    // values. The chosen settings keep the connection they have opened.
    qputenv("XDG_CURRENT_DESKTOP", saved[0]);
    qputenv("XDG_SESSION_TYPE", saved[1]);
    qputenv("DISPLAY", saved[2]);

    ASSERT_TRUE(chosen);
    // Wheel lines tell the two apart, since the X11 backend has no setting for them.
    EXPECT_FALSE(chosen->IsSupported(TSystemValue::WheelLines)) << "not the in-memory settings";
    ASSERT_TRUE(chosen->SetRepeatDelay(3, true));
    int delayMs = 0, intervalMs = 0;
    ASSERT_TRUE(observer->GetAutoRepeat(delayMs, intervalMs));
    // Step 3 seen by the observer proves that the chosen settings talk to this very server.
    EXPECT_EQ(delayMs, 1000);
}

} // namespace
} // namespace kavix::test
