#pragma once

#include "hid/HidTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kavix {

// Parses a HID report descriptor into its top-level application collections: each with its own
// usage page and usage, the longest report of each type it declares (id byte included when the
// device numbers its reports), its input report ids with their lengths and one value capability
// per data main item. A top-level collection with a fault (an item cut off, left open, nested
// too deep, a field or report too long, report id 0, a pop without a push, data items both with
// and without a report id) is refused alone and the others are kept. Answers nothing for more
// than 4096 bytes, for a fault outside every collection, or when no collection is left.
std::optional<THidReportDescriptor> ParseReportDescriptor(const uint8_t* data, size_t size);

} // namespace kavix
