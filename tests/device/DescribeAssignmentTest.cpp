/*
 * Checks the caption shown for a button's assignment. AssignModeOfKind picks a mode from the
 * block's kind byte, and DescribeAssignment turns the mode and the entry into text, fetching words
 * through a lookup function it is given. Describe joins the two steps for the table of captions,
 * while the tests of modes that no kind leads to call DescribeAssignment directly.
 */
#include "macro/DescribeAssignment.h"

#include "util/StringIndex.h"

#include <QHash>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// Takes the place of the program's text table. An index not listed gives "#" and the number, so a
// caption built from a wrong index shows which one was used.
QString EnglishText(int index) {
    static const QHash<int, QString> texts = {
        {STR_SHIFT, QStringLiteral("SHIFT")}, {STR_CTRL, QStringLiteral("CTRL")},
        {STR_ALT, QStringLiteral("ALT")},     {STR_WIN, QStringLiteral("WIN")},
        {216, QStringLiteral("LB Click")},    {217, QStringLiteral("RB Click")},
        {218, QStringLiteral("MB Click")},
    };
    return texts.value(index, QStringLiteral("#%1").arg(index));
}

TButtonEntry Block(uint8_t kind, std::initializer_list<uint16_t> events) {
    TButtonEntry entry;
    entry.block.SetKindByte(kind);
    entry.block.SetEvents(events);
    return entry;
}

// Shortcut flags: "None", then Ctrl, Shift, Alt, Win.
TButtonEntry Shortcut(std::initializer_list<uint8_t> flags, uint16_t key) {
    // The key of a shortcut is the fifth event word, after four zeros, so Shortcut({0, 1, 0, 1,
    // 0}, 0x3E) is Ctrl+Alt+F5.
    TButtonEntry entry = Block(FK_SINGLE_KEY, {0, 0, 0, 0, key});
    int i = 0;
    for (uint8_t f : flags) {
        // A shortcut has no name of its own; the entry's name bytes hold the modifier flags, one
        // byte each.
        entry.NameBytes()[i++] = f;
    }
    return entry;
}

QString Describe(const TButtonEntry& entry) {
    return DescribeAssignment(AssignModeOfKind(entry.block.KindByte()), entry, EnglishText);
}

TEST(DescribeAssignmentTest, DialogOfEachKind) {
    EXPECT_EQ(AssignModeOfKind(FK_MOUSE_REPEAT), AssignMode::FIRE_BUTTON);
    EXPECT_EQ(AssignModeOfKind(FK_SINGLE_KEY), AssignMode::SHORTCUT);
    EXPECT_EQ(AssignModeOfKind(FK_KEY_REPEAT), AssignMode::FIRE_KEY);
    // The repeat mode shares the kind byte with the kind and must not hide that this is a macro.
    EXPECT_EQ(AssignModeOfKind(FK_MACRO | TFunctionBlock::REPEAT_UNTIL_KEY),
              AssignMode::MACRO_SELECT);
    EXPECT_EQ(AssignModeOfKind(FK_MOUSE), AssignMode::NONE);
    EXPECT_EQ(AssignModeOfKind(FK_DEVICE), AssignMode::NONE);
}

struct TCaptionCase {
    const char* what;
    TButtonEntry entry;
    const char* caption;
};
// GoogleTest finds this overload by the argument's type and prints the case as text instead of raw
// bytes.
void PrintTo(const TCaptionCase& c, std::ostream* os) {
    *os << c.what << " -> \"" << c.caption << '"';
}

class DescribeAssignmentCaptionTest : public ::testing::TestWithParam<TCaptionCase> {};

TEST_P(DescribeAssignmentCaptionTest, Caption) {
    EXPECT_EQ(Describe(GetParam().entry), QString::fromUtf8(GetParam().caption)) << GetParam().what;
}

// Sets the count alone to 0. The caption has to go by that count: the Ctrl+F5 shortcut without
// events is expected as "CTRL", without its key.
TButtonEntry WithoutEvents(TButtonEntry entry) {
    entry.block.SetEventCount(0);
    return entry;
}

// Separators stand only between parts that have a name: Ctrl with the unnamed key 0x87 gives
// "CTRL", with no plus sign after it. A fire button without events falls back to "LB Click", a
// fire key to an empty caption.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DescribeAssignmentCaptionTest,
    ::testing::Values(
        // Mouse-click repeat: the fired button.
        TCaptionCase{"right", Block(FK_MOUSE_REPEAT, {0x2002, 0xC01E, 0x6002, 0xC01E}), "RB Click"},
        TCaptionCase{"middle", Block(FK_MOUSE_REPEAT, {0x2004, 0xC01E, 0x6004, 0xC01E}),
                     "MB Click"},
        TCaptionCase{"left", Block(FK_MOUSE_REPEAT, {0x2001, 0xC01E, 0x6001, 0xC01E}), "LB Click"},
        TCaptionCase{"no events", WithoutEvents(Block(FK_MOUSE_REPEAT, {0x2002})), "LB Click"},
        // Single key: modifiers in a fixed order, then the key.
        TCaptionCase{"Ctrl+Alt+F5", Shortcut({0, 1, 0, 1, 0}, 0x3E), "CTRL+ALT+F5"},
        TCaptionCase{"all modifiers", Shortcut({0, 1, 1, 1, 1}, 0x04), "CTRL+SHIFT+ALT+WIN+A"},
        TCaptionCase{"None hides the modifier flags", Shortcut({1, 1, 1, 0, 0}, 0x58),
                     "NPAD Enter"},
        TCaptionCase{"media key", Shortcut({0, 0, 1, 0, 0}, 0x10E9), "SHIFT+Volume+"},
        TCaptionCase{"modifier only", Shortcut({0, 0, 0, 0, 1}, 0), "WIN"},
        TCaptionCase{"unnamed key", Shortcut({0, 1, 0, 0, 0}, 0x87), "CTRL"},
        TCaptionCase{"no events: no key", WithoutEvents(Shortcut({0, 1, 0, 0, 0}, 0x3E)), "CTRL"},
        // Keyboard-key repeat: the key.
        TCaptionCase{"F5", Block(FK_KEY_REPEAT, {0x3E, 0xC01E, 0x403E, 0xC01E}), "F5"},
        TCaptionCase{"unnamed", Block(FK_KEY_REPEAT, {0x87, 0xC01E, 0x4087, 0xC01E}), ""},
        TCaptionCase{"no events", WithoutEvents(Block(FK_KEY_REPEAT, {0x3E})), ""},
        // Other kinds have no dialog caption.
        TCaptionCase{"device function", Block(FK_DEVICE, {0x3004}), ""}));

TEST(DescribeAssignmentTest, MacroShowsItsName) {
    TButtonEntry macro = Block(FK_MACRO, {0x0004, 0xC00A, 0x4004});
    macro.SetName(u"Reload");
    EXPECT_EQ(Describe(macro), QStringLiteral("Reload"));
    EXPECT_EQ(DescribeAssignment(AssignMode::MACRO_MANAGER, macro, EnglishText),
              QStringLiteral("Reload"));

    // A name filling all sixteen units is cut before the last one.
    for (int i = 0; i < TButtonEntry::NAME_UNITS; ++i) {
        // A unit is two bytes, low byte first. The sixteen units become a to p with no terminator,
        // and the caption ends at o because the last unit is not taken as text.
        WriteLe16(macro.NameBytes() + 2 * i, u'a' + i);
    }
    EXPECT_EQ(Describe(macro), QStringLiteral("abcdefghijklmno"));

    // This macro was given no name, and its events are not used as a substitute.
    EXPECT_EQ(Describe(Block(FK_MACRO, {0x0004})), QString());
}

TEST(DescribeAssignmentTest, SmartKeyAndUnknownModesAreEmpty) {
    // In its own mode this entry would read "CTRL+F5", so the empty results come from the modes
    // and not from an empty entry.
    const TButtonEntry entry = Shortcut({0, 1, 0, 0, 0}, 0x3E);
    EXPECT_EQ(DescribeAssignment(AssignMode::SMART_KEY, entry, EnglishText), QString());
    EXPECT_EQ(DescribeAssignment(AssignMode::NONE, entry, EnglishText), QString());
}

} // namespace
} // namespace kavix::test
