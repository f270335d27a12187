#pragma once

#include "util/StringIndex.h"

#include <QString>
#include <array>
#include <span>

namespace kavix {

// Every visible text is a row of the current language's string table. All tables have the same
// rows in the same order: row 0 is the language's name in Chinese (a label, never shown), row 1
// its display name, rows 2 and 3 the preferred and the second interface font, and the rest are
// interface texts.
constexpr int STRING_ROW_COUNT = 402;
constexpr int ROW_LANGUAGE_LABEL = 0;
constexpr int ROW_DISPLAY_NAME = 1;
constexpr int ROW_PREFERRED_FONT = 2;
constexpr int ROW_SECOND_FONT = 3;

using TStringRows = std::span<const char16_t* const, STRING_ROW_COUNT>;

// The rows of the four built-in tables, one file each.
TStringRows TableEngRows();
TStringRows TableChTRows();
TStringRows TableChSRows();
TStringRows TableFrenchRows();

// A row of the English table: the lower layers word their failures with it, so that a program
// can say the same failure in another table's language (RewordFailure).
QString EnglishText(int row);

// Character sets of the tables' fonts, numbered as the Windows font charsets.
constexpr int CHARSET_DEFAULT = 1;
constexpr int CHARSET_GB2312 = 134;
constexpr int CHARSET_CHINESE_BIG5 = 136;
constexpr int CHARSET_EAST_EUROPE = 238;

enum class TTableId { Eng, ChT, ChS, French };
constexpr int TABLE_COUNT = 4;

// One language's table. A table can be chosen only once the language menu has enabled it and
// given it its language tag.
struct TStringTable {
    TTableId id;
    TStringRows rows;
    int charset;
    // The font of the table's script that the package depends on, for desktops without the
    // fonts that rows 2 and 3 name; empty where those fonts' metric twins are the package's.
    const char16_t* packageFont = u"";
    bool enabled = false;
    int languageTag = 0;

    QString Row(int index) const; // empty outside 0 to STRING_ROW_COUNT - 1
    QString DisplayName() const { return Row(ROW_DISPLAY_NAME); }
};

// The four tables, all disabled, in the order of TTableId.
std::array<TStringTable, TABLE_COUNT> MakeStringTables();

// The languages this build offers: the language menu holds one item per entry, in this order.
struct TLanguageEntry {
    int tag;
    TTableId table;
};
constexpr std::array<TLanguageEntry, 4> LANGUAGE_LIST = {
    {{0, TTableId::Eng}, {1, TTableId::French}, {2, TTableId::ChS}, {3, TTableId::ChT}}};

// Language codes by language tag, as the online services expect them.
constexpr std::array<const char*, 5> LANGUAGE_CODES = {"EN", "FR", "ZH-CN", "ZH-TW", "KO"};

} // namespace kavix
