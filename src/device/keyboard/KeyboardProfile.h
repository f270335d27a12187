#pragma once

#include "device/keyboard/KeyboardImages.h"
#include "macro/ButtonRecords.h"

#include <QByteArray>
#include <bit>
#include <cstddef>

namespace kavix {

static_assert(std::endian::native == std::endian::little,
              "the profile record's UTF-16 texts are stored as native char16_t");

// One keyboard profile as its file holds it (40640 bytes, little-endian, packed).
struct TKeyboardProfileRecord {
    static constexpr int NAME_CHARS = 20;
    static constexpr int PATH_CHARS = 520;
    static constexpr int ENTRY_COUNT = KeyboardMemory::KEY_COUNT; // key k = 5·layer + g
    static constexpr uint16_t CHECKSUM_SEED = 0x4A81;
    static constexpr int CHECKED_SIZE = 40638; // bytes covered by the record checksum
    static constexpr int32_t DEFAULT_REPEAT_DELAY = 1;
    static constexpr int32_t DEFAULT_REPEAT_RATE = 31;

    char16_t name[NAME_CHARS + 1];
    char16_t gamePath[PATH_CHARS + 1];
    TButtonEntry entries[ENTRY_COUNT];
    // UTF-16 like the other texts, but at an odd offset: kept as bytes.
    uint8_t launchPaths[ENTRY_COUNT][2 * (PATH_CHARS + 1)];
    uint8_t reserved[15630];
    uint8_t buttonImage[KeyboardMemory::BUTTONS_IMAGE_SIZE];
    uint8_t settingsImage[KeyboardMemory::SETTINGS_IMAGE_SIZE]; // settings block and checksum
    uint8_t repeatDelay[4];                                     // int32, 0-3
    uint8_t repeatRate[4];                                      // int32, 0-31
    uint8_t checksum[2];

    uint8_t* Settings() { return settingsImage; }
    const uint8_t* Settings() const { return settingsImage; }
    uint8_t* Block(int k) { return buttonImage + KeyboardMemory::BLOCK_SIZE * k; }
    const uint8_t* Block(int k) const { return buttonImage + KeyboardMemory::BLOCK_SIZE * k; }

    int32_t RepeatDelay() const { return static_cast<int32_t>(ReadLe32(repeatDelay)); }
    void SetRepeatDelay(int32_t v) { WriteLe32(repeatDelay, static_cast<uint32_t>(v)); }
    int32_t RepeatRate() const { return static_cast<int32_t>(ReadLe32(repeatRate)); }
    void SetRepeatRate(int32_t v) { WriteLe32(repeatRate, static_cast<uint32_t>(v)); }

    uint16_t ComputeChecksum() const;
    uint16_t StoredChecksum() const { return ReadLe16(checksum); }
    void Seal() { WriteLe16(checksum, ComputeChecksum()); }

    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
};
static_assert(sizeof(TKeyboardProfileRecord) == 40640);
static_assert(offsetof(TKeyboardProfileRecord, gamePath) == 42);
static_assert(offsetof(TKeyboardProfileRecord, entries) == 1084);
static_assert(offsetof(TKeyboardProfileRecord, launchPaths) == 5509);
static_assert(offsetof(TKeyboardProfileRecord, reserved) == 21139);
static_assert(offsetof(TKeyboardProfileRecord, buttonImage) == 36769);
static_assert(offsetof(TKeyboardProfileRecord, settingsImage) == 40609);
static_assert(offsetof(TKeyboardProfileRecord, repeatDelay) == 40630);
static_assert(offsetof(TKeyboardProfileRecord, repeatRate) == 40634);
static_assert(offsetof(TKeyboardProfileRecord, checksum) == 40638);

// Factory profile n (0-4): "PROFILE" and n + 1, factory settings and keys, repeat delay 1 and
// rate 31, sealed.
void SetFactoryKeyboardProfile(TKeyboardProfileRecord& record, int profile);

// Rebuilds the device images of the record from its entries: settings checksum, key blocks
// with their checksums, record checksum.
void PackKeyboardProfile(TKeyboardProfileRecord& record);

// The fields the pages set hold values the pages offer: the keyboard takes its settings as they
// are (with a layer of 7 every G key is silent), so a record with others is damaged.
bool IsKeyboardProfileInRange(const TKeyboardProfileRecord& record);

// Takes the settings the keyboard holds or reports (KeyboardSettings::SIZE bytes) into the
// record: a field the pages set whose value they do not offer keeps the record's value (the
// factory one where the record's is out of range too), every other byte is the keyboard's, so
// the record stays one its file may hold. Seals the image and the record; false when a field
// was kept.
bool TakeKeyboardSettings(TKeyboardProfileRecord& record, const uint8_t* settings);

// A profile file's content is exactly one record with a matching checksum and its fields in
// range.
bool DecodeKeyboardProfile(const QByteArray& data, TKeyboardProfileRecord& record);
QByteArray EncodeKeyboardProfile(const TKeyboardProfileRecord& record); // sealed copy

// Gives every function block of the record that is not identified yet (function code 0) its
// code, as for blocks read from a device, and seals the record. The device images follow at
// the next packing.
void IdentifyKeyboardProfile(TKeyboardProfileRecord& record);

// The record's file form and factory values, for the profile files' code.
struct TKeyboardProfileCodec {
    using TRecord = TKeyboardProfileRecord;
    using TImage = TKeyboardDeviceImage;
    static bool Decode(const QByteArray& data, TRecord& record) {
        return DecodeKeyboardProfile(data, record);
    }
    static QByteArray Encode(const TRecord& record) { return EncodeKeyboardProfile(record); }
    static void SetFactory(TRecord& record, int profile) {
        SetFactoryKeyboardProfile(record, profile);
    }
    static void Pack(TRecord& record) { PackKeyboardProfile(record); }
    static void Identify(TRecord& record) { IdentifyKeyboardProfile(record); }
};

} // namespace kavix
