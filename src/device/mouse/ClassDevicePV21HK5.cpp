#include "device/mouse/ClassDevicePV21HK5.h"

namespace kavix {

const TModelInfo kMouseModel = {
    .modelCode = "PV21HK5",
    .usagePage = 0xFF32,
    .usage = 0xFF32,
    .reportLength = 64,
    .outputReportId = 4,
    .inputReportId = 4,
    .keepAliveReportId = 0x3F,
    .nameStringIndex = 127, // "GAMING MOUSE"
    .kindMask = 2,
    .minFirmwareVersion = 1,
    .maxFirmwareVersion = 0x9999,
    .firmwareUpdateMethod = 2, // through the device itself
    .bootloaderName = nullptr,
};

TClassDevicePV21HK5::TClassDevicePV21HK5(const TDeviceContext& context)
    : TModelDevice(context, kMouseModel) {
    LoadModelIni();
}

} // namespace kavix
