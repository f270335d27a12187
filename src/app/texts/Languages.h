#pragma once

#include "app/texts/StringTables.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kavix {

class TInstalledFonts;
class TSystemLocale;

// The last resort of the interface font: it covers every script of the tables.
inline const QString FALLBACK_INTERFACE_FONT = QStringLiteral("Arial Unicode MS");

// The table of a desktop language id; English for the ids without a table of their own.
TTableId TableOfLanguageId(int languageId);

// The table kavixctl says its failures in: the desktop language's when they go to a terminal,
// where a person reads them; English otherwise, for the scripts that read them.
TTableId FailureMessageTable(bool toTerminal, int desktopLanguageId);

// One item of the language menu.
struct TLanguageMenuItem {
    int tag;
    QString caption;
};

// The string tables and the choice of the current one. The language setting is the shell's
// (the `Language` value of the main configuration): the tag of a table the language menu offers
// chooses that table (0 English); any other value (-1 by default) the desktop language's table
// when the language list offers it, else English.
class TLanguages {
public:
    // languageList: the languages the menu offers; a build lists its own.
    TLanguages(int32_t& languageSetting, const TSystemLocale& locale, const TInstalledFonts& fonts,
               std::span<const TLanguageEntry> languageList = LANGUAGE_LIST);
    TLanguages(const TLanguages&) = delete;
    TLanguages& operator=(const TLanguages&) = delete;

    // Enables the tables of the language list and gives them their tags; answers the menu items
    // in list order, each captioned with its table's display name.
    std::vector<TLanguageMenuItem> BuildLanguageMenu();

    // The current table's text: "<???>" for a negative index, empty past the last row or while
    // no table is current.
    QString GetText(int index) const;

    // Chooses the desktop language's table and, from the language setting, the current table.
    void ChooseLanguageTable();

    // The language menu's action. Answers false when tag is the language already set. Otherwise
    // stores the setting, chooses the table, runs the font, text and page hooks in that order and
    // writes the setting into the configuration file at configPath when that file exists.
    bool SetLanguage(int tag, const QString& configPath);

    // The interface font: the current table's two fonts and its package font, then the desktop
    // language table's, the first one installed; FALLBACK_INTERFACE_FONT when none is.
    QString ChooseInterfaceFont() const;

    // The charset to use with the main window's font: the current table's, or the desktop
    // language table's when that is Chinese and the font is neither the current table's
    // preferred font nor the fallback (a Chinese font found for a non-Chinese table).
    int GetFontCharset(const QString& mainWindowFontName) const;

    // "EN" when forceEnglish or without a current table, else the current table's language code.
    QString GetLanguageCode(bool forceEnglish) const;

    const TStringTable& Table(TTableId id) const { return tables[static_cast<int>(id)]; }
    const TStringTable* CurrentTable() const { return current; }
    const TStringTable* SystemTable() const { return system; }
    int LanguageSetting() const { return languageSetting; }

    // Set by the shell: re-apply the interface font, put the texts on the windows, and show the
    // current page again so that its caption follows the language.
    std::function<void()> applyInterfaceFont;
    std::function<void()> applyTexts;
    std::function<void()> showMainPage;

private:
    TStringTable& MutableTable(TTableId id) { return tables[static_cast<int>(id)]; }

    int32_t& languageSetting;
    const TSystemLocale& locale;
    const TInstalledFonts& fonts;
    std::span<const TLanguageEntry> languageList;
    std::array<TStringTable, TABLE_COUNT> tables;
    const TStringTable* current = nullptr;
    const TStringTable* system = nullptr;
};

} // namespace kavix
