/*
 * Feeds hand-made key and mouse events with chosen times to the recorder and compares the event
 * words it puts into a list. The recorder reaches the list only through the sink interface, which
 * the sink here implements over a real event list while noting marks and full-list calls. Delay
 * settings come from an assignment entry passed with each event. Times are plain arguments, so no
 * test waits. The last part checks the tables that turn Linux evdev key codes into hook scan codes
 * and these into key usages.
 */
#include "macro/MacroRecorder.h"

#include "macro/EvdevKeys.h"
#include "macro/KeyNames.h"
#include "macro/MacroEntry.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace kavix::test {
namespace {

constexpr uint32_t SCAN_A = 0x1E;
constexpr uint32_t SCAN_B = 0x30;
constexpr uint32_t UP = HookFlag::UP;
// A press is stored as the key's word, its release as the same word with 0x4000 added (0x0004
// becomes 0x4004), and a delay as 0xC000 with the milliseconds in the low bits.
constexpr uint16_t WORD_A = 0x0004;
constexpr uint16_t WORD_B = 0x0005;

// The event list the recorder fills, with what it marked and whether it asked to stop.
class TListSink : public TRecordSink {
public:
    int EventCount() const override { return list.Count(); }
    // The list's own answer is passed on, so the recorder learns when an item no longer fits.
    bool AddEvent(int index, const TEventItem& item, bool) override {
        return list.Add(index, item);
    }
    void MarkEvent(int index) override { marked.push_back(index); }
    void ListFull() override { ++fullCalls; }

    // Reduces the items to their words, so a whole recording can be compared with one literal
    // list.
    std::vector<uint16_t> Words() const {
        std::vector<uint16_t> words;
        for (const TEventItem& item : list.Items()) {
            words.push_back(item.word);
        }
        return words;
    }

    TEventList list;
    std::vector<int> marked;
    int fullCalls = 0;
};

class MacroRecorderTest : public ::testing::Test {
protected:
    // Recording is on from the start and the key and mouse state is cleared, so the first event of
    // a test has no predecessor and gets no delay in front of it.
    MacroRecorderTest() {
        InitAssignmentEntry(settings);
        recorder.recording = true;
        recorder.ResetKeys();
        recorder.ResetMouse();
    }
    // Sends a key as if the window were active and no capture were running. The result tells
    // whether the event is swallowed.
    bool Key(uint32_t scan, uint32_t flags, uint32_t time) {
        return recorder.HandleKey(0, scan, flags, time, true, false, settings);
    }

    TListSink sink;
    // The recorder is built with a reference to the sink, so the sink has to be declared before
    // it.
    TMacroRecorder recorder{sink};
    TButtonEntry settings;
};

// One delay setting and the words expected for the same two events, 300 ms apart.
struct TDelayModeCase {
    const char* label;
    uint8_t delayFlags;
    uint32_t fixedDelay;
    std::vector<uint16_t> words;
};
void PrintTo(const TDelayModeCase& c, std::ostream* os) {
    *os << c.label;
}

class MacroRecorderDelayTest : public MacroRecorderTest,
                               public ::testing::WithParamInterface<TDelayModeCase> {};

TEST_P(MacroRecorderDelayTest, PressAndReleaseThreeHundredMillisecondsApart) {
    settings.SetDelayFlags(GetParam().delayFlags);
    settings.SetFixedDelay(GetParam().fixedDelay);
    // The times are 1000 and 1300 rather than starting at 0, so a delay taken from the absolute
    // time would show up.
    Key(SCAN_A, 0, 1000);
    Key(SCAN_A, UP, 1300);
    EXPECT_EQ(sink.Words(), GetParam().words);
}

// Only the first case stores the real gap of 300 and ignores the fixed value of 20. With the fixed
// flag added, 50 replaces the gap, and a fixed value of 0 is raised to 1. Without flags, press and
// release follow each other directly.
INSTANTIATE_TEST_SUITE_P(
    Modes, MacroRecorderDelayTest,
    ::testing::Values(TDelayModeCase{"recorded",
                                     TButtonEntry::DELAY_RECORDED,
                                     20,
                                     {WORD_A, 0xC000 | 300, 0x4004}},
                      TDelayModeCase{"fixed",
                                     TButtonEntry::DELAY_RECORDED | TButtonEntry::DELAY_FIXED,
                                     50,
                                     {WORD_A, 0xC000 | 50, 0x4004}},
                      TDelayModeCase{"fixed not positive",
                                     TButtonEntry::DELAY_RECORDED | TButtonEntry::DELAY_FIXED,
                                     0,
                                     {WORD_A, 0xC000 | 1, 0x4004}},
                      TDelayModeCase{"off", 0, 20, {WORD_A, 0x4004}}),
    TCaseName());

TEST_F(MacroRecorderTest, HeldKeyRecordsOnePressHoweverManyRepeatsArrive) {
    Key(SCAN_A, 0, 0);
    // Thirteen repeats arrive, the last at 896.
    for (uint32_t t = 500; t < 900; t += 33) {
        EXPECT_TRUE(Key(SCAN_A, 0, t)); // repeats are swallowed too
    }
    Key(SCAN_A, UP, 1000);
    // The delay runs from the press at 0 to the release at 1000. Had a repeat moved the start, it
    // would be 104.
    EXPECT_EQ(sink.Words(), (std::vector<uint16_t>{WORD_A, 0xC000 | 1000, 0x4004}));
}

TEST_F(MacroRecorderTest, LongGapRecordsFiveSeconds) {
    Key(SCAN_A, 0, 0);
    Key(SCAN_A, UP, 10);
    // The gap is 8010 - 10 = 8000 ms and is cut to 5000, while the short one before it is kept as
    // it is.
    Key(SCAN_B, 0, 8010);
    EXPECT_EQ(sink.Words(),
              (std::vector<uint16_t>{WORD_A, 0xC000 | 10, 0x4004, 0xC000 | 5000, WORD_B}));
}

TEST_F(MacroRecorderTest, LanguageKeysRecordAPressAndAnAutomaticRelease) {
    constexpr uint32_t E0 = HookFlag::EXTENDED;
    Key(0xF2, E0, 0);      // Hangul
    Key(0xF2, E0 | UP, 5); // its own release adds nothing
    Key(0xF2, E0, 100);    // a second stroke is a second press
    // The release is added along with the press, after a fixed 10 ms. The second stroke's delay is
    // 100, counted from the first stroke at 0; neither the key's own release at 5 nor the added 10
    // ms shortens it.
    EXPECT_EQ(sink.Words(), (std::vector<uint16_t>{0x0090, 0xC000 | 10, 0x4090, 0xC000 | 100,
                                                   0x0090, 0xC000 | 10, 0x4090}));
}

TEST_F(MacroRecorderTest, RecordingStopsAtTheLastItemAndRefusesADelayPastIt) {
    // Leaves room for exactly one more item.
    for (int i = 0; i < TEventList::CAPACITY - 1; ++i) {
        sink.list.Add(-1, DelayItem(5));
    }
    // As the first key since the reset it has no delay before it, so it takes the one free place
    // itself.
    Key(SCAN_A, 0, 0); // the 125th item
    EXPECT_EQ(sink.list.Count(), TEventList::CAPACITY);
    EXPECT_EQ(sink.fullCalls, 1);

    // One place is free again, but the next key now has a predecessor and needs two: its delay of
    // 40 and the press.
    sink.list.Remove(TEventList::CAPACITY - 1);
    Key(SCAN_B, 0, 40); // its delay is the 125th item, the key itself would be the 126th
    EXPECT_EQ(sink.list.Count(), TEventList::CAPACITY);
    EXPECT_TRUE(sink.list.At(TEventList::CAPACITY - 1).IsDelay());
    EXPECT_EQ(sink.fullCalls, 2);
}

TEST_F(MacroRecorderTest, InsertPositionAdvancesAndMarksEachNewEvent) {
    // Index -1 appends; X and Y enclose the place where the recording goes in.
    sink.list.Add(-1, KeyItem("X", 0x001B));
    sink.list.Add(-1, KeyItem("Y", 0x001C));
    recorder.insertPosition = 1;
    Key(SCAN_A, 0, 0);
    Key(SCAN_A, UP, 70);
    EXPECT_EQ(sink.Words(), (std::vector<uint16_t>{0x001B, WORD_A, 0xC000 | 70, 0x4004, 0x001C}));
    // The press lands at 1, the delay at 2 and the release at 3. Only the two key events are
    // marked, and the position ends behind the release, in front of Y.
    EXPECT_EQ(sink.marked, (std::vector<int>{1, 3}));
    EXPECT_EQ(recorder.insertPosition, 4);
}

// The three flags describe the window and recorder state. The last two fields are separate
// answers: whether the key is kept from others, and how many items it added.
struct TSwallowCase {
    const char* label;
    bool active;
    bool recording;
    bool capture;
    uint32_t scan;
    bool swallowed;
    size_t recorded;
};
void PrintTo(const TSwallowCase& c, std::ostream* os) {
    *os << c.label;
}

class MacroRecorderSwallowTest : public MacroRecorderTest,
                                 public ::testing::WithParamInterface<TSwallowCase> {};

TEST_P(MacroRecorderSwallowTest, KeysAreSwallowedOnlyWhileTheWindowIsActive) {
    const TSwallowCase& c = GetParam();
    recorder.recording = c.recording;
    EXPECT_EQ(recorder.HandleKey(0, c.scan, 0, 0, c.active, c.capture, settings), c.swallowed);
    EXPECT_EQ(sink.Words().size(), c.recorded);
}

// Swallowing and recording do not go together in each case. The inactive window records without
// swallowing, while the unknown key and the capture swallow without recording.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroRecorderSwallowTest,
    ::testing::Values(TSwallowCase{"recording", true, true, false, SCAN_A, true, 1},
                      // an inactive window records what arrives but lets it through
                      TSwallowCase{"inactive", false, true, false, SCAN_A, false, 1},
                      TSwallowCase{"not_recording", true, false, false, SCAN_A, false, 0},
                      TSwallowCase{"unknown_key", true, true, false, 0x54, true, 0},
                      TSwallowCase{"capture", true, false, true, SCAN_A, true, 0}),
    TCaseName());

// A click counts when it falls inside the window and the place is not busy, that is, not taken by
// an element of its own.
struct TMouseCase {
    const char* label;
    bool inside;
    bool busy;
    std::vector<uint16_t> words;
};
void PrintTo(const TMouseCase& c, std::ostream* os) {
    *os << c.label;
}

class MacroRecorderMouseTest : public MacroRecorderTest,
                               public ::testing::WithParamInterface<TMouseCase> {};

TEST_P(MacroRecorderMouseTest, ClicksRecordOnlyOnTheWindowsOwnSurface) {
    const TMouseCase& c = GetParam();
    recorder.HandleMouseButton(MouseButtonBit::RIGHT, true, 100, c.inside, c.busy, settings);
    // A second press without a release between is dropped and does not restart the time, so the
    // delay below is 220 - 100 = 120, not 70.
    recorder.HandleMouseButton(MouseButtonBit::RIGHT, true, 150, c.inside, c.busy, settings);
    recorder.HandleMouseButton(MouseButtonBit::RIGHT, false, 220, c.inside, c.busy, settings);
    EXPECT_EQ(sink.Words(), c.words);
}

// Button words follow the same scheme as keys: 0x2002 is the press and 0x6002, with 0x4000 added,
// the release.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroRecorderMouseTest,
    ::testing::Values(TMouseCase{"background", true, false, {0x2002, 0xC000 | 120, 0x6002}},
                      TMouseCase{"skin_element", true, true, {}},
                      TMouseCase{"child_control", false, false, {}}),
    TCaseName());

struct TEvdevCase {
    uint32_t evdev;
    uint16_t usage;
};
// The usage is printed in hex like the table below; the stream is set back to decimal for whatever
// is printed next.
void PrintTo(const TEvdevCase& c, std::ostream* os) {
    *os << "evdev " << c.evdev << ", usage 0x" << std::hex << c.usage << std::dec;
}

class EvdevKeyTest : public ::testing::TestWithParam<TEvdevCase> {};

// Goes the way of a real key, from evdev code to scan code and flags to usage, and then back to
// the evdev code. The way back is skipped for codes without a usage and for keys marked as
// injected.
TEST_P(EvdevKeyTest, PlatformKeyCodesGiveTheKeysUsage) {
    const THookScan scan = HookScanOfEvdev(GetParam().evdev);
    EXPECT_EQ(KeyFromHookEvent(0, scan.scanCode, scan.hookFlags).usage, GetParam().usage)
        << "evdev " << GetParam().evdev;
    // A keyboard key is found again from its scan code, to be named under the desktop's layout.
    if (GetParam().usage != 0 && (scan.hookFlags & HookFlag::INJECTED) == 0) {
        EXPECT_EQ(EvdevOfHookScan(scan.scanCode, (scan.hookFlags & HookFlag::EXTENDED) != 0),
                  GetParam().evdev);
    }
}

// Several entries come in pairs that PC scan codes tell apart only by the extended prefix, such as
// the two Enter keys, the two Ctrl keys, and keypad 7 and Home. Losing the flag would turn one
// into the other. The two media keys carry 0x8000 above their usage. Codes without a key must give
// usage 0.
INSTANTIATE_TEST_SUITE_P(Keys, EvdevKeyTest,
                         ::testing::Values(TEvdevCase{30, 0x04},    // A
                                           TEvdevCase{1, 0x29},     // Esc
                                           TEvdevCase{88, 0x45},    // F12
                                           TEvdevCase{28, 0x28},    // Enter
                                           TEvdevCase{96, 0x58},    // keypad Enter
                                           TEvdevCase{29, 0xE0},    // left Ctrl
                                           TEvdevCase{97, 0xE4},    // right Ctrl
                                           TEvdevCase{54, 0xE5},    // right Shift
                                           TEvdevCase{98, 0x54},    // keypad /
                                           TEvdevCase{53, 0x38},    // slash
                                           TEvdevCase{69, 0x53},    // Num Lock
                                           TEvdevCase{119, 0x48},   // Pause
                                           TEvdevCase{71, 0x5F},    // keypad 7
                                           TEvdevCase{102, 0x4A},   // Home
                                           TEvdevCase{111, 0x4C},   // Delete
                                           TEvdevCase{125, 0xE3},   // left Windows key
                                           TEvdevCase{127, 0x65},   // menu key
                                           TEvdevCase{115, 0x80E9}, // volume up
                                           TEvdevCase{164, 0x80CD}, // play / pause
                                           TEvdevCase{122, 0x90},   // Hangul
                                           TEvdevCase{123, 0x91},   // Hanja
                                           TEvdevCase{183, 0x68},   // F13
                                           TEvdevCase{194, 0x73},   // F24
                                           TEvdevCase{0, 0},        // no key code
                                           TEvdevCase{240, 0}));    // a key the table does not know

} // namespace
} // namespace kavix::test
