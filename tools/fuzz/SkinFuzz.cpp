// libFuzzer target for the untrusted inputs of the skin engine: description files and the
// pictures they name (bitmaps, JPEG files, masks). The first byte picks the reader.

#include "skin/BmpCodec.h"
#include "skin/JpegCodec.h"
#include "skin/SkinDescription.h"
#include "skin/SkinMask.h"

#include <cstddef>
#include <cstdint>

using namespace kavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        const TSkinDescription d = ParseSkinDescription(bytes);
        for (const TSkinElementSpec& e : d.elements) {
            // Every element the parser yields has a name and a positive size.
            if (e.name.isEmpty() || e.rect.IsEmpty()) {
                __builtin_trap();
            }
        }
        break;
    }
    case 1:
        if (const auto bmp = DecodeBmp(bytes)) {
            const QImage image = BmpToRgb888(*bmp);
            if (image.width() != bmp->width || image.height() != bmp->height) {
                __builtin_trap();
            }
            // The row-wise conversion agrees with the pixel-by-pixel reading.
            for (int32_t y = 0; y < bmp->height; ++y) {
                const uchar* row = image.constScanLine(y);
                for (int32_t x = 0; x < bmp->width; ++x) {
                    const uint32_t rgb = bmp->Rgb(x, y);
                    if (row[3 * x] != uchar(rgb >> 16) || row[3 * x + 1] != uchar(rgb >> 8) ||
                        row[3 * x + 2] != uchar(rgb)) {
                        __builtin_trap();
                    }
                }
            }
            (void)MaskRuns(*bmp, SkinRgb(255, 255, 255));
        }
        break;
    default: {
        const QImage image = DecodeJpeg(bytes);
        if (!image.isNull() && image.format() != QImage::Format_RGB888) {
            __builtin_trap();
        }
        break;
    }
    }
    return 0;
}
