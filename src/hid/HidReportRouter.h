#pragma once

#include "hid/HidTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavix {

// Which top-level collection an input report belongs to. Several collections often share one
// interface (a mouse beside the vendor collection that takes commands); each input report goes
// to the collection that declares its report id, found in one table look-up.
class THidReportRouter {
public:
    static constexpr int kNone = -1;

    THidReportRouter() { owner.fill(kNone); }
    explicit THidReportRouter(const THidReportDescriptor& descriptor);

    // The index of the collection a whole input report (id byte first when reports are
    // numbered) belongs to; kNone for an empty report or an id no collection declares.
    int CollectionOf(const uint8_t* report, size_t size) const {
        if (size == 0) {
            return kNone;
        }
        return owner[numbered ? report[0] : 0];
    }

private:
    std::array<int16_t, 256> owner; // by report id
    bool numbered = false;
};

} // namespace kavix
