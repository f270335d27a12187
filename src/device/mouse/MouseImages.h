#pragma once

#include "device/mouse/MouseProtocol.h"
#include "macro/ButtonRecords.h"

#include <cstdint>

namespace kavix {

// The image checksum: 0x8032 plus every byte, kept to 16 bits.
uint16_t MouseImageChecksum(const uint8_t* data, int size);

// The two memory images of the mouse as the host mirrors them.
struct TMouseDeviceImage {
    uint8_t settings[MouseMemory::SETTINGS_IMAGE_SIZE];
    uint8_t buttons[MouseMemory::BUTTONS_IMAGE_SIZE];

    uint8_t* Block(int b) { return buttons + MouseMemory::BLOCK_SIZE * b; }
    const uint8_t* Block(int b) const { return buttons + MouseMemory::BLOCK_SIZE * b; }
};
static_assert(sizeof(TMouseDeviceImage) == 50 + 4096);

// The settings image's stored checksum equals the one computed over its 48 bytes.
bool IsSettingsImageValid(const uint8_t* settingsImage);
void SealSettingsImage(uint8_t* settingsImage);
// Block b's bytes 510-511 hold the checksum over bytes 0-509.
bool IsButtonBlockValid(const uint8_t* block);
void SealButtonBlock(uint8_t* block);

// Factory contents: the settings block (48 bytes) and the function block of every button and
// layer (layer 0 primary, 1 shift).
void FactorySettingsBlock(uint8_t* block48);
TFunctionBlock FactoryButtonFunction(int button, int layer);
// The factory settings image and button image, sealed.
TMouseDeviceImage FactoryDeviceImage();

} // namespace kavix
