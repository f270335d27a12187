#pragma once

#include <QFont>
#include <QPalette>

namespace kavix {

// The look of the Qt menus and dialogs the program opens, taken from the skins' theme: the dark
// panel, light text, the red highlight and the skins' font.
QPalette ProgramLookPalette();
QFont ProgramLookFont();

// Gives every menu, every dialog and every hint of the application that look; the skinned
// windows keep their own.
void ApplyProgramLook();

} // namespace kavix
