#pragma once

#include "hid/HidTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kavix {

// Parses a HID report descriptor. Takes the first top-level application collection's usage
// page and usage, the longest report of each type (id byte included when the device numbers its
// reports), and one value capability per data main item. Answers nothing for a descriptor that
// is malformed: truncated items, unbalanced collections, data items both with and without a
// report id, or more than 4096 bytes.
std::optional<THidDescriptorInfo> ParseReportDescriptor(const uint8_t* data, size_t size);

} // namespace kavix
