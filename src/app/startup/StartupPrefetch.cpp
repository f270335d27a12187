#include "app/startup/StartupPrefetch.h"

#include "app/core/DeviceRegistry.h"
#include "skin/SkinPicture.h"
#include "skin/SkinPrefetch.h"
#include "util/FileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPixmap>

namespace kavix {
namespace {

// Two workers: while the main thread waits for a picture both cores decode.
constexpr int PREFETCH_THREADS = 2;

} // namespace

void PrefetchStartupSkins(const QString& programFolder) {
    const QString skins = programFolder + QStringLiteral("skins/");
    const QString mainSkin = QStringLiteral("skin_main.ini");
    // In the order the main thread wants them: the main window, the pages it opens on (the
    // others are built when first shown), the device pictures the first page draws, that
    // page's states, and the main window's states, which it draws when it shows.
    const QStringList pages = TDeviceRegistry::FirstPageSkins();
    TPrefetchList list;
    AddWindowPictures(list, skins, mainSkin, MAIN_WINDOW_SHAPE_COLOR);
    for (const QString& page : pages) {
        AddWindowPictures(list, skins, page, MAIN_WINDOW_SHAPE_COLOR);
    }
    AddDevicePictures(list, skins, TDeviceRegistry::ModelCodes());
    for (const QString& page : pages) {
        AddWindowStatePictures(list, skins, page);
    }
    AddWindowStatePictures(list, skins, mainSkin);
    PrefetchSkinPictures(list, PREFETCH_THREADS);
}

void PrefetchStartupGui(const QString& programFolder) {
    // The unplugged icon waits until the tray shows it.
    PrefetchImageFiles({programFolder + QLatin1String(ICON_FILE)}, PREFETCH_THREADS);
    // The font database is read from the font configuration when a text is first measured;
    // a worker has it read while the main thread sets up the windows.
    PrefetchTask([] { QFontDatabase::families(); }, PREFETCH_THREADS);
}

QIcon LoadIconFile(const QString& path) {
    if (const auto images = TakePrefetchedImages(QFileInfo(path).absoluteFilePath())) {
        QIcon icon;
        for (const QImage& image : *images) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
        if (!icon.isNull()) {
            return icon;
        }
    }
    // Only a regular file of a picture's size: a FIFO or a device node in the icon's place
    // would block the reader.
    QFile file;
    if (!OpenRegularFile(file, path, kMaxPictureFileBytes)) {
        return QIcon();
    }
    return QIcon(path);
}

} // namespace kavix
