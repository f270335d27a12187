#pragma once

#include "skin/Skin.h"
#include "skin/SkinRequired.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kavix {

// A host that shows nothing: for loading skins outside a window (tools, generators, previews).
std::unique_ptr<TSkinHost> MakeOffscreenSkinHost();

// Loads a description file by its full path onto an offscreen host; the folder of the file
// is also where the arrow pictures are looked for.
std::unique_ptr<TSkin> LoadSkinFile(const QString& path);

// One line per element, in element order, fields separated by tabs: name, "x,y,w,h",
// "text:l,t,r,b", "slant:dx,dy", "key:RRGGBB".
QStringList ListSkinElements(const TSkin& skin);

// The required and the optional names of a window that the skin lacks; a window without names
// is not known.
struct TSkinCheck {
    QStringList missingRequired;
    QStringList missingOptional;
    bool knownWindow = false;
};
TSkinCheck CheckSkinNames(const TSkin& skin, const TSkinWindowNames& names);

} // namespace kavix
