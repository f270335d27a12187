/*
 * Computes and checks the checksums of the keyboard's settings image and key blocks, and supplies
 * the factory contents of both. Sealing and checking go through the same checksum function, so an
 * image that was sealed and then left alone passes its check. The two factory functions give
 * contents only; FactoryKeyboardImage copies these into place and then seals each part.
 */
#include "device/keyboard/KeyboardImages.h"

#include <cstring>

namespace kavix {
namespace {

using namespace KeyboardSettings;

// Steady light, colour set 2, full brightness; the sets are red, green and blue; 1000 Hz.
constexpr uint8_t FACTORY_SETTINGS[SIZE] = {
    0,
    0,
    EFFECT_STEADY,
    1,
    BRIGHTNESS_MAX,
    0xFF,
    0x00,
    0x00,
    0x00,
    0xFF,
    0x00,
    0x00,
    0x00,
    0xFF,
    1,
    0,
    POLLING_STEP_MAX,
    0,
    0,
};

// What G1-G5 type out of the box, on every layer: O, K, M, P, L (HID usages).
constexpr uint16_t FACTORY_LETTERS[KeyboardMemory::G_KEY_COUNT] = {0x12, 0x0E, 0x10, 0x13, 0x0F};
constexpr uint16_t FACTORY_DELAY_MS = 10;

} // namespace

uint16_t KeyboardImageChecksum(const uint8_t* data, int size) {
    uint32_t sum = KeyboardMemory::IMAGE_CHECKSUM_SEED;
    for (int i = 0; i < size; ++i) {
        sum += data[i];
    }
    // Only the low 16 bits stay: 254 bytes of 0xFF add 64770 to the seed 32818, and the sum 97588
    // comes out as 32052.
    return static_cast<uint16_t>(sum);
}

bool IsKeyboardSettingsValid(const uint8_t* image) {
    return KeyboardImageChecksum(image, SIZE) == ReadLe16(image + CHECKSUM);
}

void SealKeyboardSettings(uint8_t* image) {
    WriteLe16(image + CHECKSUM, KeyboardImageChecksum(image, SIZE));
}

bool IsKeyBlockValid(const uint8_t* block) {
    return KeyboardImageChecksum(block, KeyboardMemory::BLOCK_CHECKED) ==
           ReadLe16(block + KeyboardMemory::BLOCK_CHECKSUM);
}

void SealKeyBlock(uint8_t* block) {
    WriteLe16(block + KeyboardMemory::BLOCK_CHECKSUM,
              KeyboardImageChecksum(block, KeyboardMemory::BLOCK_CHECKED));
}

void FactoryKeyboardSettings(uint8_t* block) {
    std::memcpy(block, FACTORY_SETTINGS, SIZE);
}

TFunctionBlock FactoryKeyFunction(int key) {
    TFunctionBlock block;
    if (key < 0 || key >= KeyboardMemory::KEY_COUNT) {
        // A key outside the range gets a default-constructed block, with no error reported.
        return block;
    }
    // Key 7 gives 7 % 5 = 2 and so types M, the same as key 2.
    const uint16_t letter = FACTORY_LETTERS[key % KeyboardMemory::G_KEY_COUNT];
    block.SetKindByte(FK_MACRO);
    block.SetRepeatCount(1);
    // Press, wait, release, wait: without the release word the letter would stay down.
    block.SetEvents({letter, static_cast<uint16_t>(EventWord::DELAY | FACTORY_DELAY_MS),
                     static_cast<uint16_t>(EventWord::RELEASE | letter),
                     static_cast<uint16_t>(EventWord::DELAY | FACTORY_DELAY_MS)});
    return block;
}

TKeyboardDeviceImage FactoryKeyboardImage() {
    TKeyboardDeviceImage image{};
    FactoryKeyboardSettings(image.settings);
    // Must follow the copy, which fills 19 bytes and leaves the checksum at zero.
    SealKeyboardSettings(image.settings);
    for (int k = 0; k < KeyboardMemory::KEY_COUNT; ++k) {
        const TFunctionBlock function = FactoryKeyFunction(k);
        std::memcpy(image.Block(k), function.bytes, sizeof function.bytes);
        SealKeyBlock(image.Block(k));
    }
    return image;
}

} // namespace kavix
