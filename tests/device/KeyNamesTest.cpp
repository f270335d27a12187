/*
 * Checks the names of keys, found from a usage code, from a keyboard hook event or from a macro's
 * event word. The key table has a row per scan code with plain, extended and extended-injected
 * variants, and the lookups lead to a variant there. Two process-wide settings then change the
 * names: SetSystemKeyNames supplies the desktop's layout and SetKeyWordText the window's language.
 * Tests that set one have to clear it again, or later tests would see its names.
 */
#include "macro/KeyNames.h"

#include "macro/ButtonRecords.h"
#include "macro/EventList.h"
#include "support/CaseNames.h"
#include "util/StringIndex.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kavix::test {
namespace {

// A code below 0x100 is a keyboard usage; a consumer usage has 0x8000 added, so volume up, 0xE9,
// is 0x80E9.
struct TUsageCase {
    uint16_t code;
    const char* name;
    int scanCode;
    uint16_t variantFlags;
};
void PrintTo(const TUsageCase& c, std::ostream* os) {
    *os << "usage 0x" << std::hex << c.code << std::dec << " \"" << c.name << '"';
}

class KeyNameOfUsageTest : public ::testing::TestWithParam<TUsageCase> {};

TEST_P(KeyNameOfUsageTest, NamesScanCodeAndVariant) {
    const TUsageCase& c = GetParam();
    const TUsageKey key = KeyNameOfUsage(c.code);
    EXPECT_EQ(key.name, QString::fromLatin1(c.name)) << std::hex << c.code;
    EXPECT_EQ(key.scanCode, c.scanCode) << std::hex << c.code;
    EXPECT_EQ(key.variantFlags, c.variantFlags) << std::hex << c.code;
}

// Enter and keypad Enter share scan code 0x1C and differ in the variant alone. 0x10E9 finds
// nothing because it is the form used in event words; KeyCodeOfKeyWord turns it into 0x80E9 first.
INSTANTIATE_TEST_SUITE_P(
    Usages, KeyNameOfUsageTest,
    ::testing::Values(
        TUsageCase{0x04, "A", 0x1E, KeyVariant::PLAIN},
        TUsageCase{0x28, "Enter", 0x1C, KeyVariant::PLAIN},
        TUsageCase{0x58, "NPAD Enter", 0x1C, KeyVariant::EXTENDED},
        TUsageCase{0xE5, "R-SHIFT", 0x36, KeyVariant::EXTENDED},
        // The non-US hash key borrows the backslash key; the non-US backslash has its own row.
        TUsageCase{0x31, "\\|", 0x2B, KeyVariant::PLAIN},
        TUsageCase{0x32, "\\|", 0x2B, KeyVariant::PLAIN},
        TUsageCase{0x64, "\\|", 0x56, KeyVariant::PLAIN},
        // Korean language keys are reported as extended 0xF1 and 0xF2.
        TUsageCase{0x91, "HANJA/KANJI", 0xF1, KeyVariant::EXTENDED},
        TUsageCase{0x90, "KANA/HANGUL", 0xF2, KeyVariant::EXTENDED},
        TUsageCase{0x80E9, "Volume+", 0x30, KeyVariant::EXTENDED_INJECTED},
        TUsageCase{0x8223, "WWW Home", 0x32, KeyVariant::EXTENDED_INJECTED},
        // No entry: unknown usages, usage 0 and codes outside both pages.
        TUsageCase{0x87, "", 0, 0}, TUsageCase{0x00, "", 0, 0}, TUsageCase{0x104, "", 0, 0},
        TUsageCase{0x10E9, "", 0, 0}, TUsageCase{0x8000, "", 0, 0}, TUsageCase{0x8400, "", 0, 0},
        TUsageCase{0x80E9 | 0x4000, "", 0, 0}));

// Every usage in the table names the key it came from, so no variant shadows another.
TEST(KeyNamesTest, EveryTableUsageNamesItsOwnKey) {
    // Goes through the table itself and looks each usage up again, so an entry hidden behind
    // another with the same usage is found.
    int usages = 0;
    for (int scan = 0; scan < KEY_TABLE_ROWS; ++scan) {
        for (uint16_t flags :
             {KeyVariant::PLAIN, KeyVariant::EXTENDED, KeyVariant::EXTENDED_INJECTED}) {
            const TKeyVariant& variant = KeyRowVariant(KeyRow(scan), flags);
            // Usage 0 marks a variant the row does not have; it must have no name either.
            if (variant.usage == 0) {
                EXPECT_STREQ(variant.name, "") << std::hex << scan;
                continue;
            }
            ++usages;
            const TUsageKey key = KeyNameOfUsage(variant.usage);
            EXPECT_EQ(key.name, QString::fromLatin1(variant.name)) << std::hex << variant.usage;
            // Some keys are reported with the top bit set: 0xF1 comes from row 0x71, and the mask
            // brings it back to the row.
            EXPECT_EQ(key.scanCode & 0x7F, scan) << std::hex << variant.usage;
        }
    }
    // Guards against entries getting lost, which the loop alone would not notice. A key added to
    // the table or removed from it has to change this number.
    EXPECT_EQ(usages, 137);
}

// What the hook delivers for a key, followed by the name and usage expected from it. An empty name
// with usage 0 means the event is not recognised.
struct THookCase {
    const char* what;
    uint32_t virtualKey;
    uint32_t scanCode;
    uint32_t hookFlags;
    const char* name;
    uint16_t usage;
};
void PrintTo(const THookCase& c, std::ostream* os) {
    *os << c.what;
}

class KeyFromHookEventTest : public ::testing::TestWithParam<THookCase> {};

TEST_P(KeyFromHookEventTest, NameAndUsage) {
    const THookCase& c = GetParam();
    const THookKey key = KeyFromHookEvent(c.virtualKey, c.scanCode, c.hookFlags);
    EXPECT_EQ(key.name, QString::fromLatin1(c.name)) << c.what;
    EXPECT_EQ(key.usage, c.usage) << c.what;
}

constexpr uint32_t EXT = HookFlag::EXTENDED;
constexpr uint32_t INJ = HookFlag::INJECTED;

// The flags choose the variant of a row: scan code 0x30 is Volume+ when extended and injected, but
// nothing when only extended. The release flag does not affect the name. A media key may come
// without a scan code; it is then found by its virtual key, 0xAF for volume up, while an unknown
// one such as 0xFF gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, KeyFromHookEventTest,
    ::testing::Values(THookCase{"A", 0x41, 0x1E, 0, "A", 0x04},
                      THookCase{"A released", 0x41, 0x1E, HookFlag::UP, "A", 0x04},
                      THookCase{"Enter", 0x0D, 0x1C, 0, "Enter", 0x28},
                      THookCase{"keypad Enter", 0x0D, 0x1C, EXT, "NPAD Enter", 0x58},
                      THookCase{"volume up", 0xAF, 0x30, EXT | INJ, "Volume+", 0x80E9},
                      THookCase{"volume up without scan code", 0xAF, 0, EXT | INJ, "Volume+",
                                0x80E9},
                      THookCase{"B extended, not injected", 0, 0x30, EXT, "", 0},
                      THookCase{"injected, not extended", 0x41, 0x1E, INJ, "", 0},
                      THookCase{"Hanja", 0x19, 0xF1, EXT, "HANJA/KANJI", 0x91},
                      THookCase{"Hangul injected", 0x15, 0xF2, EXT | INJ, "", 0},
                      THookCase{"0xF1 not extended", 0x19, 0xF1, 0, "", 0},
                      THookCase{"scan 0", 0x41, 0, 0, "", 0},
                      THookCase{"past the table", 0, 0x77, 0, "", 0},
                      THookCase{"unknown media key", 0xFF, 0, EXT | INJ, "", 0}),
    TCaseName());

// In an event word 0x4000 marks a release and 0x1000 a consumer key. 0x50E9 loses the release bit,
// and its consumer bit becomes 0x8000, which gives 0x80E9.
TEST(KeyNamesTest, KeyWordsPressedOrReleasedAreNamedByTheirKey) {
    struct TCase {
        uint16_t word;
        uint16_t code;
        const char* name;
    };
    const TCase cases[] = {
        {0x0004, 0x0004, "A"},       {0x4004, 0x0004, "A"},          {0x10E9, 0x80E9, "Volume+"},
        {0x50E9, 0x80E9, "Volume+"}, {0x10CD, 0x80CD, "Play/Pause"}, {0x4058, 0x0058, "NPAD Enter"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(KeyCodeOfKeyWord(c.word), c.code);
        EXPECT_EQ(KeyNameOfUsage(KeyCodeOfKeyWord(c.word)).name, QLatin1String(c.name));
    }
}

// A desktop on a French layout: the key in the Q position types A, the A position Q, and the
// keys that type no character have no name of the desktop's.
class TAzertyNames : public TSystemKeyNames {
public:
    // The object is handed over to SetSystemKeyNames, so it records the queries in a vector of the
    // fixture, where the test can still read them.
    explicit TAzertyNames(std::vector<std::pair<int, bool>>& asked) : asked(asked) {}
    // An empty result makes the caller use the table's name. Extended keys get one here, which is
    // how keypad Enter keeps "NPAD Enter".
    QString KeyName(int scanCode, bool extended) const override {
        asked.emplace_back(scanCode, extended);
        if (extended) {
            return {};
        }
        switch (scanCode) {
        case 0x10:
            return QStringLiteral("A");
        case 0x1E:
            return QStringLiteral("Q");
        case 0x02:
            return QStringLiteral("&");
        default:
            return {};
        }
    }
    std::vector<std::pair<int, bool>>& asked;
};

// Installs the French names for one test at a time. TearDown has to remove them: the source is
// shared by the whole process and refers to asked, which is destroyed with the fixture.
class SystemKeyNamesTest : public ::testing::Test {
protected:
    void SetUp() override { SetSystemKeyNames(std::make_unique<TAzertyNames>(asked)); }
    void TearDown() override { SetSystemKeyNames(nullptr); }
    std::vector<std::pair<int, bool>> asked;
};

// The desktop names what a key types; where it has no name, and for every consumer key, the
// table's English name stays.
TEST_F(SystemKeyNamesTest, KeyboardKeysTakeTheDesktopsNamesConsumerKeysTheTables) {
    struct TCase {
        uint16_t code;
        const char* name;
    };
    const TCase cases[] = {
        {0x14, "A"},          // the Q position
        {0x04, "Q"},          // the A position
        {0x1E, "&"},          // the 1 position
        {0x3E, "F5"},         // types no character
        {0x58, "NPAD Enter"}, // extended, no desktop name
        {0x80E9, "Volume+"},  // consumer
        {0x87, ""},           // no key
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(KeyNameOfUsage(c.code).name, QString::fromUtf8(c.name)) << std::hex << c.code;
    }
    // The scan codes in the order of the cases: usage 0x14 is asked as 0x10, 0x04 as 0x1E, and
    // 0x58 as 0x1C with the extended flag.
    const std::vector<std::pair<int, bool>> expected = {
        {0x10, false}, {0x1E, false}, {0x02, false}, {0x3F, false}, {0x1C, true}};
    EXPECT_EQ(asked, expected) << "consumer keys and unknown usages are not asked for";
}

TEST_F(SystemKeyNamesTest, HookEventsAreNamedLikeTheirUsage) {
    // Scan code 0x10 is the Q position, which this layout names A. The usage still says Q, because
    // the device is told positions and not characters.
    EXPECT_EQ(KeyFromHookEvent(0x41, 0x10, 0).name, "A");
    EXPECT_EQ(KeyFromHookEvent(0x41, 0x10, 0).usage, 0x14) << "the usage is the key's position";
    EXPECT_EQ(KeyFromHookEvent(0xAF, 0x30, EXT | INJ).name, "Volume+");
    EXPECT_EQ(KeyFromHookEvent(0x19, 0xF1, EXT).name, "HANJA/KANJI");
    // 0x10 appears twice because the test looks that event up twice. 0xF1 is passed on with its
    // top bit, and Volume+ is not asked for.
    const std::vector<std::pair<int, bool>> expected = {{0x10, false}, {0x10, false}, {0xF1, true}};
    EXPECT_EQ(asked, expected);
}

TEST(KeyNamesTest, WithoutADesktopSourceTheTableNames) {
    SetSystemKeyNames(nullptr);
    // Without a source the result is empty, which is the same answer a source gives for a key it
    // cannot name, so the table takes over in both cases.
    EXPECT_EQ(SystemKeyName(0x1E, false), "");
    EXPECT_EQ(KeyNameOfUsage(0x14).name, "Q");
    EXPECT_EQ(KeyFromHookEvent(0x41, 0x1E, 0).name, "A");
}

// Names that are words follow the window's language (here a table that marks each row); key caps
// that are letters, digits or signs, and the stored words, stay as they are.
TEST(KeyNamesTest, KeyWordsAndMouseButtonsFollowTheWindowsLanguage) {
    SetSystemKeyNames(nullptr);
    // The texts carry the row number, so a name taken from the wrong row shows up as that number.
    SetKeyWordText([](int row) { return QStringLiteral("row %1").arg(row); });
    struct TCase {
        uint16_t word; // an event word as the macro stores it
        QString shown;
    };
    // Words and expected texts stand in the order of the list's entries; the checks at the end
    // rely on entry 0 being Enter and entry 8 the left button.
    const TCase cases[] = {
        {0x0028, QStringLiteral("row %1").arg(STR_KEY_ENTER)},
        {0x4058, QStringLiteral("row %1").arg(STR_KEY_NPAD_ENTER)}, // a release
        {0x002C, QStringLiteral("row %1").arg(STR_KEY_SPACE)},
        {0x1000 | 0xE2, QStringLiteral("row %1").arg(STR_KEY_MUTE)}, // a consumer key
        {0x0004, QStringLiteral("A")},
        {0x001E, QStringLiteral("1")},
        {0x0031, QStringLiteral("\\|")},
        {0x003E, QStringLiteral("F5")},
        {EventWord::MOUSE | MouseButtonBit::LEFT, QStringLiteral("row %1").arg(STR_MOUSE_LEFT)},
        {EventWord::MOUSE | 0x4000 | MouseButtonBit::FORWARD,
         QStringLiteral("row %1").arg(STR_MOUSE_LEFT + 3)},
        {EventWord::DELAY | 250, QStringLiteral("250 ms")},
    };
    TFunctionBlock block{};
    for (size_t i = 0; i < std::size(cases); ++i) {
        block.SetEvent(static_cast<int>(i), cases[i].word);
    }
    block.SetEventCount(static_cast<uint8_t>(std::size(cases)));
    TEventList list;
    list.Load(block);
    // Asserted because the loop below pairs entry i with case i, and a word dropped or merged
    // would shift the pairs or run past the table.
    ASSERT_EQ(list.Count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list.At(i).text, cases[i].shown) << std::hex << cases[i].word;
    }
    // Storing has to give back the event words and nothing derived from the shown texts, or a
    // macro would change with the language.
    TFunctionBlock stored{};
    list.Store(stored);
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(stored.Event(i), cases[i].word) << "the stored words stay";
    }

    // Without the window's texts, the English names.
    SetKeyWordText({});
    // Loaded again so that the entries are built without the text function. Clearing it also keeps
    // the row texts out of later tests.
    list.Load(block);
    EXPECT_EQ(list.At(0).text, "Enter");
    EXPECT_EQ(list.At(8).text, "Left");
}

} // namespace
} // namespace kavix::test
