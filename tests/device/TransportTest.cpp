/*
 * Checks the transfer layer below the mouse commands: framing, matching a reply to its command,
 * time-outs, pacing, and losing the device during a wait. A scripted mouse records the output it
 * receives and answers, stays silent or is given a fault. SendCommand runs the event loop while it
 * waits, so timers started before the call act in the middle of it. Where time matters a fake tick
 * replaces the clock, and tests with a time-out finish without real waiting.
 */
#include "support/DeviceFixture.h"

#include <QTimer>

namespace kavix::test {
namespace {

class TransportTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        auto model = std::make_unique<TScriptedMouse>();
        scripted = model.get();
        device = Plug(std::move(model));
        ASSERT_TRUE(mouse->IsPresent());
        // Plugging in may already have caused traffic, and the tests count transfers from zero.
        scripted->outputs.clear();
        scripted->outputTicks.clear();
        features.clear();
    }

    TScriptedMouse* scripted = nullptr;
    TEmulatedHidDevice* device = nullptr;
};

TEST_F(TransportTest, CommandIsFramedAndEndsOnItsEcho) {
    const uint8_t data[3] = {0xAA, 0xBB, 0xCC};
    EXPECT_TRUE(mouse->SendCommand(5, 0xBE02, data, 3));
    ASSERT_EQ(scripted->outputs.size(), 1u);
    EXPECT_EQ(scripted->outputs[0], std::vector<uint8_t>({0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(mouse->lastReplyCommand, 5);
    EXPECT_FALSE(mouse->busy);
}

TEST_F(TransportTest, LengthLimitIs251) {
    std::vector<uint8_t> data(252, 0x11);
    // 77 is a marker. A refused command has to return before it touches the state of the last
    // reply.
    mouse->lastReplyCommand = 77;
    EXPECT_FALSE(mouse->SendCommand(4, 0, data.data(), 252));
    EXPECT_TRUE(scripted->outputs.empty()) << "a refused command writes nothing";
    EXPECT_EQ(mouse->lastReplyCommand, 77);

    // 251 is framed; the 64-byte report carries what fits.
    EXPECT_TRUE(mouse->SendCommand(4, 0, data.data(), 251));
    ASSERT_EQ(scripted->outputs.size(), 1u);
    // Five of the report's 64 bytes are taken by its ID and header, which leaves 59 for data.
    EXPECT_EQ(scripted->outputs[0].size(), 59u);
}

TEST_F(TransportTest, WrongReplyCodeDoesNotEndTheWait) {
    TFakeTick tick(5000, 1); // every read moves a millisecond on
    device->SetFault(TEmulatedFault::WrongCommandCode);
    const uint32_t before = tick.now;
    EXPECT_FALSE(mouse->SendCommand(3, 0xC000, nullptr, 0));
    // The elapsed time shows that the wait ran to its limit and was not cut short by the wrong
    // reply.
    EXPECT_GE(tick.now - before, TClassDevice::REPLY_TIMEOUT_MS);
    EXPECT_NE(mouse->lastReplyCommand, 3);
}

TEST_F(TransportTest, RightCodeAfterAWrongOneEndsTheWait) {
    scripted->mode = TScriptedMouse::TMode::Silent;
    QTimer::singleShot(0, [this] {
        // 0x83 is 3 with the top bit set, so a comparison that ignored that bit would end the wait
        // too early. The second timer is started from inside the first, so the right code arrives
        // after the wrong one.
        scripted->SendReport(0x83);
        QTimer::singleShot(0, [this] { scripted->SendReport(3); });
    });
    EXPECT_TRUE(mouse->SendCommand(3, 0, nullptr, 0));
}

TEST_F(TransportTest, UnsolicitedReportWithTheAwaitedCodeEndsTheWait) {
    scripted->mode = TScriptedMouse::TMode::Silent;
    QTimer::singleShot(0, [this] { scripted->SendReport(1); });
    // Replies are matched by their code alone. A report the mouse sends by itself counts as the
    // answer if the code fits.
    EXPECT_TRUE(mouse->SendCommand(1, 0, nullptr, 0));
}

TEST_F(TransportTest, DroppedReplyTimesOut) {
    // The tick reaches zero after 0x1000 = 4096 ms, so elapsed time has to be an unsigned
    // difference and not a comparison with a fixed end time.
    TFakeTick tick(0xFFFFF000u, 7); // the wait also crosses the tick's wrap-around
    device->SetFault(TEmulatedFault::DropReply);
    EXPECT_FALSE(mouse->SendCommand(2, 0, nullptr, 0));
    EXPECT_FALSE(mouse->busy);
}

TEST_F(TransportTest, TransfersAreAtLeastTwoMillisecondsApart) {
    TFakeTick tick(0xFFFFFFF0u, 0); // crosses the wrap-around as well
    // Each pass of the pacing wait moves the clock by a tenth of a millisecond at most.
    int reads = 0;
    SetTickSource([&] {
        if (++reads % 10 == 0) {
            ++tick.now;
        }
        return tick.now;
    });
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(mouse->SendCommand(2, 0, nullptr, 0));
        ASSERT_TRUE(mouse->SendKeepAlive());
    }
    ASSERT_EQ(scripted->outputTicks.size(), 4u);
    for (size_t i = 1; i < scripted->outputTicks.size(); ++i) {
        // The two gaps of at least 2 ms add up to 4. The unsigned difference holds across the
        // wrap: 0x00000001 - 0xFFFFFFFD = 4.
        EXPECT_GE(static_cast<uint32_t>(scripted->outputTicks[i] - scripted->outputTicks[i - 1]),
                  4u)
            << "a command and a keep-alive lie between two commands";
    }
}

TEST_F(TransportTest, KeepAliveCarriesTheTickLeastSignificantByteFirst) {
    TFakeTick tick(0x01020304u);
    // Makes the last transfer look long past, so the keep-alive need not wait for its slot.
    mouse->lastTransferTick = 0;
    EXPECT_TRUE(mouse->SendKeepAlive());
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0], std::vector<uint8_t>({0x3F, 0x04, 0x03, 0x02, 0x01}));
}

TEST_F(TransportTest, UnplugDuringTheWaitEndsItWithFalse) {
    TFakeTick tick(100, 1);
    device->SetFault(TEmulatedFault::UnplugDuringTransfer);
    const uint32_t before = tick.now;
    EXPECT_FALSE(mouse->SendCommand(1, 0, nullptr, 0));
    EXPECT_LT(tick.now - before, 1000u) << "the wait ends at the unplug, not the time-out";
    EXPECT_FALSE(mouse->IsPresent());
    Pump();
    // The unplug was noticed inside the wait and the queue has run since, yet the detach is
    // reported once.
    EXPECT_EQ(mouse->detachedCalls, 1);
}

TEST_F(TransportTest, ReattachDuringTheWaitEndsItWithFalse) {
    scripted->mode = TScriptedMouse::TMode::Silent;
    const int generation = mouse->attachGeneration;
    QTimer::singleShot(0, [this] {
        backend->Unplug(device);
        auto again = std::make_unique<TScriptedMouse>();
        TScriptedMouse* raw = again.get();
        backend->Plug(std::move(again));
        // The device change arrives inside the wait and binds the new device, which then
        // answers the code the old binding waits for.
        mouse->UpdateBinding();
        raw->SendReport(1);
    });
    // The reply code fits but belongs to another attachment. Accepting it would report success for
    // a command the new device never received.
    EXPECT_FALSE(mouse->SendCommand(1, 0, nullptr, 0));
    EXPECT_TRUE(mouse->IsPresent());
    EXPECT_EQ(mouse->attachGeneration, generation + 1);
}

TEST_F(TransportTest, NothingIsSentWithoutADevice) {
    Unplug(device);
    // 9 is a marker again: without a device, neither call may touch the last reply.
    mouse->lastReplyCommand = 9;
    EXPECT_FALSE(mouse->SendCommand(1, 0, nullptr, 0));
    EXPECT_FALSE(mouse->SendKeepAlive());
    EXPECT_EQ(mouse->lastReplyCommand, 9);
    EXPECT_TRUE(features.empty());
}

// Reports the class does not own never end a wait and are not taken.
TEST_F(TransportTest, ForeignReportsAreNotAccepted) {
    const uint8_t data[63] = {1};
    EXPECT_TRUE(mouse->HandleInputReport(device, 4, data, 63));
    struct {
        uint8_t id;
        uint16_t size;
    } const cases[] = {{4, 62}, {4, 64}, {5, 63}, {0, 63}, {4, 0}};
    // Both the ID and the exact size must match. The size has to be checked before the data is
    // read, since one case claims 64 bytes while the array has 63.
    for (const auto& c : cases) {
        EXPECT_FALSE(mouse->HandleInputReport(device, c.id, data, c.size))
            << "id " << int(c.id) << " size " << c.size;
    }
    EXPECT_FALSE(mouse->HandleInputReport(nullptr, 4, data, 63));
}

} // namespace
} // namespace kavix::test
