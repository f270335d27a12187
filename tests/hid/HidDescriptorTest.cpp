#include "hid/HidDescriptor.h"

#include "hid/ModelDescriptors.h"
#include "support/CaseNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kavix {
namespace {

using ::testing::ElementsAre;

using TBytes = std::vector<uint8_t>;

std::optional<THidReportDescriptor> Parse(const TBytes& bytes) {
    return ParseReportDescriptor(bytes.data(), bytes.size());
}

// The one collection a descriptor of a single collection yields.
std::optional<THidDescriptorInfo> ParseSingle(const TBytes& bytes) {
    auto parsed = Parse(bytes);
    if (!parsed || parsed->collections.size() != 1) {
        ADD_FAILURE() << "expected exactly one collection";
        return std::nullopt;
    }
    return parsed->collections.front();
}

std::set<int> ReportIds(const THidDescriptorInfo& info, THidReportType type) {
    std::set<int> ids;
    for (const auto& cap : info.valueCaps[static_cast<int>(type)]) {
        ids.insert(cap.reportId);
    }
    return ids;
}

TBytes Concat(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// ---- Whole descriptors: the two models and common real-world shapes ----------------------

// Standard boot keyboard: unnumbered reports, constant padding, an output report for the LEDs.
const TBytes kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,             // Generic Desktop / Keyboard, Application
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, //   modifiers: usages E0-E7
    0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, //   8 x 1 bit, Input (Data)
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,             //   reserved byte, Input (Constant)
    0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, //   LEDs 1-5
    0x29, 0x05, 0x91, 0x02,                         //   Output (Data)
    0x95, 0x01, 0x75, 0x03, 0x91, 0x01,             //   3 bits padding, Output (Constant)
    0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65, //   6 key codes
    0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, //   Input (Data, Array)
    0xC0,
};

// A gaming mouse receiver: three top-level collections (mouse, consumer keys, vendor) with
// report ids, reports of different lengths per id.
const TBytes kMultiCollectionMouse = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, // Generic Desktop / Mouse, id 1
    0x09, 0x01, 0xA1, 0x00,                         //   Pointer, Physical
    0x05, 0x09, 0x19, 0x01, 0x29, 0x10, 0x15, 0x00, //     16 buttons
    0x25, 0x01, 0x95, 0x10, 0x75, 0x01, 0x81, 0x02, //
    0x05, 0x01, 0x16, 0x01, 0x80, 0x26, 0xFF, 0x7F, //     X, Y: 2 x 16 bits
    0x75, 0x10, 0x95, 0x02, 0x09, 0x30, 0x09, 0x31, //
    0x81, 0x06,                                     //
    0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, //     wheel: 8 bits
    0x09, 0x38, 0x81, 0x06,                         //
    0x05, 0x0C, 0x0A, 0x38, 0x02, 0x95, 0x01, 0x81, //     AC Pan: 8 bits
    0x06, 0xC0, 0xC0,                               //   id 1: 8 data bytes
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, // Consumer Control, id 3
    0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A, //
    0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, //   id 3: 2 data bytes
    0xC0,                                           //
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, // Vendor 0xFF00 / 1, id 0x10
    0x10, 0x75, 0x08, 0x95, 0x06, 0x15, 0x00, 0x26, //
    0xFF, 0x00, 0x09, 0x01, 0x81, 0x00, 0x09, 0x01, //   6 data bytes in and out
    0x91, 0x00, 0xC0,                               //
    0x06, 0x00, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x85, // Vendor 0xFF00 / 2, id 0x11
    0x11, 0x75, 0x08, 0x95, 0x13, 0x09, 0x02, 0x81, //   19 data bytes in and out
    0x00, 0x09, 0x02, 0x91, 0x00, 0xC0,             //
};

// A gamepad: unnumbered, a push/pop around the hat switch, 32-bit extended usages on another
// page, signed 4-byte items, and an output report for rumble.
const TBytes kGamepad = {
    0x05, 0x01, 0x09, 0x05, 0xA1, 0x01,             // Generic Desktop / Game Pad, Application
    0x15, 0x00, 0x25, 0x01, 0x35, 0x00, 0x45, 0x01, //   12 buttons x 1 bit
    0x75, 0x01, 0x95, 0x0C, 0x05, 0x09, 0x19, 0x01, //
    0x29, 0x0C, 0x81, 0x02,                         //
    0x95, 0x04, 0x81, 0x01,                         //   4 bits padding
    0xA4,                                           //   Push
    0x05, 0x01, 0x25, 0x07, 0x46, 0x3B, 0x01, 0x75, //     hat: 1 x 4 bits
    0x04, 0x95, 0x01, 0x65, 0x14, 0x09, 0x39, 0x81, //
    0x42,                                           //
    0xB4,                                           //   Pop: back to 4 x 1 bit
    0x81, 0x01,                                     //   4 bits padding
    0x05, 0x01, 0x17, 0x00, 0x00, 0x00, 0x00, 0x27, //   4 axes x 8 bits, 4-byte limits
    0xFF, 0x00, 0x00, 0x00, 0x09, 0x30, 0x09, 0x31, //
    0x09, 0x32, 0x09, 0x35, 0x75, 0x08, 0x95, 0x04, //
    0x81, 0x02,                                     //
    0x0B, 0xC4, 0x00, 0x02, 0x00, 0x0B, 0xC5, 0x00, //   Simulation: accelerator, brake
    0x02, 0x00, 0x95, 0x02, 0x81, 0x02,             //   2 x 8 bits
    0x06, 0x00, 0xFF, 0x09, 0x01, 0x95, 0x02, 0x91, //   rumble: 2 x 8 bits out
    0x02,                                           //
    0xC0,
};

TBytes FromArray(std::span<const uint8_t> array) {
    return TBytes(array.begin(), array.end());
}

// A mouse collection with report id 1: three buttons, five bits padding, X, Y and wheel.
const TBytes kPointerCollection = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, // Generic Desktop / Mouse, id 1
    0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, //   Pointer, Physical; buttons 1-3
    0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, //
    0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, //   3 x 1 bit, 5 bits padding
    0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, //   X, Y, wheel: 3 x 8 bits
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, //
    0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0,             //   id 1: 4 data bytes
};

// A keyboard collection with report id 1 (8-byte keys in, LEDs out) and a consumer collection
// with report id 2 (one 16-bit key code).
const TBytes kKeyboardAndConsumer = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, // Generic Desktop / Keyboard, id 1
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, //   modifiers
    0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, //
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,             //   reserved byte
    0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, //   LEDs
    0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, //
    0x91, 0x01,                                     //   LED padding
    0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65, //   6 key codes
    0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, //
    0xC0,                                           //
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, // Consumer Control, id 2
    0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A, //
    0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, //
    0xC0,
};

// A vendor collection whose report id 5 is an input and a feature report of different lengths,
// and whose id 6 is a feature report alone.
const TBytes kVendorSharedIds = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,       // Vendor 0xFF00 / 1
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,       //
    0x85, 0x05, 0x95, 0x20, 0x09, 0x01, 0x81, 0x02, //   id 5: 32 bytes in
    0x95, 0x10, 0x09, 0x02, 0xB1, 0x02,             //   id 5: 16 bytes feature
    0x85, 0x06, 0x95, 0x07, 0x09, 0x03, 0xB1, 0x02, //   id 6: 7 bytes feature
    0xC0,
};

// Unnumbered reports: a boot mouse (3 bytes in) beside a vendor collection that has only an
// 8-byte feature report.
const TBytes kUnnumberedMouseAndVendorFeature = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, // Generic Desktop / Mouse
    0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03, //   buttons 1-3 and padding
    0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, //
    0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81, 0x01, //
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, //   X, Y
    0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, //
    0xC0, 0xC0,                                     //
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,       // Vendor 0xFF00 / 1
    0x75, 0x08, 0x95, 0x08, 0x09, 0x01, 0xB1, 0x02, //   8 bytes feature
    0xC0,
};

// What one collection must offer as a device.
struct TCollectionExpectation {
    uint16_t usagePage;
    uint16_t usage;
    uint16_t inputLength;
    uint16_t outputLength;
    uint16_t featureLength;
    std::set<int> inputIds;
    std::set<int> outputIds;
    std::set<int> featureIds;
};

struct TDescriptorCase {
    const char* name;
    TBytes bytes;
    bool numbered;
    std::vector<TCollectionExpectation> collections;
};
void PrintTo(const TDescriptorCase& c, std::ostream* os) {
    *os << c.name;
}

class DescriptorShapes : public ::testing::TestWithParam<TDescriptorCase> {};

TEST_P(DescriptorShapes, EveryTopLevelCollectionWithItsOwnCapsAndReportIds) {
    const TDescriptorCase& c = GetParam();
    const auto parsed = Parse(c.bytes);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->numberedReports, c.numbered);
    ASSERT_EQ(parsed->collections.size(), c.collections.size());
    for (size_t i = 0; i < c.collections.size(); ++i) {
        SCOPED_TRACE("collection " + std::to_string(i));
        const THidDescriptorInfo& info = parsed->collections[i];
        const TCollectionExpectation& e = c.collections[i];
        EXPECT_EQ(info.caps.usagePage, e.usagePage);
        EXPECT_EQ(info.caps.usage, e.usage);
        EXPECT_EQ(info.caps.inputReportByteLength, e.inputLength);
        EXPECT_EQ(info.caps.outputReportByteLength, e.outputLength);
        EXPECT_EQ(info.caps.featureReportByteLength, e.featureLength);
        EXPECT_EQ(info.numberedReports, c.numbered);
        EXPECT_EQ(ReportIds(info, THidReportType::Input), e.inputIds);
        EXPECT_EQ(ReportIds(info, THidReportType::Output), e.outputIds);
        EXPECT_EQ(ReportIds(info, THidReportType::Feature), e.featureIds);
        EXPECT_EQ(std::set<int>(info.inputReportIds.begin(), info.inputReportIds.end()),
                  e.inputIds);
    }
}

const TCollectionExpectation kMouseVendor{0xFF32, 0xFF32, 64, 64, 51, {4}, {4}, {0x20, 0x3F}};
const TCollectionExpectation kKeyboardVendor{0xFF19, 0xFF19, 64, 64, 5, {9}, {9}, {0x3F}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, DescriptorShapes,
    ::testing::Values(
        TDescriptorCase{"Mouse", FromArray(kMouseReportDescriptor), true, {kMouseVendor}},
        TDescriptorCase{"Keyboard", FromArray(kKeyboardReportDescriptor), true, {kKeyboardVendor}},
        TDescriptorCase{
            "BootKeyboard", kBootKeyboard, false, {{0x01, 0x06, 8, 1, 0, {0}, {0}, {}}}},
        TDescriptorCase{"MouseThenVendor",
                        Concat({kPointerCollection, FromArray(kMouseReportDescriptor)}),
                        true,
                        {{0x01, 0x02, 5, 0, 0, {1}, {}, {}}, kMouseVendor}},
        TDescriptorCase{"KeyboardConsumerVendor",
                        Concat({kKeyboardAndConsumer, FromArray(kKeyboardReportDescriptor)}),
                        true,
                        {{0x01, 0x06, 9, 2, 0, {1}, {1}, {}},
                         {0x0C, 0x01, 3, 0, 0, {2}, {}, {}},
                         kKeyboardVendor}},
        TDescriptorCase{"VendorWithIdsSharedByInputAndFeature",
                        kVendorSharedIds,
                        true,
                        {{0xFF00, 0x01, 33, 0, 17, {5}, {}, {5, 6}}}},
        TDescriptorCase{"MultiCollectionMouse",
                        kMultiCollectionMouse,
                        true,
                        {{0x01, 0x02, 9, 0, 0, {1}, {}, {}},
                         {0x0C, 0x01, 3, 0, 0, {3}, {}, {}},
                         {0xFF00, 0x01, 7, 7, 0, {0x10}, {0x10}, {}},
                         {0xFF00, 0x02, 20, 20, 0, {0x11}, {0x11}, {}}}},
        TDescriptorCase{"UnnumberedMouseAndVendorFeature",
                        kUnnumberedMouseAndVendorFeature,
                        false,
                        {{0x01, 0x02, 3, 0, 0, {0}, {}, {}}, {0xFF00, 0x01, 0, 0, 8, {}, {}, {0}}}},
        TDescriptorCase{"Gamepad", kGamepad, false, {{0x01, 0x05, 9, 2, 0, {0}, {0}, {}}}}),
    TCaseName());

// ---- Value capabilities in detail ---------------------------------------------------------

MATCHER_P5(IsCap, reportId, usagePage, usage, bitSize, count, "") {
    return arg.reportId == reportId && arg.usagePage == usagePage && arg.usage == usage &&
           arg.bitSize == bitSize && arg.reportCount == count;
}

TEST(DescriptorValueCaps, ModelReportsCarryTheirIdSizeAndCount) {
    const auto info = ParseSingle(FromArray(kMouseReportDescriptor));
    ASSERT_TRUE(info.has_value());
    EXPECT_THAT(info->valueCaps[0], ElementsAre(IsCap(4, 0xFF32, 1, 8, 63)));
    EXPECT_THAT(info->valueCaps[1], ElementsAre(IsCap(4, 0xFF32, 2, 8, 63)));
    EXPECT_THAT(info->valueCaps[2],
                ElementsAre(IsCap(0x20, 0xFF32, 3, 8, 50), IsCap(0x3F, 0xFF32, 4, 8, 4)));
}

TEST(DescriptorValueCaps, ConstantItemsMakeNoCapButCountTowardsTheLength) {
    const auto info = ParseSingle(kBootKeyboard);
    ASSERT_TRUE(info.has_value());
    // The reserved byte and the LED padding are constant; the usage range starts the cap.
    EXPECT_THAT(info->valueCaps[0],
                ElementsAre(IsCap(0, 0x07, 0xE0, 1, 8), IsCap(0, 0x07, 0, 8, 6)));
    EXPECT_THAT(info->valueCaps[1], ElementsAre(IsCap(0, 0x08, 1, 1, 5)));
}

TEST(DescriptorValueCaps, PopRestoresGlobalsAndExtendedUsagesKeepTheirPage) {
    const auto info = ParseSingle(kGamepad);
    ASSERT_TRUE(info.has_value());
    EXPECT_THAT(info->valueCaps[0],
                ElementsAre(IsCap(0, 0x09, 1, 1, 12), IsCap(0, 0x01, 0x39, 4, 1),
                            IsCap(0, 0x01, 0x30, 8, 4), IsCap(0, 0x02, 0xC4, 8, 2)));
    EXPECT_THAT(info->valueCaps[1], ElementsAre(IsCap(0, 0xFF00, 1, 8, 2)));
}

TEST(DescriptorValueCaps, ExtendedUsageNamesTheTopLevelCollection) {
    // Usage (0xFF32:0x0001) as one 4-byte item, with no usage page item at all.
    const TBytes bytes = {0x0B, 0x01, 0x00, 0x32, 0xFF, 0xA1, 0x01,
                          0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xC0};
    const auto info = ParseSingle(bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->caps.usagePage, 0xFF32);
    EXPECT_EQ(info->caps.usage, 0x0001);
}

TEST(DescriptorValueCaps, OnlyAnApplicationCollectionAtTopLevelNamesTheDevice) {
    // A logical collection first, then the application collection: the latter names it.
    const TBytes bytes = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x02, 0xC0,
                          0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0xC0};
    const auto info = ParseSingle(bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->caps.usagePage, 0x0C);
    EXPECT_EQ(info->caps.usage, 0x01);
    EXPECT_EQ(info->caps.inputReportByteLength, 0);
}

TEST(DescriptorValueCaps, FieldsOutsideEveryApplicationCollectionFormAnEntryWithoutUsage) {
    // A logical collection with an 8-byte input report (id 2), then a vendor collection (id 3):
    // the loose report still has its own entry, so it is known and routed rather than lost.
    const TBytes bytes = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x02, 0x85, 0x02, 0x75, 0x08,
                          0x95, 0x08, 0x81, 0x02, 0xC0, 0x06, 0x00, 0xFF, 0x09, 0x01,
                          0xA1, 0x01, 0x85, 0x03, 0x95, 0x02, 0x81, 0x02, 0xC0};
    const auto parsed = Parse(bytes);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->collections.size(), 2u);
    EXPECT_EQ(parsed->collections[0].caps.usagePage, 0);
    EXPECT_EQ(parsed->collections[0].caps.usage, 0);
    EXPECT_EQ(parsed->collections[0].caps.inputReportByteLength, 9);
    EXPECT_THAT(parsed->collections[0].inputReportIds, ElementsAre(2));
    EXPECT_EQ(parsed->collections[1].caps.usagePage, 0xFF00);
    EXPECT_EQ(parsed->collections[1].caps.inputReportByteLength, 3);
    EXPECT_THAT(parsed->collections[1].inputReportIds, ElementsAre(3));
}

// ---- Items that must be stepped over ------------------------------------------------------

TEST(DescriptorSkipping, LongAndUnknownItemsDoNotChangeTheResult) {
    const TBytes mouse = FromArray(kMouseReportDescriptor);
    const size_t afterCollection = 8; // behind Collection (Application)
    const TBytes noise = {
        0xFE, 0x03, 0x10, 0xAA, 0xBB, 0xCC, // long item with 3 data bytes
        0xFE, 0x00, 0x11,                   // long item without data
        0x0F, 0x01, 0x02, 0x03, 0x04,       // reserved item type, 4 data bytes
        0xC4,                               // reserved global tag
        0xF9, 0x07,                         // reserved local tag
        0xD1, 0x02,                         // reserved main tag
    };
    TBytes noisy(mouse.begin(), mouse.begin() + afterCollection);
    noisy.insert(noisy.end(), noise.begin(), noise.end());
    noisy.insert(noisy.end(), mouse.begin() + afterCollection, mouse.end());

    const auto plain = ParseSingle(mouse);
    const auto withNoise = ParseSingle(noisy);
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(withNoise.has_value());
    EXPECT_EQ(withNoise->caps.usagePage, plain->caps.usagePage);
    EXPECT_EQ(withNoise->caps.inputReportByteLength, plain->caps.inputReportByteLength);
    EXPECT_EQ(withNoise->caps.outputReportByteLength, plain->caps.outputReportByteLength);
    EXPECT_EQ(withNoise->caps.featureReportByteLength, plain->caps.featureReportByteLength);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(withNoise->valueCaps[t].size(), plain->valueCaps[t].size()) << "type " << t;
    }
}

TEST(DescriptorLimits, SizeLimitIsInclusive) {
    // 4096 bytes of zero are unknown main items without data: harmless, but the limit is exact.
    EXPECT_TRUE(Parse(TBytes(4096, 0x00)).has_value());
    EXPECT_FALSE(Parse(TBytes(4097, 0x00)).has_value());
}

TEST(DescriptorLimits, LongestReportStillFitsTheSixteenBitLength) {
    // 0xFFFE data bytes plus the id byte: exactly the largest length a report can have.
    const TBytes bytes = {0x85, 0x01, 0x75, 0x08, 0x97, 0xFE, 0xFF, 0x00, 0x00, 0x81, 0x02};
    const auto info = ParseSingle(bytes);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->caps.inputReportByteLength, 0xFFFF);
}

TEST(DescriptorLimits, CollectionNestingIsBounded) {
    TBytes nested;
    for (int i = 0; i < 64; ++i) {
        nested.insert(nested.end(), {0xA1, 0x00});
    }
    nested.insert(nested.end(), 64, 0xC0);
    EXPECT_TRUE(Parse(nested).has_value());

    TBytes tooDeep = {0xA1, 0x00};
    tooDeep.insert(tooDeep.end(), nested.begin(), nested.end());
    tooDeep.push_back(0xC0);
    EXPECT_FALSE(Parse(tooDeep).has_value());
}

// ---- Malformed input --------------------------------------------------------------------

struct TMalformedCase {
    const char* name;
    TBytes bytes;
};
void PrintTo(const TMalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedDescriptor : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedDescriptor, IsRejected) {
    EXPECT_FALSE(Parse(GetParam().bytes).has_value());
}

const TBytes kMouse = FromArray(kMouseReportDescriptor);

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedDescriptor,
    ::testing::Values(
        TMalformedCase{"Empty", {}}, TMalformedCase{"ShortItemMissingData", {0x05, 0x01, 0x09}},
        TMalformedCase{"FourByteItemMissingData", {0x05, 0x01, 0x0B, 0x01, 0x00, 0x32}},
        TMalformedCase{"ModelDescriptorCutInTheMiddleOfAnItem",
                       TBytes(kMouse.begin(), kMouse.begin() + 11)},
        TMalformedCase{"ModelDescriptorWithoutEndCollection",
                       TBytes(kMouse.begin(), kMouse.end() - 1)},
        TMalformedCase{"LongItemHeaderTruncated", {0xFE, 0x01}},
        TMalformedCase{"LongItemDataTruncated", {0xFE, 0x05, 0x10, 0x01, 0x02}},
        TMalformedCase{"EndCollectionFirst", {0xC0, 0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0}},
        TMalformedCase{"EndCollectionTwice",
                       Concat({{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}, {0xC0, 0xC0}})},
        TMalformedCase{"UnclosedCollection", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}},
        TMalformedCase{"ReportIdZero", {0xA1, 0x01, 0x85, 0x00, 0xC0}},
        TMalformedCase{"ReportIdAboveByte", {0xA1, 0x01, 0x86, 0x00, 0x01, 0xC0}},
        TMalformedCase{"PopWithoutPush", {0xA1, 0x01, 0xB4, 0xC0}},
        TMalformedCase{"PushOverflow", Concat({{0xA1, 0x01}, TBytes(17, 0xA4), {0xC0}})},
        TMalformedCase{"HugeDescriptor", Concat({kMouse, TBytes(4096, 0x00)})},
        TMalformedCase{"ReportSizeAboveSixteenBits", {0x77, 0x00, 0x00, 0x01, 0x00}},
        TMalformedCase{"ReportCountAboveSixteenBits", {0x97, 0x00, 0x00, 0x01, 0x00}},
        TMalformedCase{"OneItemLongerThanAnyReport",
                       {0x76, 0xFF, 0xFF, 0x96, 0xFF, 0xFF, 0x81, 0x02}},
        TMalformedCase{
            "ItemsAddingUpPastTheLongestReport",
            {0x85, 0x01, 0x75, 0x08, 0x96, 0xFE, 0xFF, 0x81, 0x02, 0x95, 0x01, 0x81, 0x01}},
        // A report without an id among numbered ones: its length cannot both have the id byte
        // and not have it.
        TMalformedCase{
            "DataItemBeforeTheFirstReportId",
            {0xA1, 0x01, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0}},
        TMalformedCase{"DataItemWithoutIdAfterAPop",
                       {0xA1, 0x01, 0xA4, 0x85, 0x01, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xB4,
                        0x91, 0x02, 0xC0}}),
    TCaseName());

// ---- A faulty collection beside good ones ------------------------------------------------

// A vendor collection around the body, beside the mouse model's own collection.
TBytes VendorCollection(const TBytes& body) {
    return Concat({{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01}, body, {0xC0}});
}

TBytes TooDeepBody() {
    TBytes body;
    for (int i = 0; i < 64; ++i) {
        body.insert(body.end(), {0xA1, 0x00});
    }
    body.insert(body.end(), 64, 0xC0);
    return body;
}

struct TFaultyNeighbourCase {
    const char* name;
    TBytes before; // ahead of the mouse's collection
    TBytes after;  // behind it
};
void PrintTo(const TFaultyNeighbourCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultyCollection : public ::testing::TestWithParam<TFaultyNeighbourCase> {};

TEST_P(FaultyCollection, IsRefusedAloneAndTheOthersKept) {
    const TFaultyNeighbourCase& c = GetParam();
    const auto plain = ParseSingle(kMouse);
    ASSERT_TRUE(plain.has_value());
    const auto parsed = Parse(Concat({c.before, kMouse, c.after}));
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->collections.size(), 1u);
    const THidDescriptorInfo& kept = parsed->collections[0];
    EXPECT_EQ(kept.caps.usagePage, plain->caps.usagePage);
    EXPECT_EQ(kept.caps.inputReportByteLength, plain->caps.inputReportByteLength);
    EXPECT_EQ(kept.caps.outputReportByteLength, plain->caps.outputReportByteLength);
    EXPECT_EQ(kept.caps.featureReportByteLength, plain->caps.featureReportByteLength);
    EXPECT_EQ(kept.inputReportIds, plain->inputReportIds);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(kept.valueCaps[t].size(), plain->valueCaps[t].size()) << "type " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaultyCollection,
    ::testing::Values(
        TFaultyNeighbourCase{"ReportIdZeroAhead", VendorCollection({0x85, 0x00}), {}},
        TFaultyNeighbourCase{"PopWithoutPushAhead", VendorCollection({0xB4}), {}},
        TFaultyNeighbourCase{"PushOverflowAhead", VendorCollection(TBytes(17, 0xA4)), {}},
        TFaultyNeighbourCase{"NestedTooDeepAhead",
                             VendorCollection(Concat({{0xA1, 0x00}, TooDeepBody(), {0xC0}})),
                             {}},
        TFaultyNeighbourCase{"FieldLongerThanAnyReportBehind",
                             {},
                             VendorCollection({0x76, 0xFF, 0xFF, 0x96, 0xFF, 0xFF, 0x81, 0x02})},
        TFaultyNeighbourCase{"LeftOpenBehind", {}, {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01}},
        TFaultyNeighbourCase{"CutOffBehind", {}, {0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95}}),
    TCaseName());

} // namespace
} // namespace kavix
