#pragma once

#include "update/FirmwareImage.h"
#include "update/FirmwareProtocol.h"
#include "update/FirmwareTransfer.h"

#include <optional>

namespace kavix {

class TClassDevice;

// Reads a firmware file for a model and checks it: the file itself, its name against the image
// sum, for the bootloader method the header the image carries, that every byte the file gives
// lies in the region the method writes (anything else could never be verified), and that the
// version is one the model supports. The version when all pass; an image that failed is never
// to be flashed.
std::optional<uint16_t> CheckFirmwareFile(const TClassDevice& device, const QString& path,
                                          TFirmwareImage& image);

// Whether a device with these ids is the model's own while its firmware is updated: the
// keyboard's bootloader carries the model's ids, the mouse's programming interface its
// controller's. A device list built from the models' ids alone must add these, or flashing
// would find nothing to flash through.
bool IsFirmwareInterfaceId(const TClassDevice& device, uint16_t vendorId, uint16_t productId);

// Runs the transfer the model's method names for the image of the version the user confirmed;
// false for a method there is none for.
bool RunFirmwareTransfer(TFirmwareTransfer& transfer, TClassDevice& device,
                         const TFirmwareImage& image, uint16_t version,
                         TTransferProgress* progress);

} // namespace kavix
