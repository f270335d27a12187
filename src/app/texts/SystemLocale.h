#pragma once

class QLocale;

namespace kavix {

// Language ids of the user interface language, numbered as Windows numbers them. Only the ones
// that pick a string table are named.
constexpr int LANGUAGE_ID_ENGLISH_US = 1033;
constexpr int LANGUAGE_ID_CHINESE_TAIWAN = 1028;
constexpr int LANGUAGE_ID_CHINESE_HONG_KONG = 3076;
constexpr int LANGUAGE_ID_CHINESE_PRC = 2052;
constexpr int LANGUAGE_ID_FRENCH_FRANCE = 1036;

// The id of a locale: the named ids above, LANGUAGE_ID_ENGLISH_US for every other locale.
int WindowsLanguageId(const QLocale& locale);

// The desktop's user interface language.
class TSystemLocale {
public:
    virtual ~TSystemLocale() = default;
    virtual int UiLanguageId() const = 0;
};

// Asks Qt for the first of the user's interface languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
class TQtSystemLocale : public TSystemLocale {
public:
    int UiLanguageId() const override;
};

} // namespace kavix
