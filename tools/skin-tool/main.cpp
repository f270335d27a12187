// kavix-skin: inspects skin description files for people who make skins.
//   kavix-skin list FILE.ini              one line per element
//   kavix-skin check FILE.ini             names the window needs that the file lacks
//   kavix-skin render FILE.ini OUTDIR     PNG previews of every state picture and the shape

#include "app/window/SkinWindows.h"
#include "skin/SkinInspect.h"
#include "skin/SkinMask.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

using namespace kavix;

namespace {

// Converts to UTF-8 and writes by byte count, so names outside ASCII keep their bytes whatever the
// locale. The newline is added here, so callers pass text without one.
void Print(FILE* out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    std::fputc('\n', out);
}

// Returns 2, which keeps a malformed command line apart from the 1 that the commands return on
// failure.
int Usage() {
    Print(stderr, "usage: kavix-skin list FILE.ini\n"
                  "       kavix-skin check FILE.ini\n"
                  "       kavix-skin render FILE.ini OUTDIR [--mask-color RRGGBB]");
    return 2;
}

// Tests for the file first so that the user can tell a wrong path from a bad Normal picture. A
// null result means the message is already on stderr, so callers only have to return 1.
std::unique_ptr<TSkin> Load(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Print(stderr, "cannot load " + path + ": the description file does not exist");
        return nullptr;
    }
    auto skin = LoadSkinFile(path);
    if (!skin) {
        Print(stderr,
              "cannot load " + path + ": its Normal picture is missing, unreadable or empty");
    }
    return skin;
}

int List(const QString& path) {
    const auto skin = Load(path);
    if (!skin) {
        return 1;
    }
    for (const QString& line : ListSkinElements(*skin)) {
        Print(stdout, line);
    }
    return 0;
}

// The exit code follows required names only: a missing one gives 1, while absent optional names
// are just listed. A file that no window loads has nothing to compare with and gives 0.
int Check(const QString& path) {
    const auto skin = Load(path);
    if (!skin) {
        return 1;
    }
    const TSkinCheck check = CheckSkinNames(*skin, SkinWindowNames(path));
    if (!check.knownWindow) {
        Print(stdout, "no window of the program loads " + QFileInfo(path).fileName() +
                          "; nothing to check");
        return 0;
    }
    for (const QString& name : check.missingRequired) {
        Print(stdout, "missing: " + name);
    }
    for (const QString& name : check.missingOptional) {
        Print(stdout, "optional, absent: " + name);
    }
    if (check.missingRequired.isEmpty()) {
        Print(stdout, "ok: " + QString::number(skin->Elements().size()) + " elements");
        return 0;
    }
    return 1;
}

int Render(const QString& path, const QString& outDir, TSkinColor maskColor) {
    const auto skin = Load(path);
    if (!skin) {
        return 1;
    }
    if (!QDir().mkpath(outDir)) {
        Print(stderr, "cannot create " + outDir);
        return 1;
    }
    // completeBaseName() drops only the last suffix, so "main.v2.ini" gives files that start with
    // "main.v2_".
    const QString base = QDir(outDir).filePath(QFileInfo(path).completeBaseName());
    const TSkinSurface& s = skin->Surface();
    const std::pair<const char*, QImage> states[] = {
        {"normal", s.normal},           {"over", s.over.Image()}, {"down", s.down.Image()},
        {"disable", s.disable.Image()}, {"hide", s.hide.Image()}, {"colormask", s.colorMask}};
    bool ok = true;
    for (const auto& [name, picture] : states) {
        const QImage* image = &picture;
        if (image->isNull()) {
            Print(stdout, QString("%1: absent").arg(name));
            continue;
        }
        const QString file = base + "_" + name + ".png";
        // A failed save clears ok but does not stop the loop, so the remaining pictures are still
        // tried and the command ends with 1.
        ok &= image->save(file, "PNG");
        Print(stdout, file);
    }
    // The window as the desktop shows it: outside the mask's shape is transparent.
    QImage shaped(s.normal.size(), QImage::Format_ARGB32);
    // A QImage built from a size has uninitialised pixels, so it must be filled before anything is
    // drawn with a clip.
    shaped.fill(Qt::transparent);
    const auto region = LoadMaskRegion(skin->MaskPath(), maskColor);
    {
        // The inner block ends the painter before the image is saved. Without a region no clip is
        // set and the whole Normal picture is drawn.
        QPainter painter(&shaped);
        if (region) {
            painter.setClipRegion(*region);
        }
        painter.drawImage(0, 0, s.normal);
    }
    const QString shapeFile = base + "_shape.png";
    ok &= shaped.save(shapeFile, "PNG");
    Print(stdout, shapeFile + (region ? QString() : QStringLiteral(" (no mask: rectangular)")));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads this variable while QGuiApplication is constructed, so it must be set before that.
    // Offscreen lets the tool run without a display, and a value already set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // Drops the program name, so args[0] is the command.
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == "list") {
        return List(args[1]);
    }
    if (args.size() >= 2 && args[0] == "check") {
        return Check(args[1]);
    }
    if (args.size() >= 3 && args[0] == "render") {
        TSkinColor mask = SkinRgb(255, 255, 255);
        const int at = args.indexOf("--mask-color");
        // indexOf() gives -1 when the option is absent, and the mask colour then stays white.
        if (at > 0 && at + 1 < args.size()) {
            bool ok = false;
            const uint rgb = args[at + 1].toUInt(&ok, 16);
            if (!ok || rgb > 0xFFFFFF) {
                return Usage();
            }
            // Splits RRGGBB into its bytes: FF8000 gives 255, 128 and 0.
            mask = SkinRgb(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
        }
        return Render(args[1], args[2], mask);
    }
    return Usage();
}
