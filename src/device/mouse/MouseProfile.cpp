#include "device/mouse/MouseProfile.h"

#include "device/mouse/MousePageValues.h"
#include "device/mouse/MouseProtocol.h"
#include "macro/FunctionCatalogue.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

constexpr int32_t DEFAULT_POINTER_SPEED = 10;
constexpr int32_t DEFAULT_DOUBLE_CLICK_MS = 550;
constexpr int32_t DEFAULT_WHEEL_LINES = 3;

// A settings field the pages set: its byte, its bits in that byte, and whether a value (its
// bits alone) is one the pages offer.
struct TSettingField {
    int offset;
    uint8_t mask;
    bool (*inRange)(uint8_t value);
};
const TSettingField SETTING_FIELDS[] = {
    {MouseSettings::POLLING, 0xFF, MouseSettings::IsPollingCode},
    {MouseSettings::DPI_LEVEL, 0xFF,
     [](uint8_t v) {
         return v < MouseSettings::LEVEL_COUNT;
     }},
    {MouseSettings::LIGHTING, MouseSettings::LIGHTING_EFFECT_MASK,
     [](uint8_t v) {
         return v <= MouseSettings::EFFECT_STEADY;
     }},
    {MouseSettings::SPEED, 0xFF,
     [](uint8_t v) {
         return v >= MousePageValues::SPEED_MIN && v <= MousePageValues::SPEED_MAX;
     }},
    {MouseSettings::BRIGHTNESS, 0xFF,
     [](uint8_t v) {
         return v <= MousePageValues::BRIGHTNESS_MAX;
     }},
};
// The fields of each DPI level, at their offsets in the level.
const TSettingField LEVEL_FIELDS[] = {
    {MouseSettings::LEVEL_ENABLED, 0xFF,
     [](uint8_t v) {
         return v <= 1;
     }},
    {MouseSettings::LEVEL_STEP, 0xFF,
     [](uint8_t v) {
         return v < MousePageValues::DPI_STEPS;
     }},
};

// Calls f(field, offset) for every settings field the pages set.
template <typename F> void ForEachSettingField(F f) {
    for (const TSettingField& field : SETTING_FIELDS) {
        f(field, field.offset);
    }
    for (int i = 0; i < MouseSettings::LEVEL_COUNT; ++i) {
        for (const TSettingField& field : LEVEL_FIELDS) {
            f(field, MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * i + field.offset);
        }
    }
}

bool IsFieldInRange(const TSettingField& field, uint8_t byte) {
    return field.inRange(static_cast<uint8_t>(byte & field.mask));
}

// Turns three bytes in the order red, green, blue into a six-byte colour record. For example FF 80
// 00 becomes the value 0x000080FF and is stored as 01 FF 80 00 00 00.
void WriteColourRecord(uint8_t* record, const uint8_t* rgb) {
    record[0] = 1; // in use
    WriteLe32(record + 1, static_cast<uint32_t>(rgb[0]) | (static_cast<uint32_t>(rgb[1]) << 8) |
                              (static_cast<uint32_t>(rgb[2]) << 16));
    record[5] = 0;
}

} // namespace

// Adds the bytes before the checksum field to the seed and keeps the low 16 bits. The 32-bit sum
// cannot overflow: 43356 bytes of 255 give about 11 million. A record of zeros yields 0x4A80, so a
// zeroed file does not pass as valid.
uint16_t TMouseProfileRecord::ComputeChecksum() const {
    uint32_t sum = CHECKSUM_SEED;
    const uint8_t* bytes = Bytes();
    for (int i = 0; i < CHECKED_SIZE; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint16_t>(sum);
}

void SetFactoryMouseProfile(TMouseProfileRecord& record, int profile) {
    // Also supplies the terminators of all texts and gives the reserved bytes, which the checksum
    // covers, a defined value.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    const std::u16string name = u"PROFILE" + QString::number(profile + 1).toStdU16String();
    // The cap leaves the last element of name as its zero terminator. Profile 0 gives "PROFILE1",
    // eight characters.
    const size_t count = std::min<size_t>(name.size(), TMouseProfileRecord::NAME_CHARS);
    std::copy_n(name.begin(), count, record.name);

    const TMouseDeviceImage image = FactoryDeviceImage();
    std::memcpy(record.settingsImage, image.settings, sizeof record.settingsImage);
    std::memcpy(record.buttonImage, image.buttons, sizeof record.buttonImage);
    // The button image was copied ready-made and nothing is packed here, so the entries are filled
    // separately to describe the same factory functions.
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        for (int layer = 0; layer < 2; ++layer) {
            record.entries[b][layer].block = FactoryButtonFunction(b, layer);
        }
    }

    WriteLe32(record.pointerSpeed, DEFAULT_POINTER_SPEED);
    record.pointerPrecision = 0;
    WriteLe32(record.doubleClickTime, DEFAULT_DOUBLE_CLICK_MS);
    WriteLe32(record.wheelLines, DEFAULT_WHEEL_LINES);
    record.wheelFullPage = 0;

    using namespace MouseSettings;
    // Reads the settings image copied above, so it must come after that copy. Level 0 has its
    // colour at offset 5 + 0 + 2 = 7, level 5 at 5 + 25 + 2 = 32.
    const uint8_t* settings = record.settingsImage;
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        WriteColourRecord(record.colours[i], settings + LEVELS + LEVEL_SIZE * i + LEVEL_COLOUR);
    }
    WriteColourRecord(record.colours[6], settings + LOGO_COLOUR);
    WriteColourRecord(record.colours[7], settings + WHEEL_COLOUR);
    record.Seal();
}

void PackMouseProfile(TMouseProfileRecord& record) {
    using namespace MouseSettings;
    uint8_t shiftMask = 0;
    uint8_t smartMask = 0;
    uint8_t smartShiftMask = 0;
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        const TFunctionBlock& primary = record.entries[b][0].block;
        const TFunctionBlock& shift = record.entries[b][1].block;
        // SHIFT is looked for on the primary layer only, while smart keys get one mask per layer.
        // Button 3 sets bit 0x08.
        if (primary.FunctionCode() == FunctionCode::SHIFT) {
            shiftMask |= static_cast<uint8_t>(1u << b);
        }
        if (primary.FunctionCode() == FunctionCode::SMART_KEY) {
            smartMask |= static_cast<uint8_t>(1u << b);
        }
        if (shift.FunctionCode() == FunctionCode::SMART_KEY) {
            smartShiftMask |= static_cast<uint8_t>(1u << b);
        }
        // Bytes 508-509 stay as they are.
        uint8_t* block = record.Block(b);
        std::memcpy(block + MouseMemory::BLOCK_PRIMARY, primary.bytes, sizeof primary.bytes);
        std::memcpy(block + MouseMemory::BLOCK_SHIFT, shift.bytes, sizeof shift.bytes);
        SealButtonBlock(block);
    }
    record.settingsImage[SHIFT_MASK] = shiftMask;
    record.settingsImage[SMART_KEY_MASK] = smartMask;
    record.settingsImage[SMART_KEY_SHIFT_MASK] = smartShiftMask;
    // The masks must be in place before this checksum, and the record checksum comes last because
    // it covers both images with their own checksums.
    SealSettingsImage(record.settingsImage);
    record.Seal();
}

bool IsMouseProfileInRange(const TMouseProfileRecord& record) {
    using namespace MousePageValues;
    bool ok = true;
    ForEachSettingField([&](const TSettingField& field, int offset) {
        ok = ok && IsFieldInRange(field, record.settingsImage[offset]);
    });
    const auto within = [](int32_t value, int32_t min, int32_t max) {
        return value >= min && value <= max;
    };
    return ok && within(record.PointerSpeed(), POINTER_SPEED_MIN, POINTER_SPEED_MAX) &&
           record.pointerPrecision <= 1 &&
           within(record.DoubleClickTime(), DOUBLE_CLICK_MIN_MS, DOUBLE_CLICK_MAX_MS) &&
           within(record.WheelLines(), WHEEL_LINES_MIN, WHEEL_LINES_MAX) &&
           record.wheelFullPage <= 1;
}

bool TakeMouseSettings(TMouseProfileRecord& record, const uint8_t* settingsImage) {
    uint8_t taken[MouseMemory::SETTINGS_IMAGE_SIZE];
    std::memcpy(taken, settingsImage, sizeof taken);
    bool all = true;
    ForEachSettingField([&](const TSettingField& field, int offset) {
        if (IsFieldInRange(field, taken[offset])) {
            return;
        }
        uint8_t kept = record.settingsImage[offset];
        if (!IsFieldInRange(field, kept)) {
            kept = FactoryDeviceImage().settings[offset];
        }
        taken[offset] = static_cast<uint8_t>((taken[offset] & ~field.mask) | (kept & field.mask));
        all = false;
    });
    std::memcpy(record.settingsImage, taken, sizeof taken);
    SealSettingsImage(record.settingsImage);
    record.Seal();
    return all;
}

bool DecodeMouseProfile(const QByteArray& data, TMouseProfileRecord& record) {
    if (data.size() != static_cast<qsizetype>(sizeof record)) {
        return false;
    }
    TMouseProfileRecord read;
    std::memcpy(&read, data.constData(), sizeof read);
    if (read.ComputeChecksum() != read.StoredChecksum() || !IsMouseProfileInRange(read)) {
        return false;
    }
    // The texts are read as zero-terminated: a record whose texts lack their terminators is
    // not one a program writes, and loading it would change it.
    bool terminated = read.name[TMouseProfileRecord::NAME_CHARS] == 0 &&
                      read.gamePath[TMouseProfileRecord::PATH_CHARS] == 0;
    for (const auto& path : read.launchPaths) {
        terminated = terminated && path[TMouseProfileRecord::PATH_CHARS] == 0;
    }
    if (!terminated) {
        return false;
    }
    record = read;
    return true;
}

QByteArray EncodeMouseProfile(const TMouseProfileRecord& record) {
    // Sealing a copy leaves the caller's record as it is. Only the record checksum is renewed; the
    // images go out as they stand.
    TMouseProfileRecord sealed = record;
    sealed.Seal();
    return QByteArray(reinterpret_cast<const char*>(&sealed), sizeof sealed);
}

void IdentifyMouseProfile(TMouseProfileRecord& record) {
    for (auto& button : record.entries) {
        for (TButtonEntry& entry : button) {
            IdentifyButtonFunction(entry.block);
        }
    }
    record.Seal();
}

} // namespace kavix
