#pragma once

#include <cstdint>
#include <vector>

namespace kavix {

// The three kinds of report a HID device declares; the numbers are the value-capability
// report types the device classes ask about.
enum class THidReportType : int { Input = 0, Output = 1, Feature = 2 };

// Top-level capabilities of a HID device. Report lengths include the report id byte, as the
// device classes expect (a 64-byte report with id 4 carries 63 data bytes).
struct THidCaps {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
};

struct THidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
};

// One value capability: a main item of the report descriptor that carries values, with the
// report id it lives in (0 when the device uses unnumbered reports).
struct THidValueCap {
    uint8_t reportId = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t bitSize = 0;
    uint16_t reportCount = 0;
};

// One top-level collection of a report descriptor, which is what a device object stands for:
// its usage, its own report lengths and value capabilities.
struct THidDescriptorInfo {
    THidCaps caps;
    std::vector<THidValueCap> valueCaps[3]; // indexed by THidReportType
    bool numberedReports = false;           // the descriptor declares report ids
    // Every input report id the collection declares, data or padding alike, in ascending order
    // (0 alone when the descriptor does not number its reports).
    std::vector<uint8_t> inputReportIds;
    // The length of each of those input reports in this collection, id byte included when
    // reports are numbered.
    std::vector<uint16_t> inputReportLengths;
};

// A whole report descriptor: one entry per top-level application collection, in the order of
// the descriptor. Fields that lie outside every application collection are gathered in one more
// entry without usage (page 0, usage 0), so that their reports are known and routed as well.
struct THidReportDescriptor {
    std::vector<THidDescriptorInfo> collections;
    bool numberedReports = false;
};

} // namespace kavix
