#pragma once

#include <QString>
#include <string>

namespace kavix {

// Macro names as kavixctl prints and takes them: one line per macro and one field per name,
// whatever the name holds. A tab is printed as \t, a line feed as \n, a carriage return as \r,
// every other control character as \xHH and a backslash as \\.
QString EscapedName(const std::u16string& name);
// The name an escaped text stands for; a backslash that starts none of the forms above stays.
std::u16string UnescapedName(const QString& text);

} // namespace kavix
