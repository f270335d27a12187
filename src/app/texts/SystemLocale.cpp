/*
 * Works out a Windows language id from the locale variables of the environment. DesktopLanguageId
 * gets its variable reader as a parameter, and TEnvironmentLocale passes qgetenv. Each name goes
 * through LanguageIdOfLocaleName, which relies on Split for parts in a fixed case.
 */
#include "app/texts/SystemLocale.h"

#include <QString>
#include <QStringList>

namespace kavix {
namespace {

// "zh_TW.UTF-8@euro" -> language "zh", territory "TW".
struct TLocaleName {
    QString language;
    QString territory;
};

// Cuts the encoding and modifier before looking for the underscore, and evens out case:
// "ZH_tw.Big5@stroke" gives "zh" and "TW". Without an underscore the territory is null.
TLocaleName Split(QStringView name) {
    QString base = name.toString();
    for (const QChar end : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype at = base.indexOf(end);
        if (at >= 0) {
            base.truncate(at);
        }
    }
    const qsizetype underscore = base.indexOf(QLatin1Char('_'));
    if (underscore < 0) {
        return {base.toLower(), QString()};
    }
    return {base.left(underscore).toLower(), base.mid(underscore + 1).toUpper()};
}

} // namespace

int LanguageIdOfLocaleName(QStringView name) {
    const TLocaleName locale = Split(name);
    if (locale.language == QLatin1String("fr")) {
        return LANGUAGE_ID_FRENCH_FRANCE;
    }
    if (locale.language == QLatin1String("zh")) {
        if (locale.territory == QLatin1String("CN") || locale.territory == QLatin1String("SG")) {
            return LANGUAGE_ID_CHINESE_PRC;
        }
        if (locale.territory == QLatin1String("TW")) {
            return LANGUAGE_ID_CHINESE_TAIWAN;
        }
        if (locale.territory == QLatin1String("HK")) {
            return LANGUAGE_ID_CHINESE_HONG_KONG;
        }
    }
    // A bare "zh" also ends here, since Chinese needs a known territory.
    return 0;
}

int DesktopLanguageId(const std::function<QByteArray(const char*)>& getenv) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = QString::fromLocal8Bit(getenv(variable)).trimmed();
        if (value.isEmpty()) {
            continue;
        }
        for (const QString& name : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            if (const int id = LanguageIdOfLocaleName(name)) {
                return id;
            }
            // English yields 0 like an unknown name, so it needs its own test: "en:fr" stops at
            // English, while "de:fr" goes on to French.
            if (Split(name).language == QLatin1String("en")) {
                break;
            }
        }
        // Later variables are not consulted, even when no name matched.
        break;
    }
    return LANGUAGE_ID_ENGLISH_US;
}

int TEnvironmentLocale::UiLanguageId() const {
    return DesktopLanguageId([](const char* name) { return qgetenv(name); });
}

} // namespace kavix
