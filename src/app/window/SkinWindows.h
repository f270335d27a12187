#pragma once

#include "skin/SkinRequired.h"

#include <QList>
#include <QString>

namespace kavix {

// The names of the window that loads the description file (by its file name, without folder);
// nothing known gives empty lists.
TSkinWindowNames SkinWindowNames(const QString& file);

// All windows of the program with the names they look up, in a fixed order.
const QList<TSkinWindowNames>& AllSkinWindowNames();

} // namespace kavix
