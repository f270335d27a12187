/*
 * Decides whether a font family can be used on screen, first by an exact match in Qt's family
 * list, then by checking which family the font system really puts in its place.
 */
#include "app/texts/InstalledFonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace kavix {

QStringList MetricCompatibleFamilies(const QString& family) {
    if (family == QLatin1String("Arial")) {
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    }
    return {};
}

bool TQtInstalledFonts::IsInstalled(const QString& family) const {
    // The cast also fails for a plain QCoreApplication, so a console program gets false here
    // before the font database is touched.
    if (family.isEmpty() ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    if (QFontDatabase::families().contains(family, Qt::CaseSensitive)) {
        return true;
    }
    const QStringList twins = MetricCompatibleFamilies(family);
    // QFontInfo names some substitute even for an unknown family, so a name without twins has to
    // end here as not installed.
    if (twins.isEmpty()) {
        return false;
    }
    // Only what the font system really substitutes counts, not any installed twin.
    const QString resolved = QFontInfo(QFont(family)).family();
    // "Arial" resolved to "Liberation Sans" gives true; resolved to a family outside the twin list
    // it gives false, even if Arimo is installed.
    return twins.contains(resolved, Qt::CaseSensitive);
}

} // namespace kavix
