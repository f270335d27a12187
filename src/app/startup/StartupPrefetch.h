#pragma once

#include "skin/SkinTypes.h"

#include <QIcon>
#include <QString>

namespace kavix {

// The main window's skin is transparent where its mask is white.
constexpr TSkinColor MAIN_WINDOW_SHAPE_COLOR = SkinRgb(255, 255, 255);
// The tray and window icons in the program folder.
inline constexpr char ICON_FILE[] = "Icon.ico";
inline constexpr char UNPLUG_ICON_FILE[] = "IconUnplug.ico";

// Start-up reads the files of the windows it is about to build on worker threads, so that the
// main thread only has to take them: the skin pictures, shapes and device pictures (called
// before the application object exists), then the icons and the font database (once it
// exists).
void PrefetchStartupSkins(const QString& programFolder);
void PrefetchStartupGui(const QString& programFolder);

// An icon file, from the images read ahead when there are some.
QIcon LoadIconFile(const QString& path);

} // namespace kavix
