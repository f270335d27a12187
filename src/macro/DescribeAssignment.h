#pragma once

#include "macro/ButtonRecords.h"

#include <QString>
#include <functional>

namespace kavix {

// Modes of the assignment dialogs.
namespace AssignMode {
constexpr int SHORTCUT = 0;
constexpr int FIRE_BUTTON = 1;
constexpr int FIRE_KEY = 2;
constexpr int MACRO_MANAGER = 3;
constexpr int MACRO_SELECT = 4;
constexpr int SMART_KEY = 5;
constexpr int NONE = -1;
} // namespace AssignMode

// Shortcut flags kept in the name bytes of a single-key entry.
namespace ShortcutFlag {
constexpr int NONE = 0;           // no modifier keys
constexpr int FIRST_MODIFIER = 1; // Ctrl, Shift, Alt, Win
constexpr int MODIFIERS = 4;
} // namespace ShortcutFlag

// Text of a string-table row in the current language.
using TGetText = std::function<QString(int)>;

// The dialog that builds blocks of a function kind (low four bits of the kind byte): mouse-click
// repeat, single key, keyboard-key repeat or macro; AssignMode::NONE for other kinds.
int AssignModeOfKind(int kind);

// The index (0 left, 1 right, 2 middle) of the button a mouse-click repeat entry fires.
int FireButtonIndex(const TButtonEntry& entry);

// The caption of a button whose entry an assignment dialog built: the modifiers and key of a
// shortcut joined by "+", the clicked button of a mouse-click repeat, the key of a keyboard-key
// repeat, the name of a macro. Empty for other modes.
QString DescribeAssignment(int mode, const TButtonEntry& entry, const TGetText& getText);

// The caption of any assigned function: what DescribeAssignment says, else the text of the
// menu's function ("Left Click"); empty for an entry without a function.
QString FunctionCaption(const TButtonEntry& entry, const TGetText& getText);

} // namespace kavix
