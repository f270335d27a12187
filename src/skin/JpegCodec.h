#pragma once

#include <QByteArray>
#include <QImage>

namespace kavix {

// Decodes a JPEG file's bytes at best quality into 24-bit RGB; a null image for anything
// corrupt, truncated, in an unsupported colour space or too large.
QImage DecodeJpeg(const QByteArray& file);

} // namespace kavix
