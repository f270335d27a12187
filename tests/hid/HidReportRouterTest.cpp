#include "hid/HidReportRouter.h"

#include "hid/HidDescriptor.h"
#include "hid/ModelDescriptors.h"
#include "support/CaseNames.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavix {
namespace {

using TBytes = std::vector<uint8_t>;

// A mouse collection (input id 1) ahead of the mouse model's vendor collection (id 4 in and
// out, features 0x20 and 0x3F).
TBytes MouseThenVendor() {
    const TBytes pointer = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x75,
                            0x08, 0x95, 0x04, 0x09, 0x30, 0x81, 0x06, 0xC0};
    TBytes bytes(pointer.size() + sizeof kMouseReportDescriptor);
    std::copy(pointer.begin(), pointer.end(), bytes.begin());
    std::copy(std::begin(kMouseReportDescriptor), std::end(kMouseReportDescriptor),
              bytes.begin() + static_cast<std::ptrdiff_t>(pointer.size()));
    return bytes;
}

// Unnumbered: a boot mouse (3 bytes in) and a vendor collection with a feature report only.
const TBytes kUnnumbered = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x03,
                            0x09, 0x30, 0x81, 0x06, 0xC0, 0x06, 0x00, 0xFF, 0x09, 0x01,
                            0xA1, 0x01, 0x95, 0x08, 0x09, 0x01, 0xB1, 0x02, 0xC0};

// Two collections that both declare report 7 with 4 data bytes (a descriptor that mixes reports
// with and without ids is malformed and never reaches the router).
const TBytes kTwiceDeclared = {0x75, 0x08, 0x95, 0x04, 0x06, 0x01, 0xFF, 0x09, 0x02, 0xA1, 0x01,
                               0x85, 0x07, 0x09, 0x02, 0x81, 0x02, 0xC0, 0x06, 0x02, 0xFF, 0x09,
                               0x03, 0xA1, 0x01, 0x85, 0x07, 0x09, 0x03, 0x81, 0x02, 0xC0};

// Report 3 in two collections: 4 data bytes in the first, 8 in the second, and report 5 with 2
// bytes in both.
const TBytes kSharedByLength = {
    0x75, 0x08, 0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x95, 0x04, 0x09, 0x01, 0x81,
    0x02, 0x85, 0x05, 0x95, 0x02, 0x81, 0x02, 0xC0, 0x06, 0x02, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85,
    0x03, 0x95, 0x08, 0x09, 0x01, 0x81, 0x02, 0x85, 0x05, 0x95, 0x02, 0x81, 0x02, 0xC0};

struct TRouteCase {
    const char* name;
    TBytes descriptor;
    TBytes report;
    std::vector<int> collections;
};
void PrintTo(const TRouteCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportRouting : public ::testing::TestWithParam<TRouteCase> {};

TEST_P(ReportRouting, ReachesTheCollectionThatDeclaresTheReport) {
    const TRouteCase& c = GetParam();
    const auto parsed = ParseReportDescriptor(c.descriptor.data(), c.descriptor.size());
    ASSERT_TRUE(parsed.has_value());
    const THidReportRouter router(*parsed);
    const auto routed = router.CollectionsOf(c.report.data(), c.report.size());
    EXPECT_EQ(std::vector<int>(routed.begin(), routed.end()), c.collections);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportRouting,
    ::testing::Values(
        TRouteCase{"MovementToTheMouse", MouseThenVendor(), {0x01, 0x05, 0xFB, 0x00, 0x00}, {0}},
        TRouteCase{"ReplyToTheVendorCollection", MouseThenVendor(), TBytes(64, 0x04), {1}},
        TRouteCase{"ShortReplyStillByItsId", MouseThenVendor(), {0x04, 0x01}, {1}},
        TRouteCase{"FeatureOnlyIdToNone", MouseThenVendor(), {0x20, 0x00}, {}},
        TRouteCase{"UndeclaredIdToNone", MouseThenVendor(), {0x09, 0x00}, {}},
        TRouteCase{"EmptyReportToNone", MouseThenVendor(), {}, {}},
        TRouteCase{"UnnumberedToTheCollectionWithInput", kUnnumbered, {0x07, 0x01, 0x02}, {0}},
        TRouteCase{"UnnumberedFirstByteIsData", kUnnumbered, {0x00, 0x00, 0x00}, {0}},
        TRouteCase{"SharedIdToBothWhenBothLengthsMatch", kTwiceDeclared, TBytes(5, 0x07), {0, 1}},
        TRouteCase{"SharedIdToTheShorterReport", kSharedByLength, TBytes(5, 0x03), {0}},
        TRouteCase{"SharedIdToTheLongerReport", kSharedByLength, TBytes(9, 0x03), {1}},
        TRouteCase{"SharedIdOfNoMatchingLengthToTheFirst", kSharedByLength, TBytes(7, 0x03), {0}},
        TRouteCase{"SharedIdOfOneLengthToBoth", kSharedByLength, TBytes(3, 0x05), {0, 1}}),
    TCaseName());

TEST(ReportRouting, AnEmptyRouterRoutesNothing) {
    const THidReportRouter router;
    const uint8_t report[] = {0x00, 0x01};
    EXPECT_TRUE(router.CollectionsOf(report, sizeof report).empty());
}

} // namespace
} // namespace kavix
