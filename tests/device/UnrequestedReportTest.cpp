// A report the device sends by itself (the mouse's status after a press of its buttons, the
// keyboard's status after an M key or its memory-changed notice) that arrives right before or
// right behind the answer to a command, in the same pass of the event loop: the command still
// ends on its answer, and the report is handled as what it is.
#include "device/AttachReads.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseProtocol.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualMouse.h"
#include "support/CaseNames.h"
#include "support/CommandLogFixture.h"

#include <QTimer>
#include <ostream>

namespace kavix::test {
namespace {

enum class TModel { Mouse, Keyboard };
enum class TReport { Status, MemoryChanged };
// The choice picks the model's hook: onCommandTaken runs before the answer goes out,
// onCommandAnswered after it.
enum class TWhen { BeforeTheAnswer, BehindTheAnswer };
// How the command goes out: a read through the transport's own wait, a write sequence, or a
// read beside other devices' reads (one wait for all).
enum class TOperation { Read, Write, ReadBeside };

// One row of the test table. Not every combination is possible: MemoryChanged belongs to the
// keyboard alone, and the test stops on a mouse row that asks for it.
struct TUnrequestedCase {
    const char* name;
    TModel model;
    TReport report;
    TWhen when;
    TOperation operation;
};

void PrintTo(const TUnrequestedCase& c, std::ostream* os) {
    *os << c.name;
}

// The values the simulated presses set, looked for afterwards in the host's start-up profile.
constexpr uint8_t PRESSED_DPI_LEVEL = 3;
constexpr uint8_t PRESSED_MACRO_LAYER = 2;

// Keeps a mouse class and a keyboard class alive side by side on one controller, though each case
// plugs in only one device. Both must exist before a model is plugged, since the controller's
// callbacks call them without a check.
class UnrequestedReportTest : public CommandLogFixture,
                              public ::testing::WithParamInterface<TUnrequestedCase> {
protected:
    void SetUp() override {
        CommandLogFixture::SetUp();
        realMouse = std::make_unique<TClassDevicePV21HK5>(context);
        realKeyboard = std::make_unique<TClassDeviceQK408RB>(context);
        controller.OnDeviceChange = [this] {
            realMouse->UpdateBinding();
            realKeyboard->UpdateBinding();
        };
        // Every input report is offered to both classes, whichever device sent it, so each has to
        // tell its own reports from the other's.
        controller.OnDeviceData = [this](THidDevice* d, uint8_t id, const uint8_t* data,
                                         uint16_t size) {
            realMouse->HandleInputReport(d, id, data, size);
            realKeyboard->HandleInputReport(d, id, data, size);
        };
    }

    void TearDown() override {
        // The callbacks go first: they use both pointers, and an event that came in after the
        // resets would reach a null one.
        controller.OnDeviceChange = nullptr;
        controller.OnDeviceData = nullptr;
        realMouse.reset();
        realKeyboard.reset();
        CommandLogFixture::TearDown();
    }

    std::unique_ptr<TClassDevicePV21HK5> realMouse;
    std::unique_ptr<TClassDeviceQK408RB> realKeyboard;
};

// Plugs one device, hangs a single report of its own beside the answer to one chosen command, runs
// that command in one of three ways, and then checks both sides: the command succeeded without a
// time-out, and the report had its effect.
TEST_P(UnrequestedReportTest, TheCommandEndsOnItsAnswerAndTheReportIsHandled) {
    const TUnrequestedCase& c = GetParam();
    const bool isMouse = c.model == TModel::Mouse;
    TVirtualMouse* virtualMouse = nullptr;
    TVirtualKeyboard* virtualKeyboard = nullptr;
    TVirtualMemoryDevice* model = nullptr;
    TClassDevice* real = nullptr;
    if (isMouse) {
        // Only the pointer of the plugged kind is set, and the other stays null; model and real
        // give the shared checks one name for either device.
        model = virtualMouse = PlugModel<TVirtualMouse>(nullptr);
        real = realMouse.get();
    } else {
        model = virtualKeyboard = PlugModel<TVirtualKeyboard>(nullptr);
        real = realKeyboard.get();
    }
    ASSERT_TRUE(real->ready);
    ASSERT_FALSE(isMouse && c.report == TReport::MemoryChanged) << "the mouse has no such notice";

    const uint8_t readCode = isMouse ? MouseCommand::READ : KeyboardCommand::READ;
    const uint8_t writeCode =
        isMouse ? MouseCommand::WRITE_SETTINGS : KeyboardCommand::WRITE_SETTINGS;
    // The command whose answer the report is placed next to. Both kinds of read wait for the same
    // code.
    const uint8_t awaited = c.operation == TOperation::Write ? writeCode : readCode;
    const uint8_t endWrite = isMouse ? MouseCommand::END_WRITE : KeyboardCommand::END_WRITE;
    // Counted after the attach, so END_WRITE commands sent up to here do not enter the check at
    // the end.
    const int writesEndedBefore = model->CommandCount(endWrite);
    const auto sendReport = [&] {
        if (c.report == TReport::MemoryChanged) {
            virtualKeyboard->NotifyMemoryChanged();
        } else if (isMouse) {
            virtualMouse->PressDpiLevel(PRESSED_DPI_LEVEL);
        } else {
            virtualKeyboard->PressMacroLayer(PRESSED_MACRO_LAYER);
        }
    };
    // A reference to the model's own hook, not a copy, so setting it to nullptr later really
    // disarms the model.
    auto& hook =
        c.when == TWhen::BeforeTheAnswer ? model->onCommandTaken : model->onCommandAnswered;
    int reportsSent = 0;
    hook = [&](uint8_t command) {
        if (command == awaited && reportsSent == 0) {
            // Counted before the report is sent, so a command of the same code that its handling
            // sets off cannot send a second one.
            ++reportsSent;
            sendReport();
        }
    };

    // Every read of the tick moves it on, so a wait for an answer that was lost ends at its
    // time-out without real time passing.
    TFakeTick tick(10000, 1);
    const uint32_t start = tick.now;
    bool answered = false;
    const uint16_t settingsAddress =
        isMouse ? MouseMemory::SETTINGS_ADDRESS : KeyboardMemory::SETTINGS_ADDRESS;
    switch (c.operation) {
    case TOperation::Read:
        answered = isMouse ? realMouse->ReadMemory(settingsAddress, 10)
                           : realKeyboard->ReadMemory(settingsAddress, 10);
        break;
    case TOperation::Write:
        // Nothing was changed, and for the mouse WriteDevice(true, false) would then send begin
        // and end only. The second true makes the settings command go out, which the hook waits
        // for.
        answered =
            isMouse ? realMouse->WriteDevice(true, true) : realKeyboard->WriteDevice(true, true);
        break;
    case TOperation::ReadBeside: {
        std::vector<TCommandStep> steps;
        TClassDevice::AppendReadSteps(steps, readCode, settingsAddress, 10, 59);
        TAttachReads reads;
        ASSERT_TRUE(reads.Add(*real, std::move(steps)));
        // Only one device was added, so the first read to end is the one under test, and its read
        // member tells whether it succeeded.
        reads.RunUntilOneEnds();
        const auto ended = reads.TakeEnded();
        ASSERT_TRUE(ended.has_value());
        answered = ended->read;
        break;
    }
    }
    hook = nullptr;
    // Without this check a case whose hook never fired would pass as an ordinary undisturbed
    // command.
    ASSERT_EQ(reportsSent, 1) << "the device sent its own report beside the answer";
    EXPECT_TRUE(answered);
    // The fake clock moves only when it is read, so a wait that missed its answer would count up
    // to the time-out and show here, even if a later attempt succeeded.
    EXPECT_LT(tick.now - start, TClassDevice::REPLY_TIMEOUT_MS)
        << "no command waited for its time-out";
    EXPECT_FALSE(real->busy);

    // The report was taken for what it says.
    if (c.report == TReport::MemoryChanged) {
        // The memory is not read inside the handling of the notice; a timer is started for it, and
        // the test checks only that the timer runs.
        EXPECT_TRUE(realKeyboard->RereadTimer().isActive()) << "the changed memory is read again";
    } else if (isMouse) {
        // The press is looked for in the start-up profile, where the host records changes made on
        // the device itself.
        EXPECT_EQ(
            realMouse->Profile(realMouse->startupProfile).settingsImage[MouseSettings::DPI_LEVEL],
            PRESSED_DPI_LEVEL);
    } else if (c.operation != TOperation::Write) {
        // During a write the keyboard's status only marks its settings to be written again.
        EXPECT_EQ(realKeyboard->Profile(realKeyboard->startupProfile)
                      .settingsImage[KeyboardSettings::MACRO_LAYER],
                  PRESSED_MACRO_LAYER);
    }
    if (c.operation == TOperation::Write) {
        // Exactly one more: the report in the middle neither cut the sequence short nor started a
        // second one.
        EXPECT_EQ(model->CommandCount(endWrite), writesEndedBefore + 1)
            << "the write sequence went to its end";
    }
}

using enum TModel;
using enum TReport;
using enum TWhen;
using enum TOperation;

// The bare names come from the using enum lines above, so an enumerator added to one of the four
// enums must not share its name with one in another. Mouse rows may carry Status only.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnrequestedReportTest,
    ::testing::Values(TUnrequestedCase{"mouse status before a read's answer", Mouse, Status,
                                       BeforeTheAnswer, Read},
                      TUnrequestedCase{"mouse status behind a read's answer", Mouse, Status,
                                       BehindTheAnswer, Read},
                      TUnrequestedCase{"mouse status behind a write's answer", Mouse, Status,
                                       BehindTheAnswer, Write},
                      TUnrequestedCase{"mouse status behind a read's answer beside other reads",
                                       Mouse, Status, BehindTheAnswer, ReadBeside},
                      TUnrequestedCase{"keyboard memory change before a read's answer", Keyboard,
                                       MemoryChanged, BeforeTheAnswer, Read},
                      TUnrequestedCase{"keyboard memory change behind a read's answer", Keyboard,
                                       MemoryChanged, BehindTheAnswer, Read},
                      TUnrequestedCase{"keyboard memory change behind a write's answer", Keyboard,
                                       MemoryChanged, BehindTheAnswer, Write},
                      TUnrequestedCase{
                          "keyboard memory change behind a read's answer beside other reads",
                          Keyboard, MemoryChanged, BehindTheAnswer, ReadBeside},
                      TUnrequestedCase{"keyboard status behind a read's answer", Keyboard, Status,
                                       BehindTheAnswer, Read}),
    TCaseName());

} // namespace
} // namespace kavix::test
