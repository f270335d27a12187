#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace kavix {

class THidController;
class THidDevice;

// One line of the transfer trace: "out PV21HK5 04 01 00 …", report id first.
QString FormatTraceLine(const THidDevice* device, char direction, const uint8_t* report,
                        size_t size);

// Prints every transfer of the controller to stderr.
void EnableTrace(THidController& controller);

} // namespace kavix
