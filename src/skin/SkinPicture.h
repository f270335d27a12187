#pragma once

#include "skin/SkinStateImage.h"

#include <QImage>
#include <QString>
#include <optional>

namespace kavix {

// Reads one picture of a skin. Names ending exactly in ".jpg" or ".jpeg" are JPEG files; every
// other name is read as a Windows bitmap. Returns a 24-bit RGB image, or a null image when the
// name is empty, the file is missing, unreadable, corrupt, too large or has no pixels.
QImage LoadSkinPicture(const QString& path);
// The same, and a copy of the picture in drawCopy that shares nothing with it (for a window to
// draw into), made ahead when start-up prepared one.
QImage LoadSkinPicture(const QString& path, QImage& drawCopy);
// A state picture of a window whose Normal picture is base, kept as what differs from it; taken
// from the work done ahead when start-up prepared it against the same Normal picture.
TStateImage LoadStatePicture(const QString& path, const QImage& base);
// Only the state picture start-up read ahead against base; nothing when there is none.
std::optional<TStateImage> TakePrefetchedStatePicture(const QString& path, const QImage& base);
// The same reading on any thread, without the shared pictures and pictures decoded ahead.
QImage DecodeSkinPictureFile(const QString& path);

// Rough upper bound of a picture file the loader reads at all.
constexpr qint64 kMaxPictureFileBytes = 256 * 1024 * 1024;

} // namespace kavix
