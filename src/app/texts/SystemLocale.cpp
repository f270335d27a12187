#include "app/texts/SystemLocale.h"

#include <QLocale>
#include <QStringList>

namespace kavix {

int WindowsLanguageId(const QLocale& locale) {
    const QLocale::Territory territory = locale.territory();
    switch (locale.language()) {
    case QLocale::Chinese:
        if (territory == QLocale::Taiwan) {
            return LANGUAGE_ID_CHINESE_TAIWAN;
        }
        if (territory == QLocale::HongKong) {
            return LANGUAGE_ID_CHINESE_HONG_KONG;
        }
        if (territory == QLocale::China) {
            return LANGUAGE_ID_CHINESE_PRC;
        }
        break;
    case QLocale::French:
        if (territory == QLocale::France) {
            return LANGUAGE_ID_FRENCH_FRANCE;
        }
        break;
    default:
        break;
    }
    return LANGUAGE_ID_ENGLISH_US;
}

int TQtSystemLocale::UiLanguageId() const {
    const QLocale system = QLocale::system();
    const QStringList languages = system.uiLanguages();
    return WindowsLanguageId(languages.isEmpty() ? system : QLocale(languages.first()));
}

} // namespace kavix
