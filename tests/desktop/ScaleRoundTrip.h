/*
 * Holds the round trip that the tests of several backends share: it sets each step of a scale,
 * reads it back and finally tries values outside the scales. It leaves the backend at speed 20,
 * delay 3, rate 31 and acceleration on. A failed ASSERT ends this function, not the test that
 * called it.
 */
#pragma once

#include "util/SystemSettings.h"

#include <gtest/gtest.h>

namespace kavix::test {

// Every value of the program's scales, set and read back, on one backend.
inline void ExpectWholeScalesRoundTrip(TSystemSettings& settings) {
    for (int speed = 1; speed <= 20; ++speed) {
        ASSERT_TRUE(settings.SetPointerSpeed(speed)) << speed;
        int back = 0;
        ASSERT_TRUE(settings.GetPointerSpeed(back));
        EXPECT_EQ(back, speed);
    }
    for (int delay = 0; delay <= 3; ++delay) {
        ASSERT_TRUE(settings.SetRepeatDelay(delay, true));
        // Starts outside the scale, because 0 is a valid step and would hide a getter that writes
        // nothing.
        int back = -1;
        ASSERT_TRUE(settings.GetRepeatDelay(back));
        EXPECT_EQ(back, delay);
    }
    for (int rate = 0; rate <= 31; ++rate) {
        ASSERT_TRUE(settings.SetRepeatRate(rate, true));
        int back = -1;
        ASSERT_TRUE(settings.GetRepeatRate(back));
        EXPECT_EQ(back, rate);
    }
    // Three values cover the switch in both directions.
    for (bool on : {true, false, true}) {
        ASSERT_TRUE(settings.SetAcceleration(on));
        bool back = !on;
        ASSERT_TRUE(settings.GetAcceleration(back));
        EXPECT_EQ(back, on);
    }
    for (int ms : {200, 500, 900}) {
        // X11 has no double-click time, so a backend may leave this scale out.
        if (!settings.IsSupported(TSystemValue::DoubleClickTime)) {
            break;
        }
        ASSERT_TRUE(settings.SetDoubleClickTime(ms));
        int back = 0;
        ASSERT_TRUE(settings.GetDoubleClickTime(back));
        EXPECT_EQ(back, ms);
    }
    // Out of the scales: refused, nothing changes.
    EXPECT_FALSE(settings.SetPointerSpeed(0));
    EXPECT_FALSE(settings.SetPointerSpeed(21));
    EXPECT_FALSE(settings.SetRepeatDelay(4, true));
    EXPECT_FALSE(settings.SetRepeatRate(-1, true));
    int speed = 0;
    settings.GetPointerSpeed(speed);
    // 20 is the last speed the first loop set, so neither 0 nor 21 was pulled to the nearest end
    // and stored.
    EXPECT_EQ(speed, 20);
}

} // namespace kavix::test
