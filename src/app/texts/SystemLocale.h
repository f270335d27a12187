#pragma once

#include <QByteArray>
#include <QStringView>
#include <functional>

namespace kavix {

// Language ids of the user interface language, numbered as Windows numbers them. Only the ones
// that pick a string table are named.
constexpr int LANGUAGE_ID_ENGLISH_US = 1033;
constexpr int LANGUAGE_ID_CHINESE_TAIWAN = 1028;
constexpr int LANGUAGE_ID_CHINESE_HONG_KONG = 3076;
constexpr int LANGUAGE_ID_CHINESE_PRC = 2052;
constexpr int LANGUAGE_ID_FRENCH_FRANCE = 1036;

// The id of a POSIX locale name ("fr_CA.UTF-8", "zh_TW.Big5@stroke", "fr"): French for every
// French locale, Simplified Chinese for China and Singapore, Traditional Chinese for Taiwan and
// Hong Kong; 0 for every other name (English among them), which picks no table of its own.
int LanguageIdOfLocaleName(QStringView name);

// The desktop's language as gettext finds it: the first of LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides. LANGUAGE is a list of names separated by colons: its
// first name that picks a table (or is English) wins. English when nothing picks a table.
int DesktopLanguageId(const std::function<QByteArray(const char*)>& getenv);

// The desktop's user interface language.
class TSystemLocale {
public:
    virtual ~TSystemLocale() = default;
    virtual int UiLanguageId() const = 0;
};

// Reads the process environment.
class TEnvironmentLocale : public TSystemLocale {
public:
    int UiLanguageId() const override;
};

} // namespace kavix
