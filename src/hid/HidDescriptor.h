#pragma once

#include "hid/HidTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kavix {

// Parses a HID report descriptor into its top-level application collections: each with its own
// usage page and usage, the longest report of each type it declares (id byte included when the
// device numbers its reports), its input report ids and one value capability per data main item.
// Answers nothing for a descriptor that is malformed: truncated items, unbalanced collections,
// data items both with and without a report id, or more than 4096 bytes.
std::optional<THidReportDescriptor> ParseReportDescriptor(const uint8_t* data, size_t size);

} // namespace kavix
