// kavix-skin-gen: builds the program's skins from their editable sources.
//   kavix-skin-gen --sources DIR --skins DIR --program DIR [--previews DIR]
// Reads theme.json and one JSON file per window from the sources, writes every window's
// description file, state pictures and Mask, the thumbs, the profile management and device
// pictures into the skins folder, the icons into the program folder, and optionally PNG
// previews of the windows as the program shows them.

#include "Assets.h"
#include "MacroPictures.h"
#include "MousePictures.h"
#include "Theme.h"
#include "WindowGen.h"
#include "skin/SkinMask.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPainter>
#include <cstdio>
#include <map>

using namespace kavix;
using namespace kavix::skingen;

namespace {

void Say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

QString Arg(const QStringList& args, const QString& name) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

// The main window as the desktop shows it: the synchronize page at its place, the mouse's
// picture in the header, and the corners cut by the Mask.
QImage ComposeMain(const QImage& main, const QImage& page, const TWindowSource& source,
                   const QString& skinDir) {
    QImage shaped(main.size(), QImage::Format_ARGB32);
    shaped.fill(Qt::transparent);
    QPainter p(&shaped);
    const auto region =
        LoadMaskRegion(skinDir + "/" + source.pictures + "_mask.bmp", SkinRgb(255, 255, 255));
    if (region) {
        p.setClipRegion(*region);
    }
    p.drawImage(0, 0, main);
    for (const TElementSource& e : source.elements) {
        if (e.name == "Page Pos" && !page.isNull()) {
            p.drawImage(e.rect.topLeft(), page);
        } else if (e.name == "Device Image") {
            p.drawImage(e.rect.topLeft(), QImage(skinDir + "/image/PV21HK5_Image.bmp"));
        }
    }
    return shaped;
}

// A page with the picture or window its code shows at one of its elements.
QImage ComposeAt(const QImage& page, const TWindowSource& source, const QString& element,
                 const QImage& inner) {
    QImage shown = page;
    QPainter p(&shown);
    for (const TElementSource& e : source.elements) {
        if (e.name == element && !inner.isNull()) {
            p.drawImage(e.rect.topLeft(), inner);
            break;
        }
    }
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString sources = Arg(args, "--sources");
    const QString skins = Arg(args, "--skins");
    const QString program = Arg(args, "--program");
    const QString previews = Arg(args, "--previews");
    const QString icons = Arg(args, "--icons");
    if (sources.isEmpty() || skins.isEmpty() || program.isEmpty()) {
        Say("usage: kavix-skin-gen --sources DIR --skins DIR --program DIR [--previews DIR] "
            "[--icons DIR]");
        return 2;
    }
    QFile themeFile(sources + "/theme.json");
    if (!themeFile.open(QIODevice::ReadOnly)) {
        Say("cannot read " + themeFile.fileName());
        return 1;
    }
    const TTheme theme = TTheme::FromJson(QJsonDocument::fromJson(themeFile.readAll()).object());

    std::map<QString, TWindowSource> windows;
    const QStringList files = QDir(sources).entryList({"*.json"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        if (file == "theme.json") {
            continue;
        }
        QString error;
        auto source = ReadWindowSource(sources + "/" + file, &error);
        if (!source || !GenerateWindow(*source, theme, skins, &error)) {
            Say(error);
            return 1;
        }
        windows[source->file] = *source;
    }
    if (!WriteArrows(theme, skins)) {
        Say("cannot write the thumbs");
        return 1;
    }
    if (const auto main = windows.find("skin_main.ini"); main != windows.end()) {
        if (!WriteProfileManagementPictures(main->second, theme, skins) ||
            !WriteDevicePictures(main->second, theme, skins)) {
            Say("cannot write the main window's pictures");
            return 1;
        }
    }
    if (const auto page = windows.find("skin_PV21HK5_button.ini"); page != windows.end()) {
        if (!WriteMousePictures(page->second, theme, skins)) {
            Say("cannot write the mouse pictures");
            return 1;
        }
    }
    if (!WriteMacroPictures(theme, skins)) {
        Say("cannot write the macro manager's pictures");
        return 1;
    }
    if (!WriteIcons(theme, program) || (!icons.isEmpty() && !WriteDesktopIcons(theme, icons))) {
        Say("cannot write the icons");
        return 1;
    }

    // Previews, and a check that every caption fits its element at its size.
    QStringList problems;
    std::map<QString, QImage> rendered;
    for (const auto& [file, source] : windows) {
        rendered[file] = RenderPreview(source, theme, skins, &problems);
    }
    for (const QString& problem : problems) {
        Say("warning: " + problem);
    }
    if (!previews.isEmpty()) {
        QDir().mkpath(previews);
        for (const auto& [file, image] : rendered) {
            QImage shown = image;
            if (file == "skin_main.ini") {
                shown =
                    ComposeMain(image, rendered["skin_main_synchronize.ini"], windows[file], skins);
            } else if (windows[file].corner > 0) {
                shown = ComposeMain(image, {}, windows[file], skins);
            }
            shown.save(previews + "/" + QFileInfo(file).completeBaseName() + ".png", "PNG");
        }
        // The mouse pages as the main window shows them: the button page with its picture,
        // the sensitivity page with its first tab.
        const QString sensitivity = "skin_PV21HK5_sensitivity.ini";
        std::map<QString, QImage> pages;
        if (windows.count("skin_PV21HK5_button.ini")) {
            pages["button"] =
                ComposeAt(rendered["skin_PV21HK5_button.ini"], windows["skin_PV21HK5_button.ini"],
                          "Mouse Image Ext Area", QImage(skins + "/image/PV21HK5_MouseImage0.bmp"));
        }
        if (windows.count("skin_PV21HK5_lighting.ini")) {
            pages["lighting"] = rendered["skin_PV21HK5_lighting.ini"];
        }
        if (windows.count(sensitivity)) {
            pages["sensitivity"] =
                ComposeAt(rendered[sensitivity], windows[sensitivity], "Page Posi",
                          rendered["skin_PV21HK5_sensitivity_dpi.ini"]);
        }
        if (windows.count("skin_main.ini")) {
            for (const auto& [name, page] : pages) {
                ComposeMain(rendered["skin_main.ini"], page, windows["skin_main.ini"], skins)
                    .save(previews + "/main_with_PV21HK5_" + name + ".png", "PNG");
            }
        }
    }
    return 0;
}
