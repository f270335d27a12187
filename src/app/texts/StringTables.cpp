/*
 * Turns row numbers into QStrings and sets up the array of language tables; a row outside 0 to 401
 * gives a null QString.
 */
#include "app/texts/StringTables.h"

namespace kavix {

QString TStringTable::Row(int index) const {
    if (index < 0 || index >= STRING_ROW_COUNT) {
        return QString();
    }
    return QString::fromUtf16(rows[index]);
}

QString EnglishText(int row) {
    if (row < 0 || row >= STRING_ROW_COUNT) {
        return QString();
    }
    // The cast comes after the range check because a negative row would become a huge size_t.
    return QString::fromUtf16(TableEngRows()[static_cast<size_t>(row)]);
}

std::array<TStringTable, TABLE_COUNT> MakeStringTables() {
    return {{
        {TTableId::Eng, TableEngRows(), CHARSET_DEFAULT},
        {TTableId::ChT, TableChTRows(), CHARSET_CHINESE_BIG5, u"Noto Sans CJK TC"},
        {TTableId::ChS, TableChSRows(), CHARSET_GB2312, u"Noto Sans CJK SC"},
        {TTableId::French, TableFrenchRows(), CHARSET_EAST_EUROPE},
    }};
}

} // namespace kavix
