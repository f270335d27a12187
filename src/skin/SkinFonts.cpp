/*
 * Decides whether a font name is usable, first by looking for a family of exactly that name, then
 * by asking whether the font system resolves it to the substitute listed in a fixed table.
 */
#include "skin/SkinFonts.h"

#include "skin/SkinCaption.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace kavix {

QString MetricCompatibleFamily(const QString& name) {
    static const std::pair<const char*, const char*> kAliases[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [alias, family] : kAliases) {
        // The match is case-sensitive, so "arial" finds no alias.
        if (name == QLatin1String(alias)) {
            return QString::fromLatin1(family);
        }
    }
    return {};
}

bool IsInterfaceFontInstalled(const QString& name) {
    if (name.isEmpty() || !CanDrawText()) {
        return false;
    }
    const QStringList families = QFontDatabase::families();
    if (families.contains(name, Qt::CaseSensitive)) {
        return true;
    }
    const QString compatible = MetricCompatibleFamily(name);
    if (compatible.isEmpty()) {
        return false;
    }
    QFont font(name);
    font.setStyleStrategy(QFont::NoFontMerging);
    // QFontInfo reports the family really chosen, so a table entry alone is not enough: the font
    // system must make the same substitution.
    return QFontInfo(font).family() == compatible && families.contains(compatible);
}

} // namespace kavix
