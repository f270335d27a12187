/*
 * Converts the synchronized lighting setting to and from its 48-byte form, adds a checksum, and
 * keeps the result in one small file in the configuration folder. Loading goes through a bounded
 * read, size check, checksum, field decoding and range check; the caller's setting is assigned
 * only when all of them pass, or else gets the factory values. Saving goes the opposite way and
 * ends in an atomic write. The functions share no state besides that file.
 */
#include "device/LightingSettings.h"

#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"
#include "util/Utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace kavix {
namespace {

// Offsets in the 48-byte stored form.
constexpr int kOffsetEffect = 0;
constexpr int kOffsetRgbMode = 1;
constexpr int kOffsetBrightness = 2;
constexpr int kOffsetSpeed = 3;
constexpr int kOffsetDeviceMask = 4;
constexpr int kOffsetColour = 8;
// Nine 4-byte swatches from offset 12 end at 12 + 36 = 48, so the form has no spare bytes and
// another field would need a larger kSize.
constexpr int kOffsetSwatches = 12;

// Nothing is checked here: four bytes must exist from offset on. The explicit conversion keeps the
// file the same on a big-endian host.
void Put32(QByteArray& bytes, int offset, uint32_t value) {
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

uint32_t Get32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QString FilePath(const QString& configDir) {
    return QDir(configDir).filePath(QString::fromLatin1(kLightingFileName));
}

} // namespace

QByteArray TLightingSetting::ToBytes() const {
    QByteArray bytes(kSize, '\0');
    bytes[kOffsetEffect] = static_cast<char>(effect);
    bytes[kOffsetRgbMode] = static_cast<char>(rgbMode);
    bytes[kOffsetBrightness] = static_cast<char>(brightness);
    bytes[kOffsetSpeed] = static_cast<char>(speed);
    Put32(bytes, kOffsetDeviceMask, deviceMask);
    Put32(bytes, kOffsetColour, colour);
    for (int i = 0; i < kLightingSwatchCount; ++i) {
        Put32(bytes, kOffsetSwatches + 4 * i, swatches[i]);
    }
    return bytes;
}

bool TLightingSetting::FromBytes(const QByteArray& bytes) {
    // Longer input is accepted, which lets DecodeLightingFile pass the whole file with the
    // checksum still attached.
    if (bytes.size() < kSize) {
        return false;
    }
    effect = static_cast<uint8_t>(bytes[kOffsetEffect]);
    rgbMode = static_cast<uint8_t>(bytes[kOffsetRgbMode]);
    brightness = static_cast<uint8_t>(bytes[kOffsetBrightness]);
    speed = static_cast<uint8_t>(bytes[kOffsetSpeed]);
    deviceMask = Get32(bytes, kOffsetDeviceMask);
    colour = Get32(bytes, kOffsetColour);
    for (int i = 0; i < kLightingSwatchCount; ++i) {
        swatches[i] = Get32(bytes, kOffsetSwatches + 4 * i);
    }
    return true;
}

TLightingSetting FactoryLightingSetting() {
    TLightingSetting setting;
    setting.effect = kLightEffectBreathing;
    setting.rgbMode = 0;
    setting.brightness = 3;
    setting.speed = 1;
    setting.deviceMask = 0;
    setting.colour = PackColor(0, 255, 170);
    setting.swatches = {
        PackColor(255, 0, 0),   PackColor(255, 127, 0), PackColor(255, 255, 0),
        PackColor(0, 255, 0),   PackColor(0, 0, 255),   PackColor(0, 255, 255),
        PackColor(255, 0, 255), PackColor(0, 255, 170), 0,
    };
    return setting;
}

uint16_t LightingChecksum(const QByteArray& settingBytes) {
    uint32_t sum = kLightingChecksumSeed;
    // Stopping at kSize keeps a stored checksum out of the sum, so encoding (48 bytes) and
    // decoding (50 bytes) get the same result.
    for (int i = 0; i < TLightingSetting::kSize && i < settingBytes.size(); ++i) {
        // Where char is signed, a byte 0xFF would add -1 instead of 255 without the cast.
        sum += static_cast<uint8_t>(settingBytes[i]);
    }
    return static_cast<uint16_t>(sum);
}

QByteArray EncodeLightingFile(const TLightingSetting& setting) {
    QByteArray data = setting.ToBytes();
    const uint16_t checksum = LightingChecksum(data);
    // Low byte first: a checksum of 0x8648 is appended as 0x48, 0x86.
    data.append(static_cast<char>(checksum & 0xFF));
    data.append(static_cast<char>(checksum >> 8));
    return data;
}

bool DecodeLightingFile(const QByteArray& data, TLightingSetting& setting) {
    if (data.size() != kLightingFileSize) {
        return false;
    }
    // The exact size check above guarantees that two bytes follow the setting.
    const uint16_t stored = qFromLittleEndian<quint16>(data.constData() + TLightingSetting::kSize);
    if (stored != LightingChecksum(data)) {
        return false;
    }
    // Decoded into a local, because the range check can still fail after the fields are filled.
    TLightingSetting read;
    if (!read.FromBytes(data) || !IsLightingSettingInRange(read)) {
        return false;
    }
    setting = read;
    return true;
}

// The fields are unsigned, so upper limits are enough. The device mask and the colours are not
// checked: a value there never makes a file invalid.
bool IsLightingSettingInRange(const TLightingSetting& setting) {
    return setting.effect <= kLightEffectBlink && setting.rgbMode <= 1 &&
           setting.brightness <= kLightingBrightnessMax && setting.speed <= kLightingSpeedMax;
}

bool LoadLightingSettings(const QString& configDir, TLightingSetting& saved) {
    const QString path = FilePath(configDir);
    const TFileRead file = ReadFileBounded(path, kLightingFileSize);
    TLightingSetting read;
    if (file.IsOk() && DecodeLightingFile(file.data, read)) {
        saved = read;
        return true;
    }
    // Set before the early returns below, so the caller has usable values even when the answer is
    // false.
    saved = FactoryLightingSetting();
    // A file that cannot be read is not damaged: it is said and left as it is.
    if (ReportReadError(path, file)) {
        return false;
    }
    // A file that is there but fails the checks is the user's data: keep it before replacing.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        // exists() follows links and is false for a dangling one, hence the extra isSymLink()
        // test. Without a kept copy the function ends before the save could replace the original.
        if (!KeepCorruptCopy(path)) {
            return false;
        }
    }
    // The outcome of this save does not change the answer: false says that no valid file was
    // found.
    SaveLightingSettings(configDir, saved);
    return false;
}

bool SaveLightingSettings(const QString& configDir, const TLightingSetting& saved) {
    const QString path = FilePath(configDir);
    if (!QDir().mkpath(configDir)) {
        // mkpath() gives no error code, so 0 is passed.
        ReportWriteError(path, 0);
        return false;
    }
    // A file that cannot be read is left as it is.
    if (ReportReadError(path, ReadFileBounded(path, kLightingFileSize))) {
        // The content read is discarded; only whether the read failed counts.
        return false;
    }
    int error = 0;
    if (!WriteFileAtomic(path, EncodeLightingFile(saved), &error)) {
        ReportWriteError(path, error);
        return false;
    }
    return true;
}

} // namespace kavix
