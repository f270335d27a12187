/*
 * Checks the text side of a skin at two levels: single element lines go through ParseButtonPos,
 * and whole descriptions go through ParseSkinDescription, which gathers picture names and the
 * elements in file order. A line that yields no element gives an empty optional on its own and is
 * left out of a whole description without stopping the lines after it. The last test covers
 * ReadSkinDescription, which reports an unreadable path as no description at all.
 */
#include "skin/SkinDescription.h"

#include "SkinTestSupport.h"

#include <gtest/gtest.h>

namespace kavix {
namespace {

struct TLineCase {
    const char* value;
    bool yields;
    TSkinRect rect;
    TSkinRect text;
    TSkinPoint slant;
};
// GoogleTest finds this by argument lookup and names a failing case by its line instead of dumping
// its bytes.
void PrintTo(const TLineCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class ButtonPosLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(ButtonPosLine, ParsesLikeTheScanfFormat) {
    const TLineCase& c = GetParam();
    const auto spec = ParseButtonPos(QString::fromUtf8(c.value));
    // A fatal check, because the comparisons below dereference spec; a mismatch must end the test
    // first.
    ASSERT_EQ(spec.has_value(), c.yields) << c.value;
    if (!c.yields) {
        return;
    }
    EXPECT_EQ(spec->rect, c.rect) << c.value;
    EXPECT_EQ(spec->textRect, c.text) << c.value;
    EXPECT_EQ(spec->slant, c.slant) << c.value;
}

// Input gives x, y, width and height, while the expected rectangles hold edges: 10,20,30,40
// becomes {10, 20, 40, 60}. One or two further numbers are a slant, whose horizontal part narrows
// the text: 5 moves its left edge from 10 to 15, and -5 moves its right edge from 40 to 35. Four
// further numbers are a text rectangle instead, so 20,25,50,10 gives {20, 25, 70, 35} and no
// slant.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPosLine,
    ::testing::Values(
        TLineCase{"OK,10,20,30,40", true, {10, 20, 40, 60}, {10, 20, 40, 60}, {0, 0}},
        TLineCase{"Tab,10,20,30,40,5", true, {10, 20, 40, 60}, {15, 20, 40, 60}, {5, 0}},
        TLineCase{"Tab,10,20,30,40,-5", true, {10, 20, 40, 60}, {10, 20, 35, 60}, {-5, 0}},
        TLineCase{"Tab,10,20,30,40,4,-3", true, {10, 20, 40, 60}, {14, 20, 40, 60}, {4, -3}},
        TLineCase{"Box,10,20,100,40,20,25,50,10", true, {10, 20, 110, 60}, {20, 25, 70, 35}, {}},
        // The second rectangle starts left of the element: only top and bottom are taken.
        TLineCase{"Box,10,20,100,40,0,25,50,10", true, {10, 20, 110, 60}, {10, 25, 110, 35}, {}},
        // c absent but d given: a second rectangle all the same, with no width to take.
        TLineCase{"Box,10,20,100,40,20,25,-1,10", true, {10, 20, 110, 60}, {10, 25, 110, 35}, {}},
        TLineCase{"Line,10,20,0,40", false, {}, {}, {}},
        TLineCase{",10,20,30,40", false, {}, {}, {}}, TLineCase{"Knob,1,2,3", false, {}, {}, {}},
        TLineCase{"", false, {}, {}, {}}, TLineCase{"Name only", false, {}, {}, {}},
        // Blanks before numbers are skipped, but a blank before a comma ends the conversion.
        TLineCase{"Spaced Name, 1, 2, 3, 4", true, {1, 2, 4, 6}, {1, 2, 4, 6}, {}},
        TLineCase{"Cut,1,2,3 ,4", false, {}, {}, {}},
        TLineCase{"Tail,1,2,3,4,x,9", true, {1, 2, 4, 6}, {1, 2, 4, 6}, {}},
        TLineCase{"Neg,-5,-6,3,4", true, {-5, -6, -2, -2}, {-5, -6, -2, -2}, {}}));

TEST(ButtonPosLimits, NameLengthAndHugeNumbers) {
    const QString longest(kMaxElementNameLength, u'a');
    const auto ok = ParseButtonPos(longest + ",1,2,3,4");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->name, longest);
    // One character over the limit rejects the whole line; the name is not cut to fit.
    EXPECT_FALSE(ParseButtonPos(longest + "b,1,2,3,4").has_value());

    // Numbers far beyond 32 bits neither overflow nor wrap around into a small rectangle.
    const auto huge = ParseButtonPos("Huge,99999999999999999999,0,99999999999999999999,5");
    ASSERT_TRUE(huge.has_value());
    // Left and width are both huge, so their sum must not wrap either. Only the order of the edges
    // is fixed here, not the value they are limited to.
    EXPECT_GT(huge->rect.right, huge->rect.left);
}

TEST(SkinDescriptionFile, ReadsPicturesAndElementsInOrder) {
    const QByteArray text = "\xEF\xBB\xBF; a comment\n"
                            "[screen]\n"
                            "normal = main.bmp\n"
                            "Mask=\"mask.bmp\"\n"
                            "Over=\n"
                            "[BUTTONPOS]\n"
                            "z=First,1,1,5,5\n"
                            "a=Second,2,2,5,5\n"
                            "m=First,3,3,5,5\n"
                            "bad=Line,1,1,0,5\n";
    const TSkinDescription d = ParseSkinDescription(text);
    EXPECT_EQ(d.normal, "main.bmp");
    EXPECT_EQ(d.mask, "mask.bmp");
    EXPECT_TRUE(d.over.isEmpty());
    // Four lines go in and three come out, since the last has zero width. The keys z, a, m show
    // that file order counts, not key order, and both elements named First are kept.
    ASSERT_EQ(d.elements.size(), 3u);
    EXPECT_EQ(d.elements[0].name, "First");
    EXPECT_EQ(d.elements[1].name, "Second");
    EXPECT_EQ(d.elements[2].name, "First");
    EXPECT_EQ(d.elements[2].rect.left, 3);
}

TEST(SkinDescriptionFile, RepeatedKeyReadsItsFirstValue) {
    const TSkinDescription d = ParseSkinDescription("[BUTTONPOS]\nk=One,1,1,5,5\nK=Two,2,2,5,5\n");
    ASSERT_EQ(d.elements.size(), 2u);
    EXPECT_EQ(d.elements[0].name, "One");
    // k and K are the same key, so both entries look up the first value: the count stays two, but
    // Two never appears.
    EXPECT_EQ(d.elements[1].name, "One");
}

TEST(SkinDescriptionFile, ScreenWithoutButtonPosHasNoElements) {
    const TSkinDescription d = ParseSkinDescription("[SCREEN]\nNormal=a.bmp\n");
    EXPECT_EQ(d.normal, "a.bmp");
    EXPECT_TRUE(d.elements.empty());
}

TEST(SkinDescriptionFile, ThousandsOfElementsAreCapped) {
    QByteArray text = "[BUTTONPOS]\n";
    // Each line needs its own key, or the repeated-key rule would give every element the first
    // value.
    for (size_t i = 0; i < kMaxSkinElements + 50; ++i) {
        text += "k" + QByteArray::number(qulonglong(i)) + "=E" + QByteArray::number(qulonglong(i)) +
                ",1,1,5,5\n";
    }
    const TSkinDescription d = ParseSkinDescription(text);
    ASSERT_EQ(d.elements.size(), kMaxSkinElements);
    // The last name shows that the cap keeps the first elements and drops the 50 at the end.
    EXPECT_EQ(d.elements.back().name, "E" + QString::number(kMaxSkinElements - 1));
}

TEST(SkinDescriptionFile, MissingFileIsNotADescription) {
    EXPECT_FALSE(ReadSkinDescription("/nonexistent/skin.ini").has_value());
    EXPECT_FALSE(ReadSkinDescription(QString()).has_value());
}

} // namespace
} // namespace kavix
