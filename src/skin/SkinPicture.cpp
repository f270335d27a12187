#include "skin/SkinPicture.h"

#include "skin/BmpCodec.h"
#include "skin/JpegCodec.h"
#include "skin/SkinPrefetch.h"
#include "util/FileRead.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace kavix {
namespace {

// Small pictures (track-bar arrows, device and button pictures) are read by many windows and
// elements. Each is decoded once and shared: QImage copies share their pixels until one of
// them is changed, which then gets its own.
constexpr qsizetype kMaxCachedPictureBytes = 256 * 1024;
constexpr qsizetype kMaxCacheBytes = 8 * 1024 * 1024;

struct TCachedPicture {
    qint64 fileSize = 0;
    QDateTime modified;
    QImage image;
};

struct TPictureCache {
    QMutex mutex;
    QHash<QString, TCachedPicture> pictures;
    qsizetype bytes = 0;
};

TPictureCache& Cache() {
    static TPictureCache cache;
    return cache;
}

QImage DecodePicture(const QString& path, const QByteArray& bytes) {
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

// Taken from the work done ahead, from the shared pictures, or read now. Small pictures are
// shared from then on.
QImage LoadPicture(const QString& path, QImage* drawCopy) {
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    TPictureCache& cache = Cache();
    // A file is taken from the shared pictures only while its size and time stamp are
    // unchanged.
    {
        QMutexLocker lock(&cache.mutex);
        const auto found = cache.pictures.constFind(key);
        if (found != cache.pictures.constEnd() && found->fileSize == info.size() &&
            found->modified == info.lastModified()) {
            return found->image;
        }
    }

    std::optional<QImage> ahead = TakePrefetchedPicture(key, drawCopy);
    const QImage image = ahead ? std::move(*ahead) : DecodeSkinPictureFile(path);
    if (image.isNull() || image.sizeInBytes() > kMaxCachedPictureBytes) {
        return image;
    }
    QMutexLocker lock(&cache.mutex);
    if (const auto old = cache.pictures.constFind(key); old != cache.pictures.constEnd()) {
        cache.bytes -= old->image.sizeInBytes();
    }
    if (cache.bytes + image.sizeInBytes() > kMaxCacheBytes) {
        cache.pictures.clear();
        cache.bytes = 0;
    }
    cache.pictures.insert(key, {info.size(), info.lastModified(), image});
    cache.bytes += image.sizeInBytes();
    return image;
}

} // namespace

QImage DecodeSkinPictureFile(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    QFile file;
    if (!OpenRegularFile(file, path, kMaxPictureFileBytes)) {
        return {};
    }
    // The file is mapped rather than read: its pages come straight from the page cache, with no
    // fresh buffer to fault in and no copy.
    if (uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        QImage image =
            DecodePicture(path, QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                        static_cast<qsizetype>(file.size())));
        file.unmap(mapped);
        return image;
    }
    return DecodePicture(path, file.readAll());
}

QImage LoadSkinPicture(const QString& path) {
    return LoadPicture(path, nullptr);
}

std::optional<TStateImage> TakePrefetchedStatePicture(const QString& path, const QImage& base) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return TakePrefetchedState(QFileInfo(path).absoluteFilePath(), base);
}

TStateImage LoadStatePicture(const QString& path, const QImage& base) {
    if (path.isEmpty()) {
        return {};
    }
    if (auto ahead = TakePrefetchedStatePicture(path, base)) {
        return std::move(*ahead);
    }
    return TStateImage::FromImage(LoadSkinPicture(path), base);
}

QImage LoadSkinPicture(const QString& path, QImage& drawCopy) {
    drawCopy = QImage();
    QImage image = LoadPicture(path, &drawCopy);
    if (drawCopy.isNull()) {
        drawCopy = image.copy();
    }
    return image;
}

} // namespace kavix
