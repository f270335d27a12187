// With the window's deferred attaches, the mouse and the keyboard (separate devices, each paced on
// its own) are read side by side: each device's commands keep their order, each read is reported
// once it has ended, and a device that leaves, comes again or stops answering in the middle
// leaves the other's read alone.
#include "CoreFixture.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/MouseProtocol.h"
#include "sim/VirtualMemoryDevice.h"
#include "sim/VirtualModels.h"
#include "support/DeviceFixture.h"

#include <QString>
#include <QTimer>

namespace kavix::test {
namespace {

constexpr int KEYBOARD = 0; // registry order
constexpr int MOUSE = 1;

class SideBySideReadTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        deferAttaches = true;
        QStringList failure;
        ASSERT_TRUE(MakeCore({"keyboard", "mouse"}).LoadConfiguration(failure));
        core->onDeviceChangeHandled = [this](const TDeviceChangeResult& r) {
            if (r.attached && r.firstNew >= 0 && Class(r.firstNew)->ready) {
                reported.push_back(r.firstNew);
                reportTicks.push_back(tick.now);
            }
        };
        Log(Keyboard(), 'K');
        Log(Mouse(), 'M');
    }

    TVirtualMemoryDevice* Model(const char* name) {
        return static_cast<TVirtualMemoryDevice*>(
            core->Emulated()->Find(QLatin1String(name))->Model()->Unwrapped());
    }
    TVirtualMemoryDevice* Keyboard() { return Model("QK408RB"); }
    TVirtualMemoryDevice* Mouse() { return Model("PV21HK5"); }
    TClassDevice* Class(int index) { return core->registry.At(index); }

    // Every command either device takes goes into one log, in the order they were taken.
    void Log(TVirtualMemoryDevice* device, char who) {
        device->onCommandTaken = [this, who](uint8_t command) {
            taken.push_back({who, command});
        };
    }
    std::vector<uint8_t> TakenBy(char who) const {
        std::vector<uint8_t> codes;
        for (const auto& [by, command] : taken) {
            if (by == who) {
                codes.push_back(command);
            }
        }
        return codes;
    }
    // How many of the first whoCount commands one device took fell between the first and the
    // last of the other's first otherCount (its read): read side by side, most of them do.
    int TakenWhileOtherWasRead(char who, size_t whoCount, char other, size_t otherCount) const {
        size_t first = taken.size();
        size_t last = 0;
        size_t seen = 0;
        for (size_t i = 0; i < taken.size() && seen < otherCount; ++i) {
            if (taken[i].first == other) {
                first = std::min(first, i);
                last = i;
                ++seen;
            }
        }
        int between = 0;
        seen = 0;
        for (size_t i = 0; i < taken.size() && seen < whoCount; ++i) {
            if (taken[i].first == who) {
                between += i > first && i < last ? 1 : 0;
                ++seen;
            }
        }
        return between;
    }
    // Runs the event loop until done says so. Each pass waits for an event (or 10 ms), so that
    // timers run however fast the fake tick lets the waits spin.
    template <typename TDone> bool PumpUntil(TDone done, int passes = 2000) {
        for (int i = 0; i < passes && !done(); ++i) {
            QTimer wake;
            wake.setSingleShot(true);
            wake.start(10);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return done();
    }
    bool RunAttachWork() {
        return PumpUntil([this] { return !core->AttachWorkDue(); });
    }
    static std::vector<uint8_t> ReadOrder(std::vector<uint8_t> codes, int reads) {
        codes.insert(codes.end(), static_cast<size_t>(reads), uint8_t{3});
        return codes;
    }

    TFakeTick tick{1000, 1};
    std::vector<std::pair<char, uint8_t>> taken;
    std::vector<int> reported;
    std::vector<uint32_t> reportTicks;
};

TEST_F(SideBySideReadTest, BothDevicesAreReadAtOnceEachInItsOwnOrder) {
    core->EnableEvents();
    EXPECT_TRUE(taken.empty()) << "nothing is asked of a device while the change is handled";
    ASSERT_TRUE(RunAttachWork());

    // The keyboard ends a preview, asks for its status and reads its images, the mouse asks for
    // its status and reads its images, each in its own order...
    const int keyboardReads = (KeyboardMemory::SETTINGS_IMAGE_SIZE + 58) / 59 +
                              (KeyboardMemory::BUTTONS_IMAGE_SIZE + 58) / 59;
    const int mouseReads =
        (MouseMemory::SETTINGS_IMAGE_SIZE + 58) / 59 + (MouseMemory::BUTTONS_IMAGE_SIZE + 58) / 59;
    const std::vector<uint8_t> keyboardTaken = TakenBy('K');
    ASSERT_GE(keyboardTaken.size(), static_cast<size_t>(2 + keyboardReads));
    EXPECT_EQ(
        std::vector<uint8_t>(keyboardTaken.begin(), keyboardTaken.begin() + 2 + keyboardReads),
        ReadOrder({KeyboardCommand::LEAVE_PREVIEW, KeyboardCommand::STATUS}, keyboardReads));
    const std::vector<uint8_t> mouseTaken = TakenBy('M');
    ASSERT_GE(mouseTaken.size(), static_cast<size_t>(1 + mouseReads));
    EXPECT_EQ(std::vector<uint8_t>(mouseTaken.begin(), mouseTaken.begin() + 1 + mouseReads),
              ReadOrder({MouseCommand::STATUS}, mouseReads));

    // ...while the mouse is read: most of each device's commands go out between the other's.
    const size_t keyboardRead = 2 + keyboardReads;
    const size_t mouseRead = 1 + mouseReads;
    EXPECT_GT(TakenWhileOtherWasRead('M', mouseRead, 'K', keyboardRead), mouseReads / 2);
    EXPECT_GT(TakenWhileOtherWasRead('K', keyboardRead, 'M', mouseRead), keyboardReads / 2);

    // Each read is reported once, the one that ended first first.
    EXPECT_EQ(reported, std::vector<int>({KEYBOARD, MOUSE}));
    for (int i : {KEYBOARD, MOUSE}) {
        EXPECT_TRUE(Class(i)->IsAvailable(true)) << i;
        EXPECT_FALSE(Class(i)->busy) << i;
    }
}

TEST_F(SideBySideReadTest, ADeviceUnpluggedAndPluggedAgainDuringTheReadsIsReadAgain) {
    int keyboardReads = 0;
    bool replugged = false;
    bool beingReadWhenBound = false;
    Keyboard()->onCommandTaken = [&](uint8_t command) {
        taken.push_back({'K', command});
        if (command == KeyboardCommand::READ && ++keyboardReads == 10) {
            core->Emulated()->Unplug(core->Emulated()->Find("QK408RB"));
        }
    };
    core->EnableEvents();
    ASSERT_TRUE(PumpUntil([this] { return !Class(KEYBOARD)->IsPresent(); }));
    ASSERT_TRUE(Class(MOUSE)->IsBeingRead()) << "the mouse's read goes on";

    // It comes back before the mouse's read has ended: once bound it is being read, whatever
    // the old binding's read left behind, and nothing of the host's reaches it before.
    auto model = CreateVirtualKeyboard();
    static_cast<TVirtualMemoryDevice*>(model->Unwrapped())->onCommandTaken = [&](uint8_t c) {
        taken.push_back({'k', c});
    };
    core->Emulated()->Plug(std::move(model));
    ASSERT_TRUE(PumpUntil([&] {
        if (Class(KEYBOARD)->IsPresent() && !replugged) {
            replugged = true;
            beingReadWhenBound = Class(KEYBOARD)->IsBeingRead();
        }
        return replugged;
    }));
    EXPECT_TRUE(beingReadWhenBound);
    ASSERT_TRUE(RunAttachWork());

    EXPECT_EQ(reported, std::vector<int>({MOUSE, KEYBOARD})) << "the old binding's read is not";
    const std::vector<uint8_t> again = TakenBy('k');
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), KeyboardCommand::LEAVE_PREVIEW) << "read from its start";
    for (int i : {KEYBOARD, MOUSE}) {
        EXPECT_TRUE(Class(i)->IsAvailable(true)) << i;
        EXPECT_FALSE(Class(i)->busy) << i;
    }
}

TEST_F(SideBySideReadTest, ADeviceThatStopsAnsweringTimesOutWithoutHoldingUpTheOther) {
    uint32_t heldAt = 0;
    int takenAfter = 0;
    Keyboard()->onCommandTaken = [&](uint8_t command) {
        takenAfter += heldAt != 0 ? 1 : 0;
        heldAt = command == KeyboardCommand::READ && heldAt == 0 ? tick.now : heldAt;
    };
    Keyboard()->HoldAnswerTo(KeyboardCommand::READ);
    core->EnableEvents();
    ASSERT_TRUE(PumpUntil([this] { return Class(MOUSE)->IsAvailable(true); }));
    EXPECT_EQ(reported, std::vector<int>({MOUSE}));
    ASSERT_TRUE(Keyboard()->HasHeldAnswer());
    EXPECT_TRUE(Class(KEYBOARD)->busy) << "its read still waits";

    ASSERT_TRUE(RunAttachWork());
    // The keyboard's read failed once the transport's time-out had passed on the tick; it is
    // shown on what its files hold, and nothing more was sent to it.
    EXPECT_EQ(reported, std::vector<int>({MOUSE, KEYBOARD}));
    ASSERT_EQ(reportTicks.size(), 2u);
    EXPECT_GE(reportTicks[1] - heldAt, TClassDevice::REPLY_TIMEOUT_MS);
    EXPECT_FALSE(Class(KEYBOARD)->busy);
    EXPECT_EQ(takenAfter, 0);
}

} // namespace
} // namespace kavix::test
