#pragma once

#include <cstddef>
#include <cstdint>

namespace kavix {

// Status texts of a transfer, as string-table indices.
namespace FirmwareStatus {
constexpr int INITIALISING = 255;   // "Device initial…"
constexpr int INIT_FAILED = 256;    // "Device initial failed!"
constexpr int WRITING = 257;        // "Data written in ..."
constexpr int WRITE_FAILED = 258;   // "Data write failed!"
constexpr int VERIFYING = 259;      // "Data Verification ..."
constexpr int VERIFY_FAILED = 260;  // "Data validation failed!"
constexpr int REBOOTING = 261;      // "Device reboot…"
constexpr int RESTART_FAILED = 262; // "Device restart failed, please manually insert the device!"
constexpr int SUCCEEDED = 263;      // "Firmware update is successful."
constexpr int FILE_ERROR = 253;     // "Firmware file error!"
constexpr int WRONG_VERSION = 274;  // "The device does not run the new firmware!"
} // namespace FirmwareStatus

// The transfer methods a model names.
constexpr int FIRMWARE_METHOD_BOOTLOADER = 1;
constexpr int FIRMWARE_METHOD_ISP = 2;

// The keyboard's bootloader interface: 64-byte reports with id 5 both ways.
namespace Bootloader {
constexpr uint16_t USAGE_PAGE = 0x01FF;
constexpr uint16_t USAGE = 1;
constexpr uint16_t REPORT_LENGTH = 64;
constexpr uint8_t REPORT_ID = 5;

enum : uint8_t {
    CMD_INITIALISE = 0x80,
    CMD_ERASE = 0x81,
    CMD_WRITE = 0x82,
    CMD_READ = 0x83,
    CMD_RESTART = 0x84,
    CMD_FILLER = 0xFF,
};
enum : int {
    STATUS_OK = 0,
    STATUS_CHECKSUM = 1,
    STATUS_INIT_FAILED = 2,
    STATUS_VERIFY = 3,
    STATUS_PROTECTED = 4,
    STATUS_UNKNOWN = 255,
};

// Command packet offsets (report id at 0) and reply offsets (counted after the report id).
constexpr size_t PACKET_COMMAND = 1;
constexpr size_t PACKET_RESTART_MARK = 2;
constexpr size_t PACKET_ADDRESS = 3;
constexpr size_t PACKET_LENGTH = 5;
constexpr size_t PACKET_DATA = 6;
constexpr size_t PACKET_CHECKSUM = 63;
constexpr uint8_t RESTART_MARK = 50;
constexpr size_t REPLY_COMMAND = 0;
constexpr size_t REPLY_STATUS = 1;
constexpr size_t REPLY_ADDRESS = 2;
constexpr size_t REPLY_LENGTH = 4;
constexpr size_t REPLY_DATA = 5;
constexpr size_t REPLY_CHECKSUM = 62;
constexpr size_t REPLY_SIZE = 63;
constexpr size_t MAX_DATA = 57;

constexpr uint32_t FLASH_START = 0x8000;
constexpr uint32_t FLASH_SIZE = 0x7000;
constexpr uint32_t ERASE_BLOCK = 0x1000;

constexpr size_t FEATURE_SIZE = 8;
constexpr int UNLOCK_COUNT = 8;
} // namespace Bootloader

// The mouse controller's programming interface: 37-byte unnumbered reports.
namespace Isp {
constexpr uint16_t VENDOR_ID = 0x062A;
constexpr uint16_t PRODUCT_ID = 0x32AB;
constexpr uint16_t USAGE_PAGE = 0xFF32;
constexpr uint16_t USAGE = 0;
constexpr uint16_t REPORT_LENGTH = 37; // the id byte (0) included
constexpr size_t REPLY_SIZE = 36;

enum : uint8_t {
    CMD_WRITE_REGISTER = 0xF0,
    CMD_START = 0xEF,
    CMD_READ = 0xF1,
    CMD_RESTART = 0xBB,
};
constexpr size_t PACKET_COMMAND = 1;
constexpr size_t PACKET_ADDRESS = 2;
constexpr size_t PACKET_COUNT = 4;
constexpr size_t PACKET_DATA = 5;
constexpr size_t REPLY_DATA = 4; // in the reply without its id byte
constexpr size_t UNIT = 32;

constexpr uint16_t REG_PROTECTION = 0x18CE;
constexpr uint16_t REG_OPERATION = 0x18CC;
constexpr uint16_t REG_TARGET = 0x18C8;
constexpr uint16_t REG_DATA = 0x18CA;
constexpr uint16_t OP_PAGE_ERASE = 0x0753;
constexpr uint16_t OP_PROGRAM = 0x01E0;
constexpr uint8_t TARGET_HIGH_OFFSET = 0x40;

constexpr uint32_t FLASH_FIRST = 0xC000;
constexpr uint32_t FLASH_END = 0xF800; // one past the last byte
constexpr uint32_t PAGE = 0x200;
// Consecutive packets without reply after which the interface counts as gone.
constexpr int MISSED_REPLIES_LIMIT = 3;
} // namespace Isp

// The addresses a method writes, first and last included.
struct TFirmwareRegion {
    uint32_t first;
    uint32_t last;
};
// The region of a method; empty (first > last) for an unknown method.
constexpr TFirmwareRegion FirmwareRegion(int method) {
    if (method == FIRMWARE_METHOD_BOOTLOADER) {
        return {Bootloader::FLASH_START, Bootloader::FLASH_START + Bootloader::FLASH_SIZE - 1};
    }
    if (method == FIRMWARE_METHOD_ISP) {
        return {Isp::FLASH_FIRST, Isp::FLASH_END - 1};
    }
    return {1, 0};
}

// Fixed values of the devices' controllers that the host must send. PLACEHOLDERS: the values
// below are stand-ins, to be replaced by the real devices' values before flashing hardware.
// The emulated devices define their expected values on their own; a test checks they agree.
namespace DeviceSecrets {
// The bootloader's entry feature report and its eight unlock feature reports, report id first.
constexpr uint8_t BOOTLOADER_ENTRY[Bootloader::FEATURE_SIZE] = {0x05, 0x45, 0x4E, 0x54,
                                                                0x52, 0x59, 0x00, 0x01};
constexpr uint8_t BOOTLOADER_UNLOCK[Bootloader::UNLOCK_COUNT][Bootloader::FEATURE_SIZE] = {
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x00, 0x11},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x01, 0x22},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x02, 0x33},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x03, 0x44},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x04, 0x55},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x05, 0x66},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x06, 0x77},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x07, 0x88},
};
// The string indices whose reading, one after the other, switches the mouse into its
// programming interface.
constexpr uint8_t ISP_STRING_INDICES[3] = {0x21, 0x42, 0x63};
// The programming interface's write-enable value for the protection register.
constexpr uint16_t ISP_WRITE_ENABLE = 0x5AA5;
} // namespace DeviceSecrets

} // namespace kavix
