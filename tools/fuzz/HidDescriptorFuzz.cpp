// HID report descriptors. A descriptor that parses has report lengths that hold its value
// capabilities: for each report type and report id, the bits of its capabilities fit in that
// type's length without the id byte, and a type with capabilities has a length.

#include "FuzzSupport.h"
#include "hid/HidDescriptor.h"

#include <map>

using namespace kavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = ParseReportDescriptor(data, size);
    if (!parsed) {
        return 0;
    }
    for (const THidDescriptorInfo& info : parsed->collections) {
        const uint16_t lengths[3] = {info.caps.inputReportByteLength,
                                     info.caps.outputReportByteLength,
                                     info.caps.featureReportByteLength};
        const int idByte = info.numberedReports ? 1 : 0;
        for (int t = 0; t < 3; ++t) {
            std::map<uint8_t, uint64_t> bitsPerReport;
            for (const THidValueCap& cap : info.valueCaps[t]) {
                FUZZ_CHECK(cap.bitSize > 0 && cap.reportCount > 0);
                FUZZ_CHECK(info.numberedReports == (cap.reportId != 0));
                bitsPerReport[cap.reportId] += uint64_t{cap.bitSize} * cap.reportCount;
            }
            for (const auto& [id, bits] : bitsPerReport) {
                FUZZ_CHECK(lengths[t] > idByte);
                FUZZ_CHECK(bits <= uint64_t{8} * (lengths[t] - idByte));
            }
        }
    }
    return 0;
}
