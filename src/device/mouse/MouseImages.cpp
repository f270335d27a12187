/*
 * Builds the mouse's factory memory and keeps the checksums of its images. One seeded byte sum
 * serves both the settings image and each button block; the seal functions store it behind the
 * bytes it covers, and the validity checks compute it again and compare. Any change to covered
 * bytes therefore needs a new seal before the image counts as valid. The factory image is put
 * together from the tables below and sealed part by part.
 */
#include "device/mouse/MouseImages.h"

#include "macro/FunctionCatalogue.h"

#include <cstring>

namespace kavix {
namespace {

using namespace MouseSettings;

struct TFactoryLevel {
    uint8_t step;
    uint8_t red, green, blue;
};

// Every level enabled, from the slowest sensor step to the fastest.
constexpr TFactoryLevel FACTORY_LEVELS[LEVEL_COUNT] = {
    {1, 0xFF, 0x00, 0x00}, // red
    {2, 0xFF, 0x7F, 0x00}, // orange
    {4, 0xFF, 0xFF, 0x00}, // yellow
    {5, 0x00, 0xFF, 0x00}, // green
    {6, 0x00, 0x00, 0xFF}, // blue
    {8, 0xFF, 0x00, 0xFF}, // magenta
};

// Primary functions of buttons 0-7; the shift layer is "Button off" throughout.
const char* const FACTORY_BUTTONS[MouseMemory::BUTTON_COUNT] = {
    "MouseBtnLeft", "MouseBtnRight", "MouseBtnMid", "MouseBtn5F",
    "MouseBtn4B",   "DpiCycle",      "KeyDisabled", "KeyDisabled",
};

} // namespace

// The sum runs in 32 bits and only its low 16 are kept: a total of 0x10005 gives 0x0005.
uint16_t MouseImageChecksum(const uint8_t* data, int size) {
    uint32_t sum = MouseMemory::IMAGE_CHECKSUM_SEED;
    for (int i = 0; i < size; ++i) {
        sum += data[i];
    }
    return static_cast<uint16_t>(sum);
}

bool IsSettingsImageValid(const uint8_t* image) {
    return MouseImageChecksum(image, SIZE) == ReadLe16(image + CHECKSUM);
}

// Writes only the two checksum bytes, low byte first, so it has to follow the last change to the
// settings.
void SealSettingsImage(uint8_t* image) {
    WriteLe16(image + CHECKSUM, MouseImageChecksum(image, SIZE));
}

bool IsButtonBlockValid(const uint8_t* block) {
    return MouseImageChecksum(block, MouseMemory::BLOCK_CHECKED) ==
           ReadLe16(block + MouseMemory::BLOCK_CHECKSUM);
}

void SealButtonBlock(uint8_t* block) {
    WriteLe16(block + MouseMemory::BLOCK_CHECKSUM,
              MouseImageChecksum(block, MouseMemory::BLOCK_CHECKED));
}

// Fills the SIZE settings bytes and leaves the checksum to the caller; fields not set below stay 0
// from the memset.
void FactorySettingsBlock(uint8_t* block) {
    std::memset(block, 0, SIZE);
    block[POLLING] = 1; // 1000 Hz
    // Counted from 0, so 3 selects the fourth level, which the table gives step 5 and green.
    block[DPI_LEVEL] = 3;
    block[LIGHTING] = EFFECT_STEADY; // single LED colours
    block[SPEED] = 3;                // slow
    block[BRIGHTNESS] = 4;
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        uint8_t* level = block + LEVELS + LEVEL_SIZE * i;
        level[LEVEL_ENABLED] = 1;
        level[LEVEL_STEP] = FACTORY_LEVELS[i].step;
        level[LEVEL_COLOUR] = FACTORY_LEVELS[i].red;
        level[LEVEL_COLOUR + 1] = FACTORY_LEVELS[i].green;
        level[LEVEL_COLOUR + 2] = FACTORY_LEVELS[i].blue;
    }
    block[35] = 0;
    block[36] = 10;
    block[37] = 10;
    block[SMART_KEY_DELAY] = 20;
    const uint8_t green[3] = {0x00, 0xFF, 0x00};
    std::memcpy(block + LOGO_COLOUR, green, 3);
    std::memcpy(block + WHEEL_COLOUR, green, 3);
}

// Any layer but 0 and any button outside the table get the "off" function, so the table is read
// only within its bounds.
TFunctionBlock FactoryButtonFunction(int button, int layer) {
    if (layer != 0 || button < 0 || button >= MouseMemory::BUTTON_COUNT) {
        return ButtonOffBlock();
    }
    return FunctionBlockOf(FACTORY_BUTTONS[button]);
}

TMouseDeviceImage FactoryDeviceImage() {
    TMouseDeviceImage image{};
    FactorySettingsBlock(image.settings);
    SealSettingsImage(image.settings);
    for (int b = 0; b < MouseMemory::BUTTON_COUNT; ++b) {
        uint8_t* block = image.Block(b);
        std::memset(block, 0, MouseMemory::BLOCK_SIZE);
        const TFunctionBlock primary = FactoryButtonFunction(b, 0);
        const TFunctionBlock shift = FactoryButtonFunction(b, 1);
        std::memcpy(block + MouseMemory::BLOCK_PRIMARY, primary.bytes, sizeof primary.bytes);
        std::memcpy(block + MouseMemory::BLOCK_SHIFT, shift.bytes, sizeof shift.bytes);
        // Sealed once both functions are in place; a copy made after this would leave the stored
        // sum out of date.
        SealButtonBlock(block);
    }
    return image;
}

} // namespace kavix
