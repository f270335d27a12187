#include "update/FirmwareCheck.h"

#include "device/ClassDevice.h"
#include "update/FirmwareProtocol.h"

namespace kavix {

std::optional<uint16_t> CheckFirmwareFile(const TClassDevice& device, const QString& path,
                                          TFirmwareImage& image) {
    if (!ReadFirmwareFile(path, image)) {
        return std::nullopt;
    }
    const std::optional<uint16_t> version =
        CheckFirmwareName(path, device.GetFirmwareFileNamePattern(), image);
    const int method = device.GetFirmwareUpdateMethod();
    const TFirmwareRegion region = FirmwareRegion(method);
    if (!version || region.first > region.last || !image.DataWithin(region.first, region.last) ||
        *version < device.GetMinFirmwareVersion() || *version > device.GetMaxFirmwareVersion()) {
        return std::nullopt;
    }
    if (method == FIRMWARE_METHOD_BOOTLOADER &&
        !CheckImageHeader(image, device.GetBootloaderName().toLatin1(), *version)) {
        return std::nullopt;
    }
    return version;
}

bool IsFirmwareInterfaceId(const TClassDevice& device, uint16_t vendorId, uint16_t productId) {
    switch (device.GetFirmwareUpdateMethod()) {
    case FIRMWARE_METHOD_BOOTLOADER:
        return vendorId == device.vendorId && productId == device.productId;
    case FIRMWARE_METHOD_ISP:
        return vendorId == Isp::VENDOR_ID && productId == Isp::PRODUCT_ID;
    default:
        return false;
    }
}

bool RunFirmwareTransfer(TFirmwareTransfer& transfer, TClassDevice& device,
                         const TFirmwareImage& image, uint16_t version,
                         TTransferProgress* progress) {
    switch (device.GetFirmwareUpdateMethod()) {
    case FIRMWARE_METHOD_BOOTLOADER:
        return transfer.FlashThroughBootloader(device, image, version, progress);
    case FIRMWARE_METHOD_ISP:
        return transfer.FlashThroughIsp(device, image, version, progress);
    default:
        return false;
    }
}

} // namespace kavix
