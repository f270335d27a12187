#pragma once

#include "Theme.h"
#include "WindowGen.h"

namespace kavix::skingen {

// The thumbs of track bars: "scroll_arrow_<direction>[_dis].bmp".
bool WriteArrows(const TTheme& theme, const QString& outDir);

// The pictures the main window loads for its profile management button, cut from the main
// window's background so that they blend in.
bool WriteProfileManagementPictures(const TWindowSource& main, const TTheme& theme,
                                    const QString& outDir);

// Device pictures in image/, the size of the main window's "Device Image" element.
bool WriteDevicePictures(const TWindowSource& main, const TTheme& theme, const QString& outDir);

// The program's icons, plugged and unplugged.
bool WriteIcons(const TTheme& theme, const QString& programDir);
// The program's icon for the desktop's icon theme: DIR/hicolor/NxN/apps/kavix-gaming-driver.png.
bool WriteDesktopIcons(const TTheme& theme, const QString& dir);

} // namespace kavix::skingen
