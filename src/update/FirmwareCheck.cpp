/*
 * Vets a firmware file and starts its transfer, both steered by the device's update method. The
 * order of checks matters: reading fills the image and its sum, which the name check compares, and
 * the version from the name is what the header check looks for.
 */
#include "update/FirmwareCheck.h"

#include "device/ClassDevice.h"

namespace kavix {

std::optional<uint16_t> CheckFirmwareFile(const TClassDevice& device, const QString& path,
                                          TFirmwareImage& image) {
    if (!ReadFirmwareFile(path, image)) {
        return std::nullopt;
    }
    const std::optional<uint16_t> version =
        CheckFirmwareName(path, device.GetFirmwareFileNamePattern(), image);
    if (!version) {
        return std::nullopt;
    }
    switch (device.GetFirmwareUpdateMethod()) {
    case FIRMWARE_METHOD_BOOTLOADER:
        if (!CheckImageHeader(image, device.GetBootloaderName().toLatin1(), *version)) {
            return std::nullopt;
        }
        return version;
    // No header is checked for this method, so the file's records and its name alone decide.
    case FIRMWARE_METHOD_ISP:
        return version;
    default:
        return std::nullopt;
    }
}

bool RunFirmwareTransfer(TFirmwareTransfer& transfer, TClassDevice& device,
                         const TFirmwareImage& image, TTransferProgress* progress) {
    switch (device.GetFirmwareUpdateMethod()) {
    case FIRMWARE_METHOD_BOOTLOADER:
        return transfer.FlashThroughBootloader(device, image, progress);
    case FIRMWARE_METHOD_ISP:
        return transfer.FlashThroughIsp(device, image, progress);
    default:
        return false;
    }
}

} // namespace kavix
