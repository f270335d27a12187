#pragma once

#include "device/mouse/MouseImages.h"
#include "macro/ButtonRecords.h"

#include <QByteArray>
#include <bit>
#include <cstddef>

namespace kavix {

// The UTF-16 texts of the record are kept as native char16_t so that the classes can hand out
// pointers to them; the stored form is little-endian, which only a little-endian host matches.
static_assert(std::endian::native == std::endian::little,
              "the profile record's UTF-16 texts are stored as native char16_t");

// One mouse profile as its file holds it (43358 bytes, little-endian, packed).
struct TMouseProfileRecord {
    static constexpr int NAME_CHARS = 20;
    static constexpr int PATH_CHARS = 520;
    static constexpr int ENTRY_COUNT = 16;   // button b on layer l is entry b + 8·l
    static constexpr int COLOUR_RECORDS = 8; // DPI levels 0-5, logo LED, scroll LED
    static constexpr int COLOUR_RECORD_SIZE = 6;
    static constexpr uint16_t CHECKSUM_SEED = 0x4A80;
    static constexpr int CHECKED_SIZE = 43356; // bytes covered by the record checksum

    char16_t name[NAME_CHARS + 1];
    char16_t gamePath[PATH_CHARS + 1];
    // Stored button by button: button b's primary entry, then its shift-layer entry.
    TButtonEntry entries[MouseMemory::BUTTON_COUNT][2];
    char16_t launchPaths[ENTRY_COUNT][PATH_CHARS + 1];
    uint8_t reserved[16672];
    uint8_t buttonImage[MouseMemory::BUTTONS_IMAGE_SIZE];
    uint8_t settingsImage[MouseMemory::SETTINGS_IMAGE_SIZE]; // settings block and its checksum
    uint8_t pointerSpeed[4];                                 // int32, 1-20
    uint8_t pointerPrecision;                                // 0/1
    uint8_t doubleClickTime[4];                              // int32, ms, 200-900
    uint8_t wheelLines[4];                                   // int32, 1-11
    uint8_t wheelFullPage;                                   // 0/1
    uint8_t colours[COLOUR_RECORDS][COLOUR_RECORD_SIZE];     // in use, colour 0x00BBGGRR, zero
    uint8_t checksum[2];

    TButtonEntry& Entry(int index) { return entries[index % 8][index / 8]; }
    const TButtonEntry& Entry(int index) const { return entries[index % 8][index / 8]; }
    uint8_t* Settings() { return settingsImage; }
    const uint8_t* Settings() const { return settingsImage; }
    uint8_t* Block(int b) { return buttonImage + MouseMemory::BLOCK_SIZE * b; }
    const uint8_t* Block(int b) const { return buttonImage + MouseMemory::BLOCK_SIZE * b; }

    int32_t PointerSpeed() const { return static_cast<int32_t>(ReadLe32(pointerSpeed)); }
    int32_t DoubleClickTime() const { return static_cast<int32_t>(ReadLe32(doubleClickTime)); }
    int32_t WheelLines() const { return static_cast<int32_t>(ReadLe32(wheelLines)); }

    uint16_t ComputeChecksum() const;
    uint16_t StoredChecksum() const { return ReadLe16(checksum); }
    void Seal() { WriteLe16(checksum, ComputeChecksum()); }

    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
};
static_assert(sizeof(TMouseProfileRecord) == 43358);
static_assert(offsetof(TMouseProfileRecord, gamePath) == 42);
static_assert(offsetof(TMouseProfileRecord, entries) == 1084);
static_assert(offsetof(TMouseProfileRecord, launchPaths) == 5804);
static_assert(offsetof(TMouseProfileRecord, reserved) == 22476);
static_assert(offsetof(TMouseProfileRecord, buttonImage) == 39148);
static_assert(offsetof(TMouseProfileRecord, settingsImage) == 43244);
static_assert(offsetof(TMouseProfileRecord, pointerSpeed) == 43294);
static_assert(offsetof(TMouseProfileRecord, doubleClickTime) == 43299);
static_assert(offsetof(TMouseProfileRecord, wheelFullPage) == 43307);
static_assert(offsetof(TMouseProfileRecord, colours) == 43308);
static_assert(offsetof(TMouseProfileRecord, checksum) == 43356);

// Factory profile n (0-4): "PROFILE" and n + 1, factory settings and buttons, default pointer
// settings, sealed.
void SetFactoryMouseProfile(TMouseProfileRecord& record, int profile);

// Rebuilds the device images of the record from its entries: SHIFT and smart-key masks,
// settings checksum, button blocks with their checksums, record checksum.
void PackMouseProfile(TMouseProfileRecord& record);

// The fields the pages set hold values the pages offer (polling code 1, 2, 4 or 8, DPI level
// 0-5, effect 0-2, speed 1-3, brightness 0-4, levels enabled 0/1 with steps 0-8, pointer speed
// 1-20, double-click time 200-900 ms, wheel lines 1-11, the two switches 0/1): the mouse takes
// its settings as they are, so a record with others is damaged.
bool IsMouseProfileInRange(const TMouseProfileRecord& record);

// Takes the settings image read from the mouse into the record: a field the pages set whose
// value they do not offer keeps the record's value (the factory one where the record's is out
// of range too), every other byte is the mouse's, so the record stays one its file may hold.
// Seals the image and the record; false when a field was kept.
bool TakeMouseSettings(TMouseProfileRecord& record, const uint8_t* settingsImage);

// A profile file's content is exactly one record with a matching checksum whose texts end in
// their terminators and whose fields are in range; what loads is written back byte for byte.
bool DecodeMouseProfile(const QByteArray& data, TMouseProfileRecord& record);
QByteArray EncodeMouseProfile(const TMouseProfileRecord& record); // sealed copy

// Gives every function block of the record that is not identified yet (function code 0) its
// code, as for blocks read from a device, and seals the record. The device images follow at
// the next packing.
void IdentifyMouseProfile(TMouseProfileRecord& record);

// The record's file form and factory values, for the profile files' code.
struct TMouseProfileCodec {
    using TRecord = TMouseProfileRecord;
    using TImage = TMouseDeviceImage;
    static bool Decode(const QByteArray& data, TRecord& record) {
        return DecodeMouseProfile(data, record);
    }
    static QByteArray Encode(const TRecord& record) { return EncodeMouseProfile(record); }
    static void SetFactory(TRecord& record, int profile) {
        SetFactoryMouseProfile(record, profile);
    }
    static void Pack(TRecord& record) { PackMouseProfile(record); }
    static void Identify(TRecord& record) { IdentifyMouseProfile(record); }
};

} // namespace kavix
