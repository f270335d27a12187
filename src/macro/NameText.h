#pragma once

#include <QString>
#include <string>

namespace kavix {

// Macro names are stored as the user gave them, any UTF-16 unit included; these helpers keep
// what is cut and what is shown whole and printable.

// The longest start of the name that ends at a whole character and has at most `units` UTF-16
// units: never between the two units of a surrogate pair, never between a letter and the
// combining marks that follow it.
std::u16string CutName(const std::u16string& name, size_t units);

// A control character (category Cc: U+0000-U+001F, U+007F-U+009F).
bool IsNameControl(char16_t unit);
bool HasNameControl(const QString& text);

// The name as the window shows it: every control character becomes a space.
QString NameForDisplay(const std::u16string& name);

} // namespace kavix
