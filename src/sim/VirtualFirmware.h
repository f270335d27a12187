#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace kavix {

// The firmware a device's controller holds: its 64 KiB flash, the version it reports when it
// runs it, and whether the image is whole. A device whose image was left half written does not
// start it. Kept in "<MODEL>.firmware" in the storage folder, so an update is what later runs
// see.
class TVirtualFirmware {
public:
    static constexpr size_t SIZE = 0x10000;

    TVirtualFirmware(QString modelCode, uint16_t version);

    // Loads the stored firmware when there is a valid file; later changes are saved there.
    void SetStorageFolder(const QString& folder);
    bool Save() const;

    std::array<uint8_t, SIZE> flash{};
    uint16_t version;
    bool intact = true;

private:
    QString modelCode;
    QString file;
};

} // namespace kavix
