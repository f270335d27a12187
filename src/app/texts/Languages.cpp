#include "app/texts/Languages.h"

#include "app/texts/InstalledFonts.h"
#include "app/texts/SystemLocale.h"
#include "util/IniFile.h"

#include <QFileInfo>

namespace kavix {

TTableId TableOfLanguageId(int languageId) {
    switch (languageId) {
    case LANGUAGE_ID_CHINESE_TAIWAN:
    case LANGUAGE_ID_CHINESE_HONG_KONG:
        return TTableId::ChT;
    case LANGUAGE_ID_CHINESE_PRC:
        return TTableId::ChS;
    case LANGUAGE_ID_FRENCH_FRANCE:
        return TTableId::French;
    default:
        return TTableId::Eng;
    }
}

TTableId FailureMessageTable(bool toTerminal, int desktopLanguageId) {
    return toTerminal ? TableOfLanguageId(desktopLanguageId) : TTableId::Eng;
}

namespace {

bool IsChinese(const TStringTable* table) {
    return table != nullptr && (table->id == TTableId::ChT || table->id == TTableId::ChS);
}

} // namespace

TLanguages::TLanguages(int32_t& languageSetting, const TSystemLocale& locale,
                       const TInstalledFonts& fonts, std::span<const TLanguageEntry> languageList)
    : languageSetting(languageSetting), locale(locale), fonts(fonts), languageList(languageList),
      tables(MakeStringTables()) {}

std::vector<TLanguageMenuItem> TLanguages::BuildLanguageMenu() {
    std::vector<TLanguageMenuItem> items;
    for (const TLanguageEntry& entry : languageList) {
        TStringTable& table = MutableTable(entry.table);
        items.push_back({entry.tag, table.DisplayName()});
        table.enabled = true;
        table.languageTag = entry.tag;
    }
    return items;
}

QString TLanguages::GetText(int index) const {
    if (index < 0) {
        return QStringLiteral("<\?\?\?>"); // "<???>", escaped so it is not read as a trigraph
    }
    return current != nullptr ? current->Row(index) : QString();
}

void TLanguages::ChooseLanguageTable() {
    system = &Table(TableOfLanguageId(locale.UiLanguageId()));
    current = nullptr;
    // A tag of the menu keeps its table; -1 and any tag the menu does not offer follow the
    // desktop.
    for (const TStringTable& table : tables) {
        if (table.enabled && table.languageTag == languageSetting) {
            current = &table;
        }
    }
    if (current == nullptr) {
        current = languageSetting != 0 && system->enabled ? system : &Table(TTableId::Eng);
    }
}

bool TLanguages::SetLanguage(int tag, const QString& configPath) {
    if (tag == languageSetting) {
        return false;
    }
    languageSetting = tag;
    ChooseLanguageTable();
    for (const auto& hook : {applyInterfaceFont, applyTexts, showMainPage}) {
        if (hook) {
            hook();
        }
    }
    if (QFileInfo(configPath).isFile()) {
        TIniFile ini(configPath);
        IniWriteInt(ini, QStringLiteral("Setting"), QStringLiteral("Language"), tag, false);
    }
    return true;
}

QString TLanguages::ChooseInterfaceFont() const {
    const TStringTable* const order[] = {current, system};
    for (const TStringTable* table : order) {
        if (table == nullptr) {
            continue;
        }
        const QString names[] = {table->Row(ROW_PREFERRED_FONT), table->Row(ROW_SECOND_FONT),
                                 QString::fromUtf16(table->packageFont)};
        for (const QString& name : names) {
            if (!name.isEmpty() && fonts.IsInstalled(name)) {
                return name;
            }
        }
    }
    return FALLBACK_INTERFACE_FONT;
}

int TLanguages::GetFontCharset(const QString& mainWindowFontName) const {
    if (current == nullptr) {
        return CHARSET_DEFAULT;
    }
    if (mainWindowFontName != current->Row(ROW_PREFERRED_FONT) &&
        mainWindowFontName != FALLBACK_INTERFACE_FONT && IsChinese(system)) {
        return system->charset;
    }
    return current->charset;
}

QString TLanguages::GetLanguageCode(bool forceEnglish) const {
    const int tag = current != nullptr ? current->languageTag : 0;
    if (forceEnglish || tag < 0 || tag >= static_cast<int>(LANGUAGE_CODES.size())) {
        return QString::fromLatin1(LANGUAGE_CODES[0]);
    }
    return QString::fromLatin1(LANGUAGE_CODES[tag]);
}

} // namespace kavix
