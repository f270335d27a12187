#pragma once

#include "macro/ButtonRecords.h"

#include <vector>

namespace kavix {

// One item of the button-function menu: a sub-menu (no function block) or a function that a
// device button can perform. The items are listed in display order, a sub-menu's items right
// behind it; hidden items stay hidden but still take part in matching.
struct TFunctionItem {
    const char* name;   // "MouseBtnLeft"
    const char* parent; // "Dpi" for "Dpi / DpiCycle"; null at the top level
    int caption;        // string-table index; -1 when the item has none
    bool shown;         // false: hidden for the whole run (a shown item of a hidden parent is
                        // hidden too)
    bool hasBlock;
    TFunctionBlock block;
};

// The whole menu in display order.
const std::vector<TFunctionItem>& FunctionCatalogue();
// The item of that name, or null.
const TFunctionItem* FindFunctionItem(const char* name);

// Function codes (the string-table index of the function's name) the device classes test.
namespace FunctionCode {
constexpr uint8_t SMART_KEY = 4;
constexpr uint8_t ASSIGN_MACRO = 7;
constexpr uint8_t LEFT_CLICK = 13;
constexpr uint8_t RIGHT_CLICK = 14;
constexpr uint8_t MIDDLE_CLICK = 15;
constexpr uint8_t BROWSER_BACKWARD = 20;
constexpr uint8_t BROWSER_FORWARD = 21;
constexpr uint8_t DPI_CYCLE = 30;
constexpr uint8_t SHIFT = 56;
constexpr uint8_t BUTTON_OFF = 77;
} // namespace FunctionCode

// The function blocks the device classes use by name.
const TFunctionBlock& ButtonOffBlock();
const TFunctionBlock& MacroTemplateBlock();              // GetMacroTemplate
const TFunctionBlock& FunctionBlockOf(const char* name); // Button off for an unknown name

// Gives a block read from a device or a file (function code 0) the code of the first menu
// function it matches, or makes it the "Button off" block when none does. False when the
// block already had a code and was left alone.
bool IdentifyButtonFunction(TFunctionBlock& block);

} // namespace kavix
