/*
 * Builds look-up tables from a parsed descriptor in two passes, then answers for ids that several
 * collections declare. The first pass finds each id's first collection and marks the shared ids;
 * the second gathers length entries for the shared ids alone. Once these are sorted, a binary
 * search can return a span straight into the table.
 */
#include "hid/HidReportRouter.h"

#include <algorithm>
#include <tuple>

namespace kavix {

THidReportRouter::THidReportRouter(const THidReportDescriptor& descriptor)
    : numbered(descriptor.numberedReports) {
    owner.fill(kNone);
    for (size_t c = 0; c < descriptor.collections.size(); ++c) {
        for (uint8_t id : descriptor.collections[c].inputReportIds) {
            if (owner[id] == kNone) {
                owner[id] = static_cast<int16_t>(c);
            } else if (owner[id] != static_cast<int16_t>(c)) {
                shared[id] = true;
            }
        }
    }
    std::vector<std::tuple<uint8_t, uint16_t, int16_t>> entries;
    // Needs the first pass finished, since an id only proves shared at its second collection.
    for (size_t c = 0; c < descriptor.collections.size(); ++c) {
        const THidDescriptorInfo& collection = descriptor.collections[c];
        for (size_t i = 0; i < collection.inputReportIds.size(); ++i) {
            const uint8_t id = collection.inputReportIds[i];
            if (shared[id] && i < collection.inputReportLengths.size()) {
                entries.emplace_back(id, collection.inputReportLengths[i], static_cast<int16_t>(c));
            }
        }
    }
    // Tuples order by id, length, then collection, so equal keys keep descriptor order.
    std::sort(entries.begin(), entries.end());
    for (const auto& [id, length, collection] : entries) {
        sharedKeys.emplace_back(id, length);
        sharedCollections.push_back(collection);
    }
}

std::span<const int16_t> THidReportRouter::SharedCollectionsOf(uint8_t id, size_t size) const {
    const auto key = std::make_pair(id, static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF)));
    const auto [first, last] = std::equal_range(sharedKeys.begin(), sharedKeys.end(), key);
    // A size past 0xFFFF was clamped to 65535, so a match on it would be false; it goes to the
    // first declarer.
    if (first == last || size > 0xFFFF) {
        return {&owner[id], 1};
    }
    return {sharedCollections.data() + (first - sharedKeys.begin()),
            static_cast<size_t>(last - first)};
}

} // namespace kavix
