#pragma once

#include "device/ClassDevice.h"

namespace kavix {

// The identity and fixed values of one device model, as one table.
struct TModelInfo {
    const char* modelCode;
    uint16_t usagePage;
    uint16_t usage;
    uint16_t reportLength; // input and output, id byte included
    uint8_t outputReportId;
    uint8_t inputReportId;
    uint8_t keepAliveReportId;
    int nameStringIndex;
    int kindMask;
    uint16_t minFirmwareVersion;
    uint16_t maxFirmwareVersion;
    int firmwareUpdateMethod;
    const char* bootloaderName; // null: none
};

// The part of a concrete model that only depends on its table: identification, the fixed
// answers, and the model's files.
class TModelDevice : public TClassDevice {
public:
    TModelDevice(const TDeviceContext& context, const TModelInfo& info);

    const TModelInfo& Info() const { return info; }

    QString GetModelCode() const override { return QString::fromLatin1(info.modelCode); }
    uint8_t GetOutputReportId() const override { return info.outputReportId; }
    uint8_t GetKeepAliveReportId() const override { return info.keepAliveReportId; }
    bool MatchDevice(THidDevice* hidDevice) override;
    bool ParseInputReport(uint8_t reportId, const uint8_t* data, uint16_t size) override;
    bool IsForeignFileName(const QString& path) const override;
    void DeleteModelFiles() override;
    QString GetDeviceImageName() const override;
    int GetNameStringIndex() const override { return info.nameStringIndex; }
    int GetKindMask() const override { return info.kindMask; }
    uint16_t GetMinFirmwareVersion() const override { return info.minFirmwareVersion; }
    uint16_t GetMaxFirmwareVersion() const override { return info.maxFirmwareVersion; }
    QString GetProfileFileExt() const override;
    QString GetProfileFileDescription() const override;
    QString GetFirmwareFileDescription() const override;
    bool CanUpdateFirmware() const override { return true; }
    int GetFirmwareUpdateMethod() const override { return info.firmwareUpdateMethod; }
    QString GetFirmwareFileMask() const override;
    QString GetFirmwareFileNamePattern() const override;
    QString GetBootloaderName() const override;

    // "config/Default1.PV21HK5" … "config/Default5.PV21HK5" in the data folder.
    QString ProfileFilePath(int profile) const;

protected:
    // A report of the model's input id and size; what it means is the model's business.
    bool IsOwnReport(uint8_t reportId, uint16_t size) const;

private:
    const TModelInfo& info;
};

} // namespace kavix
