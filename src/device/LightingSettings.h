#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace kavix {

// Lighting effects of the synchronized setting.
enum : uint8_t {
    kLightEffectFull = 0,      // steady light
    kLightEffectBreathing = 1, // breathing cycle
    kLightEffectBlink = 2,
};

constexpr uint8_t kLightingBrightnessMax = 3;
constexpr uint8_t kLightingSpeedMax = 2;
constexpr int kLightingSwatchCount = 9; // user colours 1-8; the ninth slot is reserved (0)

// One lighting setting applied to several devices at once. Colours are 24-bit values with red
// in bits 0-7, green in 8-15 and blue in 16-23. Stored as 48 little-endian bytes; ToBytes and
// FromBytes do the conversion, field by field.
struct TLightingSetting {
    uint8_t effect = 0;
    uint8_t rgbMode = 0;     // 1 = colour cycling, 0 = one colour
    uint8_t brightness = 0;  // 0-3
    uint8_t speed = 0;       // 0-2
    uint32_t deviceMask = 0; // bit per device kind the setting applies to
    uint32_t colour = 0;
    std::array<uint32_t, kLightingSwatchCount> swatches{};

    static constexpr int kSize = 48;

    QByteArray ToBytes() const;
    // Reads the first 48 bytes; false (and nothing changed) when fewer are given.
    bool FromBytes(const QByteArray& bytes);

    bool operator==(const TLightingSetting&) const = default;
};
static_assert(sizeof(TLightingSetting) == TLightingSetting::kSize,
              "the lighting setting mirrors its 48-byte stored form");

// The setting a fresh installation starts with.
TLightingSetting FactoryLightingSetting();

// The file "lightSyncData.bin": the 48-byte setting and a 16-bit checksum, low byte first.
constexpr int kLightingFileSize = TLightingSetting::kSize + 2;
constexpr uint16_t kLightingChecksumSeed = 0x5678;
inline constexpr char kLightingFileName[] = "lightSyncData.bin";

// (0x5678 + the sum of the 48 setting bytes) modulo 65536.
uint16_t LightingChecksum(const QByteArray& settingBytes);
QByteArray EncodeLightingFile(const TLightingSetting& setting);
// Every field within what the controls and the devices take: effect 0-2, RGB mode 0-1,
// brightness 0-3, speed 0-2.
bool IsLightingSettingInRange(const TLightingSetting& setting);
// False when the data is not exactly one setting with a matching checksum and fields in range.
bool DecodeLightingFile(const QByteArray& data, TLightingSetting& setting);

// Reads the setting from the file in configDir. A missing, short, long or damaged file is
// replaced by the factory setting, which is written at once; a damaged file is kept as
// "lightSyncData.bin.corrupt" first (and left in place when that fails). Returns true when the
// file was valid. A file that cannot be read is said and left as it is (factory settings then).
bool LoadLightingSettings(const QString& configDir, TLightingSetting& saved);
// Writes the setting with its checksum, creating configDir when missing; false (and said) when
// the file could not be written or is there but cannot be read, which leaves it as it was.
bool SaveLightingSettings(const QString& configDir, const TLightingSetting& saved);

} // namespace kavix
