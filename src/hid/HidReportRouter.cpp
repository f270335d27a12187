#include "hid/HidReportRouter.h"

namespace kavix {

THidReportRouter::THidReportRouter(const THidReportDescriptor& descriptor)
    : numbered(descriptor.numberedReports) {
    owner.fill(kNone);
    // An id that two collections declare (a malformed but harmless descriptor) stays with the
    // first.
    for (size_t c = 0; c < descriptor.collections.size(); ++c) {
        for (uint8_t id : descriptor.collections[c].inputReportIds) {
            if (owner[id] == kNone) {
                owner[id] = static_cast<int16_t>(c);
            }
        }
    }
}

} // namespace kavix
