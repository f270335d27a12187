#pragma once

#include "device/keyboard/KeyboardProtocol.h"
#include "macro/ButtonRecords.h"

#include <cstdint>

namespace kavix {

// The image checksum: 0x8032 plus every byte, kept to 16 bits.
uint16_t KeyboardImageChecksum(const uint8_t* data, int size);

// The two memory images of the keyboard as the host mirrors them.
struct TKeyboardDeviceImage {
    uint8_t settings[KeyboardMemory::SETTINGS_IMAGE_SIZE];
    uint8_t buttons[KeyboardMemory::BUTTONS_IMAGE_SIZE];

    uint8_t* Block(int k) { return buttons + KeyboardMemory::BLOCK_SIZE * k; }
    const uint8_t* Block(int k) const { return buttons + KeyboardMemory::BLOCK_SIZE * k; }
};
static_assert(sizeof(TKeyboardDeviceImage) == 21 + 3840);

// The settings image's stored checksum equals the one computed over its 19 bytes.
bool IsKeyboardSettingsValid(const uint8_t* settingsImage);
void SealKeyboardSettings(uint8_t* settingsImage);
// Bytes 254-255 of a key block hold the checksum over bytes 0-253.
bool IsKeyBlockValid(const uint8_t* block);
void SealKeyBlock(uint8_t* block);

// Factory contents: the settings block (19 bytes) and the function of key k (0-14).
void FactoryKeyboardSettings(uint8_t* block19);
TFunctionBlock FactoryKeyFunction(int key);
// The factory settings image and button image, sealed.
TKeyboardDeviceImage FactoryKeyboardImage();

} // namespace kavix
