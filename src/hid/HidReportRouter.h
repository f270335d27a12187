#pragma once

#include "hid/HidTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kavix {

// Which top-level collections an input report belongs to. Several collections often share one
// interface (a mouse beside the vendor collection that takes commands); each input report goes
// to the collection that declares its report id, found in one table look-up. A report id that
// several collections declare goes to those whose report of that id has the length that came,
// to each of them when several have it, and to the first that declares it when none has (a
// device that leaves off trailing bytes).
class THidReportRouter {
public:
    static constexpr int kNone = -1;

    THidReportRouter() { owner.fill(kNone); }
    explicit THidReportRouter(const THidReportDescriptor& descriptor);

    // The indices of the collections a whole input report (id byte first when reports are
    // numbered) belongs to, in descriptor order; none for an empty report or an id no
    // collection declares. The span stays valid as long as the router.
    std::span<const int16_t> CollectionsOf(const uint8_t* report, size_t size) const {
        if (size == 0) {
            return {};
        }
        const uint8_t id = numbered ? report[0] : 0;
        if (owner[id] == kNone) {
            return {};
        }
        if (shared[id]) {
            return SharedCollectionsOf(id, size);
        }
        return {&owner[id], 1};
    }

private:
    std::span<const int16_t> SharedCollectionsOf(uint8_t id, size_t size) const;

    std::array<int16_t, 256> owner; // by report id: the first collection that declares it
    std::array<bool, 256> shared{}; // by report id: more than one collection declares it
    // For the shared ids, sorted by id and length, each with its collection beside it.
    std::vector<std::pair<uint8_t, uint16_t>> sharedKeys;
    std::vector<int16_t> sharedCollections;
    bool numbered = false;
};

} // namespace kavix
