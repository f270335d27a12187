#pragma once

#include "app/texts/StringTables.h"

#include <QString>

namespace kavix {

// A failure that a lower layer or another process worded in English (from the English table),
// said in the table's language: the English row it was made from is found again with its
// arguments, and the table's row takes them (an argument that is itself such a row is said in
// the table's language as well). A line that no row made stays as it is.
QString RewordFailure(const QString& english, const TStringTable& table);

} // namespace kavix
