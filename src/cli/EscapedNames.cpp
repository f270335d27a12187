/*
 * Converts macro names between their UTF-16 form and a text that stays within one field of one
 * line. Both functions walk single code units and share no state. Doubling the backslash is what
 * makes the way back unambiguous: a name holding a backslash and the letter t is written with two
 * backslashes and read back as those two characters, not as a tab.
 */
#include "cli/EscapedNames.h"

#include "macro/NameText.h"

namespace kavix {
namespace {

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

} // namespace

QString EscapedName(const std::u16string& name) {
    QString text;
    for (const char16_t unit : name) {
        switch (unit) {
        case u'\\':
            text += QLatin1String("\\\\");
            break;
        case u'\t':
            text += QLatin1String("\\t");
            break;
        case u'\n':
            text += QLatin1String("\\n");
            break;
        case u'\r':
            text += QLatin1String("\\r");
            break;
        default:
            if (IsNameControl(unit)) {
                // Padded with a zero to two digits because UnescapedName reads exactly two: unit 7
                // becomes \x07, not \x7.
                text +=
                    QStringLiteral("\\x%1").arg(static_cast<int>(unit), 2, 16, QLatin1Char('0'));
            } else {
                text += QChar(unit);
            }
        }
    }
    return text;
}

std::u16string UnescapedName(const QString& text) {
    std::u16string name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // At the end of the text a null QChar stands in. It equals none of the letters below, so a
        // trailing backslash is kept as it is.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c != QLatin1Char('\\')) {
            name.push_back(c.unicode());
        } else if (next == QLatin1Char('\\')) {
            name.push_back(u'\\');
            ++i;
        } else if (next == QLatin1Char('t')) {
            name.push_back(u'\t');
            ++i;
        } else if (next == QLatin1Char('n')) {
            name.push_back(u'\n');
            ++i;
        } else if (next == QLatin1Char('r')) {
            name.push_back(u'\r');
            ++i;
        } else if (next == QLatin1Char('x') && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            // For \x1b this is 1 * 16 + 11 = 27; i then skips three characters and the loop's own
            // step the fourth.
            name.push_back(
                static_cast<char16_t>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3])));
            i += 3;
        } else {
            name.push_back(u'\\');
        }
    }
    return name;
}

} // namespace kavix
