#pragma once

#include <QString>

namespace kavix {

// The plain message of a start-up failure: a message dialog where a display exists, stderr
// otherwise.
void ShowStartupMessage(const QString& text);

} // namespace kavix
