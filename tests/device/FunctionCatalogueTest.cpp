/*
 * Checks how a block read back from a device gets the code of its menu function. ReadBack builds a
 * block without a code, and IdentifyButtonFunction compares it with the catalogue and fills in the
 * code, or turns a block it does not know into Button Off. It returns true in both cases and false
 * when the block already had a code.
 */
#include "macro/FunctionCatalogue.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// Leaves the function code unset, which is what makes IdentifyButtonFunction look the block up.
TFunctionBlock ReadBack(uint8_t kind, uint8_t repeat, std::initializer_list<uint16_t> events) {
    TFunctionBlock block;
    block.SetKindByte(kind);
    block.SetRepeatCount(repeat);
    block.SetEvents(events);
    return block;
}

struct TIdentifyCase {
    const char* name;
    TFunctionBlock block;
    uint8_t expectCode;
};
void PrintTo(const TIdentifyCase& c, std::ostream* os) {
    *os << c.name;
}

class IdentifyTest : public ::testing::TestWithParam<TIdentifyCase> {};

TEST_P(IdentifyTest, BlockReadBackGetsTheMenuFunctionsCode) {
    TFunctionBlock block = GetParam().block;
    EXPECT_TRUE(IdentifyButtonFunction(block));
    EXPECT_EQ(block.FunctionCode(), GetParam().expectCode);
}

// Event 0x2004 is function 15 with a repeat count of 0 but unknown, and so 77, with a count of 1.
// Macros are matched by kind alone: the repeat bits 0x80 and the count of 5 make no difference.
INSTANTIATE_TEST_SUITE_P(
    Blocks, IdentifyTest,
    ::testing::Values(TIdentifyCase{"MiddleClick", ReadBack(0, 0, {0x2004}), 15},
                      TIdentifyCase{"UnknownBecomesButtonOff", ReadBack(0, 0, {0x2003}), 77},
                      TIdentifyCase{"RepeatCountMatters", ReadBack(0, 1, {0x2004}), 77},
                      TIdentifyCase{"HiddenItemsMatch", ReadBack(0, 1, {0x2F00}), 60},
                      TIdentifyCase{"AnyMacroIsAssignMacro",
                                    ReadBack(8 | 0x80, 5, {0x0004, 0x4004}), 7},
                      TIdentifyCase{"DpiCycle", ReadBack(9, 1, {0x3004}), 30},
                      TIdentifyCase{"Search", ReadBack(7, 0, {0x0100, 0x0009}), 49}),
    TCaseName());

TEST(FunctionCatalogueTest, UnknownBlockIsReplacedWholeByButtonOff) {
    TFunctionBlock block = ReadBack(0, 0, {0x2003});
    IdentifyButtonFunction(block);
    EXPECT_EQ(block, ButtonOffBlock());
    EXPECT_EQ(block.Kind(), FK_WINDOW);
    // The block went in with a count of 0 and one event. Count 1 and no events show that the
    // contents were replaced, not just the code.
    EXPECT_EQ(block.RepeatCount(), 1);
    EXPECT_EQ(block.EventCount(), 0);
}

TEST(FunctionCatalogueTest, BlockWithACodeIsLeftAlone) {
    // The same unknown block as in the test above; the code set below is what keeps it from being
    // replaced.
    TFunctionBlock block = ReadBack(0, 0, {0x2003});
    block.SetFunctionCode(99);
    const TFunctionBlock before = block;
    EXPECT_FALSE(IdentifyButtonFunction(block));
    EXPECT_EQ(block, before);
}

TEST(FunctionCatalogueTest, EveryBlockCarriesItsCaptionAsCode) {
    for (const TFunctionItem& item : FunctionCatalogue()) {
        // Every macro item is "Assign Macro" (7) whatever its caption.
        if (item.hasBlock && item.block.Kind() != FK_MACRO) {
            // The caption number doubles as the function code, so renumbering a caption without
            // its block fails here.
            EXPECT_EQ(item.block.FunctionCode(), item.caption) << item.name;
        }
    }
    // The word is stored although the count is 0, so Event can return a word that does not count
    // as an event.
    EXPECT_EQ(FunctionBlockOf("HotKey").Event(0), 0xC00A);
    EXPECT_EQ(FunctionBlockOf("HotKey").EventCount(), 0);
}

} // namespace
} // namespace kavix::test
