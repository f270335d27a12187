#pragma once

#include <QByteArray>
#include <QImage>

namespace kavix {

// Most scans a JPEG file may hold. A progressive file as encoders write it has about ten; each
// scan makes the reader pass over the whole picture again, so a file of thousands of tiny scans
// would take seconds, and one with more than this is refused as soon as the scan is reached.
constexpr int kMaxJpegScans = 100;

// Decodes a JPEG file's bytes at best quality into 24-bit RGB; a null image for anything
// corrupt, truncated, in an unsupported colour space, too large or of too many scans.
QImage DecodeJpeg(const QByteArray& file);

} // namespace kavix
