#include "skin/SkinPicture.h"

#include "skin/BmpCodec.h"
#include "skin/JpegCodec.h"

#include <QFile>

namespace kavix {

QImage LoadSkinPicture(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    QImage image;
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg"))) {
        image = DecodeJpeg(bytes);
    } else if (const auto bmp = DecodeBmp(bytes)) {
        image = BmpToRgb888(*bmp);
    }
    if (image.width() <= 0 || image.height() <= 0) {
        return {};
    }
    return image;
}

} // namespace kavix
