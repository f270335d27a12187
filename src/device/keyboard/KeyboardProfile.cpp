#include "device/keyboard/KeyboardProfile.h"

#include "macro/FunctionCatalogue.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>

namespace kavix {
namespace {

// The settings block's fields the pages set, with the largest value each may hold.
struct TSettingRange {
    int offset;
    uint8_t max;
};
constexpr TSettingRange SETTING_RANGES[] = {
    {KeyboardSettings::EFFECT, KeyboardSettings::EFFECT_STEADY},
    {KeyboardSettings::COLOUR_SET, KeyboardSettings::COLOUR_SET_COUNT - 1},
    {KeyboardSettings::BRIGHTNESS, KeyboardSettings::BRIGHTNESS_MAX},
    {KeyboardSettings::MACRO_LAYER, KeyboardMemory::LAYER_COUNT - 1},
    {KeyboardSettings::POLLING, KeyboardSettings::POLLING_STEP_MAX},
    {KeyboardSettings::RGB, 1},
    {KeyboardSettings::SPEED, KeyboardSettings::SPEED_MAX},
};

} // namespace

// The stored checksum starts at offset 40638, just past the summed bytes, so sealing does not
// alter the sum. At most 40638 * 255 is added to the seed, which fits 32 bits before the cut to
// 16.
uint16_t TKeyboardProfileRecord::ComputeChecksum() const {
    uint32_t sum = CHECKSUM_SEED;
    const uint8_t* bytes = Bytes();
    for (int i = 0; i < CHECKED_SIZE; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint16_t>(sum);
}

void SetFactoryKeyboardProfile(TKeyboardProfileRecord& record, int profile) {
    // Zeroing also supplies the terminators, as the name copied below fills at most 20 of its 21
    // characters.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    const std::u16string name = u"PROFILE" + QString::number(profile + 1).toStdU16String();
    const size_t count = std::min<size_t>(name.size(), TKeyboardProfileRecord::NAME_CHARS);
    std::copy_n(name.begin(), count, record.name);

    const TKeyboardDeviceImage image = FactoryKeyboardImage();
    std::memcpy(record.settingsImage, image.settings, sizeof record.settingsImage);
    std::memcpy(record.buttonImage, image.buttons, sizeof record.buttonImage);
    for (int k = 0; k < TKeyboardProfileRecord::ENTRY_COUNT; ++k) {
        record.entries[k].block = FactoryKeyFunction(k);
    }
    record.SetRepeatDelay(TKeyboardProfileRecord::DEFAULT_REPEAT_DELAY);
    record.SetRepeatRate(TKeyboardProfileRecord::DEFAULT_REPEAT_RATE);
    record.Seal();
}

void PackKeyboardProfile(TKeyboardProfileRecord& record) {
    for (int k = 0; k < TKeyboardProfileRecord::ENTRY_COUNT; ++k) {
        const TFunctionBlock& function = record.entries[k].block;
        uint8_t* block = record.Block(k);
        std::memcpy(block, function.bytes, sizeof function.bytes);
        SealKeyBlock(block);
    }
    SealKeyboardSettings(record.settingsImage);
    record.Seal();
}

bool IsKeyboardProfileInRange(const TKeyboardProfileRecord& record) {
    for (const TSettingRange& range : SETTING_RANGES) {
        if (record.settingsImage[range.offset] > range.max) {
            return false;
        }
    }
    const int32_t delay = record.RepeatDelay();
    const int32_t rate = record.RepeatRate();
    return delay >= 0 && delay <= KeyboardRepeat::DELAY_MAX && rate >= 0 &&
           rate <= KeyboardRepeat::RATE_MAX;
}

bool TakeKeyboardSettings(TKeyboardProfileRecord& record, const uint8_t* settings) {
    uint8_t taken[KeyboardSettings::SIZE];
    std::memcpy(taken, settings, sizeof taken);
    bool all = true;
    for (const TSettingRange& range : SETTING_RANGES) {
        if (taken[range.offset] <= range.max) {
            continue;
        }
        const uint8_t own = record.settingsImage[range.offset];
        taken[range.offset] =
            own <= range.max ? own : FactoryKeyboardImage().settings[range.offset];
        all = false;
    }
    std::memcpy(record.settingsImage, taken, sizeof taken);
    SealKeyboardSettings(record.settingsImage);
    record.Seal();
    return all;
}

bool DecodeKeyboardProfile(const QByteArray& data, TKeyboardProfileRecord& record) {
    if (data.size() != static_cast<qsizetype>(sizeof record)) {
        return false;
    }
    auto read = std::make_unique<TKeyboardProfileRecord>();
    std::memcpy(read.get(), data.constData(), sizeof *read);
    if (read->ComputeChecksum() != read->StoredChecksum() || !IsKeyboardProfileInRange(*read)) {
        return false;
    }
    // The texts are read as zero-terminated; a file that lacks the terminators gets them.
    read->name[TKeyboardProfileRecord::NAME_CHARS] = 0;
    read->gamePath[TKeyboardProfileRecord::PATH_CHARS] = 0;
    for (auto& path : read->launchPaths) {
        path[2 * TKeyboardProfileRecord::PATH_CHARS] = 0;
        path[2 * TKeyboardProfileRecord::PATH_CHARS + 1] = 0;
    }
    read->Seal();
    record = *read;
    return true;
}

QByteArray EncodeKeyboardProfile(const TKeyboardProfileRecord& record) {
    QByteArray bytes(reinterpret_cast<const char*>(&record), sizeof record);
    auto* sealed = reinterpret_cast<TKeyboardProfileRecord*>(bytes.data());
    sealed->Seal();
    return bytes;
}

void IdentifyKeyboardProfile(TKeyboardProfileRecord& record) {
    for (TButtonEntry& entry : record.entries) {
        IdentifyButtonFunction(entry.block);
    }
    record.Seal();
}

} // namespace kavix
