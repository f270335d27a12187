#pragma once

#include "Theme.h"

#include <QString>

namespace kavix::skingen {

// The pictures of the macro manager's event list columns, 16 by 16 on the list's background:
// the keyboard, mouse and delay devices and the down, up and delay actions.
bool WriteMacroPictures(const TTheme& theme, const QString& outDir);

} // namespace kavix::skingen
