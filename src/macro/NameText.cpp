#include "macro/NameText.h"

#include <QChar>
#include <QTextBoundaryFinder>

namespace kavix {

std::u16string CutName(const std::u16string& name, size_t units) {
    if (name.size() <= units) {
        return name;
    }
    const QString text = QString::fromStdU16String(name);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // A boundary at `units` itself keeps everything before it.
    finder.setPosition(static_cast<qsizetype>(units));
    if (!finder.isAtBoundary()) {
        finder.toPreviousBoundary();
    }
    const qsizetype end = std::max<qsizetype>(finder.position(), 0);
    return name.substr(0, static_cast<size_t>(end));
}

bool IsNameControl(char16_t unit) {
    return QChar::category(static_cast<char32_t>(unit)) == QChar::Other_Control;
}

bool HasNameControl(const QString& text) {
    for (const QChar c : text) {
        if (IsNameControl(c.unicode())) {
            return true;
        }
    }
    return false;
}

QString NameForDisplay(const std::u16string& name) {
    QString shown = QString::fromStdU16String(name);
    for (QChar& c : shown) {
        if (IsNameControl(c.unicode())) {
            c = QLatin1Char(' ');
        }
    }
    return shown;
}

} // namespace kavix
