/*
 * Holds the menu of button functions as one flat list and matches function blocks against it. The
 * list is built on first use and then stays unchanged, so the pointers and references handed out
 * remain valid while the program runs. The lookups by name and IdentifyButtonFunction all walk
 * this list from the front, which makes its order significant: the first match wins.
 * IdentifyButtonFunction gives a block without a function code the code of its match, or turns it
 * into the "Button off" block.
 */
#include "macro/FunctionCatalogue.h"

#include <cstring>
#include <initializer_list>

namespace kavix {
namespace {

// Template blocks have no events but keep a 10 ms delay in their first event word.
constexpr uint16_t TEMPLATE_WORD = 0xC00A;

// Builds a block from its four parts. The code is the number IdentifyButtonFunction later copies
// into matching blocks, so it must not be 0, which means "not identified yet".
TFunctionBlock Block(uint8_t kind, uint8_t code, uint8_t repeat,
                     std::initializer_list<uint16_t> events) {
    TFunctionBlock block;
    block.SetKindByte(kind);
    block.SetFunctionCode(code);
    block.SetRepeatCount(repeat);
    block.SetEvents(events);
    return block;
}

// A template: no events, the first event word holds 0xC00A.
TFunctionBlock Template(uint8_t kind, uint8_t code, uint8_t repeat) {
    TFunctionBlock block = Block(kind, code, repeat, {});
    // Written after Block has set an empty event list, so the word lies in the first slot while
    // the block still counts no events.
    block.SetEvent(0, TEMPLATE_WORD);
    return block;
}

// A sub-menu gets a default block only to fill the field; hasBlock is false, and both matching and
// FunctionBlockOf test that flag before they use the block.
TFunctionItem Menu(const char* name, const char* parent, int caption, bool shown) {
    return {name, parent, caption, shown, false, TFunctionBlock()};
}

// An item with hasBlock set takes part in matching even when shown is false, so a hidden function
// is still recognised in a block read from a device.
TFunctionItem Item(const char* name, const char* parent, int caption, bool shown,
                   const TFunctionBlock& block) {
    return {name, parent, caption, shown, true, block};
}

// Event words carry their type in the top bits: 0x1xxx is a consumer key, 0x2xxx a mouse event,
// and 0xC000 plus a number a delay in milliseconds. MouseBtnLDBClick thus presses left (0x2001),
// waits 20 ms (0xC014), releases (0x6001) and waits 20 ms again, with a repeat count of 2.
// CloseWindow releases its two keys in reverse order of pressing. Apart from the two macro items,
// each block's function code equals the item's caption, so a new function needs the same number in
// both places.
std::vector<TFunctionItem> BuildCatalogue() {
    // Both macro items share this block. Its code 7 is the caption of the "Macro" menu, not 54 or
    // 55, so an identified macro does not tell which of the two items was used.
    const TFunctionBlock macro = Template(FK_MACRO, 7, 1);
    return {
        Menu("Macro", nullptr, 7, true),
        Item("MacroManagement", "Macro", 54, true, macro),
        Item("MacroSelect", "Macro", 55, true, macro),
        Menu("MultiMedia", nullptr, 8, true),
        Item("MediaCenter", "MultiMedia", 22, true, Block(FK_MULTIMEDIA, 22, 0, {0x1183})),
        Item("PreviousTrack", "MultiMedia", 23, true, Block(FK_MULTIMEDIA, 23, 0, {0x10B6})),
        Item("NextTrack", "MultiMedia", 24, true, Block(FK_MULTIMEDIA, 24, 0, {0x10B5})),
        Item("PlayPause", "MultiMedia", 25, true, Block(FK_MULTIMEDIA, 25, 0, {0x10CD})),
        Item("Stop", "MultiMedia", 26, true, Block(FK_MULTIMEDIA, 26, 0, {0x10B7})),
        Item("Mute", "MultiMedia", 27, true, Block(FK_MULTIMEDIA, 27, 0, {0x10E2})),
        Item("VolInc", "MultiMedia", 28, true, Block(FK_MULTIMEDIA, 28, 0, {0x10E9})),
        Item("VolDec", "MultiMedia", 29, true, Block(FK_MULTIMEDIA, 29, 0, {0x10EA})),
        Menu("Profile", nullptr, 72, false),
        Item("ProfileCycle", "Profile", 73, true, Block(FK_DEVICE, 73, 1, {0x30C1})),
        Item("ProfileUp", "Profile", 74, true, Block(FK_DEVICE, 74, 1, {0x30C2})),
        Item("ProfileDown", "Profile", 75, true, Block(FK_DEVICE, 75, 1, {0x30C3})),
        Menu("Dpi", nullptr, 9, true),
        Item("DpiCycle", "Dpi", 30, true, Block(FK_DEVICE, 30, 1, {0x3004})),
        Item("DpiInc", "Dpi", 31, true, Block(FK_DEVICE, 31, 1, {0x3005})),
        Item("DpiDec", "Dpi", 32, true, Block(FK_DEVICE, 32, 1, {0x3006})),
        Menu("DpiShift", "Dpi", -1, false),
        Menu("ReportRate", nullptr, 10, false),
        Item("ReportRateCycle", "ReportRate", 33, true, Block(FK_DEVICE, 33, 1, {0x3001})),
        Item("ReportRateInc", "ReportRate", 34, true, Block(FK_DEVICE, 34, 1, {0x3002})),
        Item("ReportRateDec", "ReportRate", 35, true, Block(FK_DEVICE, 35, 1, {0x3003})),
        Menu("Window", nullptr, 12, true),
        Item("Calculator", "Window", 63, true, Block(FK_WINDOW, 63, 0, {0x1192})),
        Item("Email", "Window", 64, true, Block(FK_WINDOW, 64, 0, {0x118A})),
        Item("Favorites", "Window", 65, true, Block(FK_WINDOW, 65, 0, {0x122A})),
        Item("WebForward", "Window", 66, true, Block(FK_WINDOW, 66, 0, {0x1225})),
        Item("WebBackward", "Window", 67, true, Block(FK_WINDOW, 67, 0, {0x1224})),
        Item("WebStop", "Window", 68, true, Block(FK_WINDOW, 68, 0, {0x1226})),
        Item("MyComputer", "Window", 46, true, Block(FK_WINDOW, 46, 0, {0x1194})),
        Item("WebRefresh", "Window", 69, true, Block(FK_WINDOW, 69, 0, {0x1227})),
        Item("ACHome", "Window", 47, true, Block(FK_WINDOW, 47, 0, {0x1223})),
        Item("WebSearch", "Window", 70, true, Block(FK_WINDOW, 70, 0, {0x1221})),
        Item("Desktop", "Window", 52, true, Block(FK_WINDOW, 52, 0, {0x0800, 0x0007})),
        Item("Execute", "Window", 53, false, Block(FK_WINDOW, 53, 0, {0x0800, 0x0015})),
        Item("CloseWindow", "Window", 48, false,
             Block(FK_WINDOW, 48, 1, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400})),
        Item("Max", "Window", 50, false,
             Block(FK_WINDOW, 50, 1,
                   {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B})),
        Item("Min", "Window", 51, false,
             Block(FK_WINDOW, 51, 1,
                   {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011})),
        Menu("Editor", nullptr, 11, true),
        Item("Cut", "Editor", 37, true, Block(FK_EDIT_COMBO, 37, 0, {0x0100, 0x001B})),
        Item("Copy", "Editor", 36, true, Block(FK_EDIT_COMBO, 36, 0, {0x0100, 0x0006})),
        Item("Paste", "Editor", 40, true, Block(FK_EDIT_COMBO, 40, 0, {0x0100, 0x0019})),
        Item("Cancel", "Editor", 45, true, Block(FK_EDIT_COMBO, 45, 0, {0x0100, 0x001D})),
        Item("Repeat", "Editor", 42, false, Block(FK_EDIT_COMBO, 42, 0, {0x0100, 0x001C})),
        Item("SelectAll", "Editor", 44, true, Block(FK_EDIT_COMBO, 44, 0, {0x0100, 0x0004})),
        Item("Search", "Editor", 49, true, Block(FK_WINDOW, 49, 0, {0x0100, 0x0009})),
        Item("New", "Editor", 38, true, Block(FK_EDIT_COMBO, 38, 0, {0x0100, 0x0011})),
        Item("Save", "Editor", 43, true, Block(FK_EDIT_COMBO, 43, 0, {0x0100, 0x0016})),
        Item("Open", "Editor", 39, true, Block(FK_EDIT_COMBO, 39, 0, {0x0100, 0x0012})),
        Item("Print", "Editor", 41, false, Block(FK_EDIT_COMBO, 41, 0, {0x0100, 0x0013})),
        Item("MouseBtnLeft", nullptr, 13, true, Block(FK_MOUSE, 13, 0, {0x2001})),
        Item("MouseBtnRight", nullptr, 14, true, Block(FK_MOUSE, 14, 0, {0x2002})),
        Item("MouseBtnMid", nullptr, 15, true, Block(FK_MOUSE, 15, 0, {0x2004})),
        Item("MouseBtn4B", nullptr, 20, true, Block(FK_MOUSE, 20, 0, {0x2008})),
        Item("MouseBtn5F", nullptr, 21, true, Block(FK_MOUSE, 21, 0, {0x2010})),
        Item("MouseBtnLDBClick", nullptr, 16, true,
             Block(FK_MOUSE, 16, 2, {0x2001, 0xC014, 0x6001, 0xC014})),
        Item("FireButton", nullptr, 61, true,
             Block(FK_MOUSE, 61, 3, {0x2001, 0xC064, 0x6001, 0xC064})),
        Item("KeyboardRepeat", nullptr, 17, false, Template(FK_KEY_REPEAT, 17, 0)),
        Item("MouseBtnRepeat", nullptr, 18, false, Template(FK_MOUSE_REPEAT, 18, 0)),
        Item("HotKey", nullptr, 19, true, Template(FK_SINGLE_KEY, 19, 0)),
        Item("ScrollUp", nullptr, 59, false, Block(FK_MOUSE, 59, 1, {0x2100})),
        Item("ScrollDown", nullptr, 60, false, Block(FK_MOUSE, 60, 1, {0x2F00})),
        Item("TiltLeft", nullptr, 57, false, Block(FK_MOUSE, 57, 0, {0x2080})),
        Item("TiltRight", nullptr, 58, false, Block(FK_MOUSE, 58, 0, {0x2040})),
        Item("AssignLaunch", nullptr, 76, false, Block(FK_DEVICE, 76, 1, {0x3080})),
        Item("WindowsKey", nullptr, 62, true, Block(FK_WINDOW, 62, 0, {0x0800})),
        Item("Shift", nullptr, 56, false, Block(FK_DEVICE, 56, 1, {0x3007})),
        Item("OpenDriver", nullptr, 71, false, Block(FK_DEVICE, 71, 1, {0x30C0})),
        // Shown only for a class that has a smart key.
        Item("SmartKey", nullptr, 4, true, Block(FK_DEVICE, 4, 1, {0x3008})),
        Menu("LightEffect", nullptr, -1, false),
        Menu("MacroGroupSwitch", nullptr, -1, false),
        Item("KeyDisabled", nullptr, 77, true, Block(FK_WINDOW, 77, 1, {})),
    };
}

} // namespace

const std::vector<TFunctionItem>& FunctionCatalogue() {
    // Built once, on the first call. BuildCatalogue must not call back into this function or the
    // lookups below, because that would re-enter the static's initialisation.
    static const std::vector<TFunctionItem> catalogue = BuildCatalogue();
    return catalogue;
}

const TFunctionItem* FindFunctionItem(const char* name) {
    for (const TFunctionItem& item : FunctionCatalogue()) {
        // The comparison is exact and case-sensitive, and name must not be null. Item names should
        // stay unique, since a second item with the same name could not be found.
        if (std::strcmp(item.name, name) == 0) {
            return &item;
        }
    }
    return nullptr;
}

const TFunctionBlock& FunctionBlockOf(const char* name) {
    const TFunctionItem* item = FindFunctionItem(name);
    // The name of a sub-menu, such as "Dpi", also yields Button off, because it has no block of
    // its own.
    return item != nullptr && item->hasBlock ? item->block : ButtonOffBlock();
}

const TFunctionBlock& ButtonOffBlock() {
    // The result is used without a null check, so the "KeyDisabled" item must stay in the
    // catalogue under this name. The static reference keeps the search to a single run.
    static const TFunctionBlock& block = FindFunctionItem("KeyDisabled")->block;
    return block;
}

const TFunctionBlock& MacroTemplateBlock() {
    // "MacroManagement" must likewise stay in the catalogue. "MacroSelect" holds an equal block,
    // so the choice between them makes no difference.
    static const TFunctionBlock& block = FindFunctionItem("MacroManagement")->block;
    return block;
}

bool IdentifyButtonFunction(TFunctionBlock& block) {
    // Since each catalogue code is nonzero, a block that was identified once is left alone by a
    // second call.
    if (block.FunctionCode() != 0) {
        return false;
    }
    // Leaves lie behind their sub-menu in the list, so list order is the menu's depth-first
    // order with sub-items first.
    for (const TFunctionItem& item : FunctionCatalogue()) {
        // Only the kind is compared here, not the parent menu: "Search" is listed under Editor but
        // is matched among the FK_WINDOW blocks.
        if (!item.hasBlock || item.block.Kind() != block.Kind()) {
            continue;
        }
        // Every macro is "Assign Macro", whatever its events.
        if (block.Kind() == FK_MACRO || item.block.SameFunction(block)) {
            // Only the code is written; the block keeps its own events and repeat count. A macro
            // of any content gets 7 from "MacroManagement", the first item of its kind.
            block.SetFunctionCode(item.block.FunctionCode());
            return true;
        }
    }
    // No item matched, so the whole block is replaced, events included, and its code becomes 77.
    // The answer is still true because the block was changed.
    block = ButtonOffBlock();
    return true;
}

} // namespace kavix
