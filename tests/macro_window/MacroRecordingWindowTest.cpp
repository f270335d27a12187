// Recording in the macro manager through the application's real input filter: key and mouse
// events as the platform delivers them, sent to the window's widgets.
#include "MacroWindowFixture.h"

namespace kavix::test {
namespace {

const QString RECORD = QStringLiteral("BUTTON_Start_Record");

class MacroRecordingWindowTest : public MacroWindowFixture {
protected:
    // The macro "Rec" with the events, selected by the entry the window opens on, whose delay
    // flags and fixed delay are the assignment's.
    void Prepare(const std::vector<uint16_t>& words, uint8_t delayFlags, uint32_t fixedDelay = 20) {
        // Call this before Run. The entry finds its macro by the name "Rec", so both names must
        // stay equal.
        index = StoreMacro(u"Rec", words);
        entry.SetName(u"Rec");
        entry.SetDelayFlags(delayFlags);
        entry.SetFixedDelay(fixedDelay);
    }

    // Position of the macro in the store, as StoredWords takes it; -1 until Prepare has run.
    int index = -1;
};

// Bit 0x01 turns delays on and 0x02 replaces the measured time by the fixed one. Bit 0x04, set in
// all three, makes the button record after the selected event; clearing it records before.
constexpr uint8_t DELAYS_RECORDED = 0x05, DELAYS_FIXED = 0x07, DELAYS_OFF = 0x04;

TEST_F(MacroRecordingWindowTest, KeysBecomeEventsWithTheDelaysOfTheDelayMode) {
    struct TCase {
        const char* label;
        uint8_t flags;
        uint32_t releaseAt; // the press is at 1000 ms
        std::vector<uint16_t> words;
    };
    // A press at 1000 and a release at 1300 give 300 ms, stored as the word 0xC000 | 300 = 0xC12C.
    // The last case holds the key for 8000 ms, and the delay is capped at 5000.
    const TCase cases[] = {
        {"recorded", DELAYS_RECORDED, 1300, {Word::A_DOWN, Word::Delay(300), Word::A_UP}},
        {"fixed 50", DELAYS_FIXED, 1300, {Word::A_DOWN, Word::Delay(50), Word::A_UP}},
        {"off", DELAYS_OFF, 1300, {Word::A_DOWN, Word::A_UP}},
        {"8 s cut", DELAYS_RECORDED, 9000, {Word::A_DOWN, Word::Delay(5000), Word::A_UP}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        Store().Load();
        // Each case needs a store without the "Rec" of the case before it, or a second macro of
        // that name would be added.
        while (Store().Count() > 0) {
            Store().DeleteMacro(0);
        }
        Store().Save();
        // The fixed delay is 50 in every case, so the "recorded" case also proves that it is
        // ignored while bit 0x02 is clear.
        Prepare({}, c.flags, 50);
        // An ASSERT that fails in here leaves only this lambda; WhenOpen still clicks the cancel
        // button afterwards, so the dialog loop ends.
        Run([&](TMacroWindow& w) {
            Click(w, RECORD);
            ASSERT_TRUE(w.Recording());
            EXPECT_TRUE(Key(w, Evdev::A, true, 1000)) << "a recorded key is swallowed";
            // Held down: the platform repeats the press.
            for (uint32_t t = 1500; t < c.releaseAt; t += 500) {
                // A release at 1300 comes before the first repeat at 1500, so only the 9000 case
                // gets here, with 15 repeats from 1500 to 8500. They must neither add a press nor
                // restart the delay.
                Key(w, Evdev::A, true, t, true);
            }
            Key(w, Evdev::A, false, c.releaseAt);
            Click(w, RECORD);
            EXPECT_FALSE(w.Recording());
            EXPECT_EQ(ListWords(w), c.words);
            EXPECT_EQ(StoredWords(index), c.words) << "the end of a recording stores the list";
        });
    }
}

TEST_F(MacroRecordingWindowTest, KeysTheFilterLeavesOut) {
    Prepare({}, DELAYS_RECORDED);
    Run([&](TMacroWindow& w) {
        // Key answers true when the event did not arrive at the focus widget. The application's
        // filter runs ahead of the widget's own, so a swallowed key never gets to TArrival.
        EXPECT_FALSE(Key(w, Evdev::A, true, 10)) << "no recording: the key goes on";
        Key(w, Evdev::A, false, 20);
        Click(w, RECORD);
        EXPECT_TRUE(Key(w, 0, true, 100)) << "a key without a scan code is swallowed";
        Key(w, 0, false, 150);
        EXPECT_TRUE(w.Events().IsEmpty()) << "a key without a scan code is not recorded";
        // The language key sends no release: one comes with it.
        Key(w, Evdev::HANGUL, true, 200);
        EXPECT_EQ(ListWords(w),
                  (std::vector<uint16_t>{Word::HANGUL_DOWN, Word::Delay(10), Word::HANGUL_UP}));
        Click(w, RECORD);
    });
}

TEST_F(MacroRecordingWindowTest, MouseClicksCountOnTheWindowsBackgroundOnly) {
    struct TCase {
        const char* label;
        // A function rather than a widget, because the widgets can be asked for only once Run has
        // the window open.
        std::function<std::pair<QWidget*, QPoint>(TMacroWindow&)> where;
        bool recorded;
    };
    const TCase cases[] = {
        {"background",
         [](TMacroWindow& w) {
             return std::pair{w.Surface(), Background(w)};
         },
         true},
        {"event list",
         [](TMacroWindow& w) {
             return std::pair<QWidget*, QPoint>{w.EventView()->viewport(), QPoint(5, 5)};
         },
         false},
        {"name list",
         [](TMacroWindow& w) {
             return std::pair<QWidget*, QPoint>{w.NameList()->viewport(), QPoint(5, 5)};
         },
         false},
    };
    // Prepared once for all three cases. The list must be empty again for the second case, so the
    // click recorded in the first one must not outlive the cancel that ends its Run.
    Prepare({}, DELAYS_OFF);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        Run([&](TMacroWindow& w) {
            Click(w, RECORD);
            const auto [target, at] = c.where(w);
            MouseClick(target, at, Qt::LeftButton, 500);
            // The release comes 50 ms after the press, but with delays off no delay word stands
            // between them.
            const std::vector<uint16_t> click = {Word::LEFT_DOWN, Word::LEFT_UP};
            EXPECT_EQ(ListWords(w), c.recorded ? click : std::vector<uint16_t>());
            Click(w, RECORD);
        });
    }
}

TEST_F(MacroRecordingWindowTest, AClickOnTheStopButtonStopsAndIsNotRecorded) {
    Prepare({}, DELAYS_OFF);
    Run([&](TMacroWindow& w) {
        Click(w, RECORD);
        KeyTap(w, Evdev::B, 100, 200);
        // Sent through the window system, so that press and release pass the recording filter on
        // their way to the button. Neither may show up in the list, which holds just the B tap.
        SystemClick(w, ElementCentre(w, RECORD), 500);
        EXPECT_FALSE(w.Recording());
        EXPECT_EQ(ListWords(w), (std::vector<uint16_t>{Word::B_DOWN, Word::B_UP}));
        EXPECT_EQ(w.Skin()->GetCaption(RECORD), "START RECORDING");
    });
}

TEST_F(MacroRecordingWindowTest, RecordingIntoAMacroWithoutSelectionLandsAtTheEnd) {
    // A recording with no event selected replaces the macro by what is recorded.
    Prepare({Word::A_DOWN, Word::A_UP}, DELAYS_OFF);
    Run([&](TMacroWindow& w) {
        ASSERT_EQ(w.Events().Count(), 2);
        // Row -1 makes an invalid model index, so no row is selected and none is current. The C
        // events are then expected behind the two A events.
        SelectEvents(w, {}, -1);
        Click(w, RECORD);
        KeyTap(w, Evdev::C, 100, 200);
        Click(w, RECORD);
        EXPECT_EQ(StoredWords(index),
                  (std::vector<uint16_t>{Word::A_DOWN, Word::A_UP, Word::C_DOWN, Word::C_UP}));
    });
}

TEST_F(MacroRecordingWindowTest, RecordingBeforeOrAfterTheSelectedEvent) {
    struct TCase {
        const char* label;
        // The menu cases keep the record-after bit set in the entry even for "before", so the
        // menu's choice has to win over it.
        bool viaMenu;
        bool after;
        std::vector<uint16_t> words;
        // Row 1, A_UP, is selected at the start. Recording after it puts the C events in rows 2
        // and 3, recording before it in rows 1 and 2; the release is the newest, hence 3 or 2.
        int selected; // the new event
    };
    const std::vector<uint16_t> after = {Word::A_DOWN, Word::A_UP,   Word::C_DOWN,
                                         Word::C_UP,   Word::B_DOWN, Word::B_UP};
    const std::vector<uint16_t> before = {Word::A_DOWN, Word::C_DOWN, Word::C_UP,
                                          Word::A_UP,   Word::B_DOWN, Word::B_UP};
    const TCase cases[] = {
        {"button, record after", false, true, after, 3},
        {"button, record before", false, false, before, 2},
        {"menu, record after", true, true, after, 3},
        {"menu, record before", true, false, before, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        Store().Load();
        // No save is needed after the deletion, since Prepare saves the store with the new macro
        // in it.
        while (Store().Count() > 0) {
            Store().DeleteMacro(0);
        }
        // The record mode of the button comes from the entry; the menu names its own.
        Prepare({Word::A_DOWN, Word::A_UP, Word::B_DOWN, Word::B_UP},
                c.viaMenu || c.after ? DELAYS_OFF : DELAYS_OFF & ~0x04);
        Run([&](TMacroWindow& w) {
            SelectEvents(w, {1}, 1);
            if (c.viaMenu) {
                PickEventMenu(w, 1, c.after ? "StartRecordAfter" : "StartRecordBefore");
            } else {
                Click(w, RECORD);
            }
            ASSERT_TRUE(w.Recording());
            KeyTap(w, Evdev::C, 100, 200);
            // Checked while still recording: the selection has to move along with each insertion
            // for the next event to land behind the last.
            EXPECT_EQ(SelectedEvents(w), QList<int>{c.selected}) << "the newest event";
            Click(w, RECORD);
            EXPECT_EQ(ListWords(w), c.words);
            EXPECT_EQ(StoredWords(index), c.words);
        });
    }
}

TEST_F(MacroRecordingWindowTest, RecordingStopsByItselfWhenTheListIsFull) {
    Prepare({}, DELAYS_RECORDED);
    Run([&](TMacroWindow& w) {
        Click(w, RECORD);
        uint32_t t = 0;
        // A tap gives at least a press, a 30 ms delay and a release. The 44 keys from 16 to 59
        // therefore make 132 events or more, enough to pass the limit of 125; the bound on the key
        // ends the loop if recording fails to stop.
        for (uint32_t key = 16; w.Recording() && key < 60; ++key) {
            KeyTap(w, key, t, t + 30);
            t += 60;
        }
        EXPECT_FALSE(w.Recording());
        EXPECT_EQ(w.Events().Count(), 125);
        EXPECT_EQ(w.Skin()->GetCaption(RECORD), "START RECORDING");
        EXPECT_EQ(Store().Entry(index).block.EventCount(), 125);
    });
}

TEST_F(MacroRecordingWindowTest, NothingToRecordIntoWithoutAMacro) {
    // Without Prepare no macro is stored, and the entry is as the fixture initialised it.
    Run([&](TMacroWindow& w) {
        EXPECT_FALSE(w.Skin()->FindButton(RECORD)->enabled);
        Click(w, RECORD);
        EXPECT_FALSE(w.Recording());
        EXPECT_FALSE(Key(w, Evdev::A, true, 10)) << "no recording: keys go on";
    });
}

} // namespace
} // namespace kavix::test
