#pragma once

#include "skin/SkinTypes.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavix {

// One BUTTONPOS line of a skin description file.
struct TSkinElementSpec {
    QString name;
    TSkinRect rect;     // the element rectangle
    TSkinRect textRect; // where the caption goes
    TSkinPoint slant;   // parallelogram offset
};

// What a description file names: its pictures (file names relative to the file's folder,
// empty when absent) and its elements in file order.
struct TSkinDescription {
    QString normal;
    QString mask;
    QString over;
    QString down;
    QString disable;
    QString hide;
    QString colorMask;
    std::vector<TSkinElementSpec> elements;
};

// Longest element name a line may carry; a longer one makes the line yield no element.
constexpr int kMaxElementNameLength = 327;
// Elements beyond this count are not read.
constexpr size_t kMaxSkinElements = 10000;

// Parses "name,x,y,w,h[,a,b[,c,d]]" like scanf("%[^,],%d,%d,%d,%d,%d,%d,%d,%d"): conversion
// stops at the first field that does not convert. Nothing when the line yields no element
// (empty name, w or h not positive).
std::optional<TSkinElementSpec> ParseButtonPos(const QString& value);

// Parses the text of a description file.
TSkinDescription ParseSkinDescription(const QByteArray& text);

// Reads a description file; nothing when it does not exist or cannot be read.
std::optional<TSkinDescription> ReadSkinDescription(const QString& path);

// The folder with a trailing '/' (an empty folder stays empty).
QString SkinFolderPath(QString folder);
// The path of a description file in a skin folder; backslashes in the name read as '/'.
QString SkinDescriptionPath(const QString& folder, const QString& file);
// A picture named in a description file, relative to the file's folder (which ends with '/');
// empty for an empty name.
QString SkinPicturePath(const QString& fileFolder, const QString& name);

} // namespace kavix
