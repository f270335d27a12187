#include "device/keyboard/ClassDeviceQK408RB.h"

namespace kavix {

const TModelInfo kKeyboardModel = {
    .modelCode = "QK408RB",
    .usagePage = 0xFF19,
    .usage = 0xFF19,
    .reportLength = 64,
    .outputReportId = 9,
    .inputReportId = 9,
    .keepAliveReportId = 0x3F,
    .nameStringIndex = 126, // "GAMING KEYBOARD"
    .kindMask = 1,
    .minFirmwareVersion = 1,
    .maxFirmwareVersion = 0x0099,
    .firmwareUpdateMethod = 1, // through the bootloader device
    .bootloaderName = "Quelt ( 0x3938, 0x1149)",
};

TClassDeviceQK408RB::TClassDeviceQK408RB(const TDeviceContext& context)
    : TModelDevice(context, kKeyboardModel) {
    LoadModelIni();
}

} // namespace kavix
