#include "app/startup/StartupPrefetch.h"

#include "app/core/DeviceRegistry.h"
#include "pages/PageFactory.h"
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
    // In the order the main thread wants them: the main window, the page it opens on, the
    // device pictures that page draws, that page's states, and the main window's states,
    // which it draws when it shows. The window opens on the first model in registry order that
    // is plugged in, and builds a device's pages when it is first shown: the pages of the
    // others are left to then, so that what is never shown is never decoded.
    const QString page = FirstPageSkins().value(0);
    const QString model = TDeviceRegistry::ModelCodes().value(0);
    TPrefetchList list;
    AddWindowPictures(list, skins, mainSkin, MAIN_WINDOW_SHAPE_COLOR);
    AddWindowPictures(list, skins, page, MAIN_WINDOW_SHAPE_COLOR);
    AddDevicePictures(list, skins, {model});
    // The page's first draw takes its disabled and pressed (chosen) elements; Over waits for the
    // pointer and Hide for an element to hide, and is read then. The main window's tabs are
    // pasted into all four when it opens.
    AddWindowStatePictures(list, skins, page, spDown | spDisable);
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
