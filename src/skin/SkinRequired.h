#pragma once

#include <QString>
#include <QStringList>

namespace kavix {

// The element names a window looks up in its skin description file. Required names are the
// ones the window cannot do without; optional names are used when the file has them.
struct TSkinWindowNames {
    QString file; // the description file the window loads
    QStringList required;
    QStringList optional;
};

// The names of the window that loads the description file (by its file name, without folder);
// nothing known gives empty lists.
TSkinWindowNames SkinWindowNames(const QString& file);

// All windows with known names, in a fixed order.
const QList<TSkinWindowNames>& AllSkinWindowNames();

} // namespace kavix
