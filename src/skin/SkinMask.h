#pragma once

#include "skin/BmpCodec.h"
#include "skin/SkinTypes.h"

#include <QRegion>
#include <QString>
#include <optional>
#include <vector>

namespace kavix {

// The window shape of a mask bitmap: for every row, each maximal run of pixels that differ
// from the transparent colour becomes one rectangle one pixel high. Pixels are compared at the
// bitmap's own depth: 8 bits through the colour table, 16 bits against the colour packed as
// 5-6-5, 24 bits against 0x00RRGGBB and 32 bits against 0x00RRGGBB as a whole word. Other
// depths give nothing.
std::optional<std::vector<TSkinRect>> MaskRuns(const TBmpPixels& mask, TSkinColor transparent);

// The shape of the mask file as a region; nothing when the file cannot be read or has an
// unsupported depth. Takes the shape start-up read ahead when there is one.
std::optional<QRegion> LoadMaskRegion(const QString& path, TSkinColor transparent);
// The same reading on any thread, without the shapes read ahead.
std::optional<QRegion> ReadMaskRegion(const QString& path, TSkinColor transparent);

} // namespace kavix
