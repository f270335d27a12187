/*
 * Checks the string tables, the mapping from locale names to language ids, the choice of the
 * current table and of the interface font, and the switch to another language. Most tests go
 * through a fixture that feeds `TLanguages` a fake locale, a fake font list and a setting, builds
 * the menu, chooses a table, and then looks at the results. The setting is shared state: a test
 * writes it before the choice, and `SetLanguage` writes it back. Two tables matter throughout, the
 * desktop's own (`SystemTable`) and the one in use (`CurrentTable`), and they differ when the
 * desktop's language is not offered or the setting names another.
 */
#include "app/texts/Languages.h"

#include "app/texts/InstalledFonts.h"
#include "app/texts/StringTables.h"
#include "app/texts/SystemLocale.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kavix::test {
namespace {

// Stands in for the desktop language. A test assigns `id` before it calls `Make`, because the
// table is chosen in there; left alone, the desktop is US English.
class TFakeLocale : public TSystemLocale {
public:
    int UiLanguageId() const override { return id; }
    int id = LANGUAGE_ID_ENGLISH_US;
};

// Starts with no font installed. The set compares names exactly, so "arial" does not count as
// "Arial", and a localized font name is a different entry from the English one.
class TFakeFonts : public TInstalledFonts {
public:
    bool IsInstalled(const QString& family) const override { return installed.contains(family); }
    QSet<QString> installed;
};

QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A file that cannot be opened and an empty file both give an empty array, so a test that cares
// whether the file exists has to ask `QFile::exists`.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The return type must stay void, since `ASSERT_TRUE` returns without a value; a failure leaves
// only this helper, not the calling test. Without the `Text` flag the line endings reach the disk
// as given, and the destructor of `file` closes it before the caller reads it back.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// A build that also offers Traditional Chinese, to reach the tables this build leaves disabled.
constexpr TLanguageEntry WITH_CHINESE[] = {{0, TTableId::Eng}, {3, TTableId::ChT}};
// A build that offers English alone.
constexpr TLanguageEntry ENGLISH_ONLY[] = {{0, TTableId::Eng}};

// --- The tables themselves ---------------------------------------------------------------------

TEST(StringTablesTest, EveryTableHasAllRowsAndLeavesTheSameRowsEmptyAsEnglish) {
    const auto tables = MakeStringTables();
    const TStringRows english = TableEngRows();
    for (const TStringTable& table : tables) {
        SCOPED_TRACE(table.DisplayName().toStdString());
        // Must be fatal: the loop below indexes `rows` up to `STRING_ROW_COUNT`, and a shorter
        // table would be read past its end.
        ASSERT_EQ(table.rows.size(), size_t(STRING_ROW_COUNT));
        // Tables start out disabled; `BuildLanguageMenu` is what enables the listed ones.
        EXPECT_FALSE(table.enabled);
        for (int row = 0; row < STRING_ROW_COUNT; ++row) {
            ASSERT_NE(table.rows[row], nullptr) << row;
            // Rows 219 to 221 are empty everywhere; every other row has a text in every table.
            EXPECT_EQ(table.Row(row).isEmpty(), row >= 219 && row <= 221) << row;
            EXPECT_EQ(table.Row(row).isEmpty(), Text(english[row]).isEmpty()) << row;
        }
        // The nearest indexes outside the range, one below the first row and one past the last,
        // have to give an empty string.
        EXPECT_TRUE(table.Row(-1).isEmpty());
        EXPECT_TRUE(table.Row(STRING_ROW_COUNT).isEmpty());
    }
}

// The first four rows have fixed roles: row 1 is the caption in the language menu, and rows 2 and
// 3 are the two font names that the font choice tries in that order.
TEST(StringTablesTest, HeadRowsAndCharsets) {
    struct TCase {
        TTableId id;
        const char16_t* rows[4];
        int charset;
    };
    const TCase cases[] = {
        {TTableId::Eng, {u"英文", u"ENGLISH", u"Arial", u"Arial"}, CHARSET_DEFAULT},
        {TTableId::ChT,
         {u"繁體中文", u"中文(繁體)", u"微軟正黑體", u"Microsoft JhengHei"},
         CHARSET_CHINESE_BIG5},
        {TTableId::ChS,
         {u"簡體中文", u"中文(简体)", u"微软雅黑", u"Microsoft YaHei"},
         CHARSET_GB2312},
        {TTableId::French, {u"法文", u"FRANÇAIS", u"Arial", u"Arial"}, CHARSET_EAST_EUROPE},
    };
    const auto tables = MakeStringTables();
    for (const TCase& c : cases) {
        // The enum value is used directly as an index, so `MakeStringTables` has to return the
        // tables in the order of `TTableId`. The check of `id` below catches a reordering.
        const TStringTable& table = tables[static_cast<int>(c.id)];
        EXPECT_EQ(table.id, c.id);
        EXPECT_EQ(table.charset, c.charset);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(table.Row(row), Text(c.rows[row])) << static_cast<int>(c.id) << " " << row;
        }
    }
}

// Samples spread over the tables, so that a row added or dropped by mistake shows up as shifted
// text. Rows 218 and 222 sit on either side of the empty rows 219 to 221.
TEST(StringTablesTest, SpotRows) {
    struct TCase {
        TTableId id;
        int row;
        const char16_t* text;
    };
    const TCase cases[] = {
        {TTableId::Eng, 4, u"Smart Key"},
        {TTableId::Eng, 99, u"1PAGE(SCROLLS A FULL PAGE)"},
        {TTableId::Eng, 174, u"AT LEAST ONE BUTTON MUST BE \"CLICK\"."},
        {TTableId::Eng, 218, u"MB Click"},
        {TTableId::Eng, 222, u"(SINGLE KEY)"},
        {TTableId::Eng, 255, u"Device initial…"},
        {TTableId::Eng, 271, u"Setup failed to start!"},
        {TTableId::ChT, 80, u"確定"},
        {TTableId::ChT, 271, u"安裝程式啟動失敗！"},
        {TTableId::ChS, 80, u"确定"},
        {TTableId::ChS, 271, u"安装程序启动失败！"},
        {TTableId::French, 80, u"OK"},
        {TTableId::French, 128, u"GO"},
        // A no-break space before the exclamation mark.
        {TTableId::French, 271, u"Échec du démarrage du programme d'installation\u00a0!"},
    };
    const auto tables = MakeStringTables();
    for (const TCase& c : cases) {
        EXPECT_EQ(tables[static_cast<int>(c.id)].Row(c.row), Text(c.text))
            << static_cast<int>(c.id) << " " << c.row;
    }
}

// The order of the list is pinned together with the code that each tag selects. The tag is also
// the number kept in the setting, so renumbering would change what a saved configuration means.
TEST(StringTablesTest, TheLanguageListOffersTheFourTablesUnderTheirCodes) {
    const std::pair<TTableId, const char*> expected[] = {{TTableId::Eng, "EN"},
                                                         {TTableId::French, "FR"},
                                                         {TTableId::ChS, "ZH-CN"},
                                                         {TTableId::ChT, "ZH-TW"}};
    // Fatal because the loop runs to the size of `LANGUAGE_LIST` but also indexes `expected`.
    ASSERT_EQ(LANGUAGE_LIST.size(), std::size(expected));
    for (size_t i = 0; i < LANGUAGE_LIST.size(); ++i) {
        EXPECT_EQ(LANGUAGE_LIST[i].table, expected[i].first) << i;
        EXPECT_STREQ(LANGUAGE_CODES[LANGUAGE_LIST[i].tag], expected[i].second) << i;
    }
}

// The codeset after the dot and the modifier after the at sign play no part. French is accepted
// with any of the regions tried or with none, while Chinese needs a known region: "zh_SG" counts
// as PRC, but "zh" and "zh_MO" give 0. British English gives 0 too; `DesktopLanguageId` is where
// English becomes the answer.
TEST(SystemLocaleTest, LocaleNamesMapToTheLanguageIds) {
    const std::pair<const char*, int> cases[] = {
        {"zh_TW", LANGUAGE_ID_CHINESE_TAIWAN},
        {"zh_TW.UTF-8", LANGUAGE_ID_CHINESE_TAIWAN},
        {"zh_HK.Big5HKSCS", LANGUAGE_ID_CHINESE_HONG_KONG},
        {"zh_CN.GB18030", LANGUAGE_ID_CHINESE_PRC},
        {"zh_SG.UTF-8", LANGUAGE_ID_CHINESE_PRC},
        {"fr_FR.UTF-8", LANGUAGE_ID_FRENCH_FRANCE},
        {"fr_CA.UTF-8", LANGUAGE_ID_FRENCH_FRANCE},
        {"fr_BE@euro", LANGUAGE_ID_FRENCH_FRANCE},
        {"fr", LANGUAGE_ID_FRENCH_FRANCE},
        {"zh", 0},
        {"zh_MO.UTF-8", 0},
        {"fy_NL", 0},
        {"de_DE.UTF-8", 0},
        {"en_GB.UTF-8", 0},
        {"C.UTF-8", 0},
        {"POSIX", 0},
        {"", 0},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(LanguageIdOfLocaleName(QString::fromLatin1(name)), id) << name;
    }
}

// The first variable that is not blank decides alone, even when it leads to no table: "de:es" in
// LANGUAGE gives English although LANG asks for French. Inside LANGUAGE the names are tried from
// left to right, so "de:fr:zh_CN" skips German and stops at French. English counts as a known name
// there, so "en_GB:fr" stops at English.
TEST(SystemLocaleTest, TheFirstSetVariableDecidesInGettextOrder) {
    struct TCase {
        const char* what;
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int id;
    };
    const TCase cases[] = {
        {"nothing set", "", "", "", "", LANGUAGE_ID_ENGLISH_US},
        {"LANG alone", "", "", "", "fr_FR.UTF-8", LANGUAGE_ID_FRENCH_FRANCE},
        {"LC_MESSAGES over LANG", "", "", "zh_TW.UTF-8", "fr_FR.UTF-8", LANGUAGE_ID_CHINESE_TAIWAN},
        {"LC_ALL over LC_MESSAGES", "", "zh_CN.UTF-8", "zh_TW.UTF-8", "fr_FR.UTF-8",
         LANGUAGE_ID_CHINESE_PRC},
        {"LANGUAGE over LC_ALL", "zh_HK", "zh_CN.UTF-8", "", "", LANGUAGE_ID_CHINESE_HONG_KONG},
        {"an English LC_ALL hides a French LANG", "", "en_US.UTF-8", "", "fr_FR.UTF-8",
         LANGUAGE_ID_ENGLISH_US},
        {"C in LC_ALL hides a French LANG", "", "C", "", "fr_FR.UTF-8", LANGUAGE_ID_ENGLISH_US},
        {"LANGUAGE's first known name", "de:fr:zh_CN", "", "", "", LANGUAGE_ID_FRENCH_FRANCE},
        {"English first in LANGUAGE", "en_GB:fr", "", "", "zh_CN.UTF-8", LANGUAGE_ID_ENGLISH_US},
        {"LANGUAGE without a table", "de:es", "", "", "fr_FR.UTF-8", LANGUAGE_ID_ENGLISH_US},
        {"empty entries of LANGUAGE", "::fr_CA", "", "", "", LANGUAGE_ID_FRENCH_FRANCE},
        {"blanks are not set", "  ", "", "", "zh_SG.UTF-8", LANGUAGE_ID_CHINESE_PRC},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the real environment, so the result does not depend on the machine running the
        // test. The return type is spelled out because the branches are plain C strings and would
        // otherwise be returned as pointers.
        const auto getenv = [&c](const char* name) -> QByteArray {
            const std::string n = name;
            return n == "LANGUAGE"      ? c.language
                   : n == "LC_ALL"      ? c.lcAll
                   : n == "LC_MESSAGES" ? c.lcMessages
                   : n == "LANG"        ? c.lang
                                        : "";
        };
        EXPECT_EQ(DesktopLanguageId(getenv), c.id);
    }
}

// --- Choosing and using the current table -------------------------------------------------------

class LanguagesTest : public ::testing::Test {
protected:
    // Runs the calls in the order the class needs: building the menu enables the listed tables and
    // gives them their tags, and the choice is then made among those. Each call replaces the
    // previous object, so a reference from an earlier `Make` must not be used afterwards.
    TLanguages& Make(std::span<const TLanguageEntry> list = LANGUAGE_LIST) {
        languages = std::make_unique<TLanguages>(setting, locale, fonts, list);
        languages->BuildLanguageMenu();
        languages->ChooseLanguageTable();
        return *languages;
    }

    // -1 means that no language was picked, so the desktop decides. This member and the two fakes
    // are declared before `languages` and are therefore destroyed after it.
    int32_t setting = -1;
    TFakeLocale locale;
    TFakeFonts fonts;
    std::unique_ptr<TLanguages> languages;
};

// The two ends of the range behave differently: a negative index gives the marker text, even
// without a current table, while an index past the last row gives an empty string.
TEST_F(LanguagesTest, GetTextEdgeRows) {
    TLanguages unchosen(setting, locale, fonts);
    EXPECT_EQ(unchosen.GetText(-1), QStringLiteral("<\?\?\?>"));
    EXPECT_EQ(unchosen.GetText(1), QString()) << "no current table yet";

    TLanguages& l = Make();
    // Row 220 lies in the run of empty rows, so it is a valid index with no text. Row 272 shows
    // that "%1" is returned as it stands and is left for the caller to fill.
    const std::pair<int, QString> cases[] = {
        {-1, QStringLiteral("<\?\?\?>")},
        {INT_MIN, QStringLiteral("<\?\?\?>")},
        {0, QStringLiteral("英文")},
        {1, QStringLiteral("ENGLISH")},
        {174, QStringLiteral("AT LEAST ONE BUTTON MUST BE \"CLICK\".")},
        {220, QString()},
        {271, QStringLiteral("Setup failed to start!")},
        {272, QStringLiteral("no permission for %1: plug the device in again, or install the "
                             "package's udev rule")},
        {282, QStringLiteral("Your changes are kept; please try again.")},
        {STRING_ROW_COUNT, QString()},
        {INT_MAX, QString()},
    };
    for (const auto& [index, text] : cases) {
        EXPECT_EQ(l.GetText(index), text) << index;
    }
}

TEST_F(LanguagesTest, TheMenuEnablesExactlyTheListedTables) {
    // Built by hand instead of through `Make`, because the returned menu items are what is being
    // checked.
    TLanguages l(setting, locale, fonts, WITH_CHINESE);
    const std::vector<TLanguageMenuItem> items = l.BuildLanguageMenu();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].tag, 0);
    EXPECT_EQ(items[0].caption, QStringLiteral("ENGLISH"));
    // The tag comes from the list entry and not from the position: the second item has index 1 but
    // tag 3.
    EXPECT_EQ(items[1].tag, 3);
    EXPECT_EQ(items[1].caption, QStringLiteral("中文(繁體)"));
    EXPECT_TRUE(l.Table(TTableId::Eng).enabled);
    EXPECT_TRUE(l.Table(TTableId::ChT).enabled);
    EXPECT_EQ(l.Table(TTableId::ChT).languageTag, 3);
    EXPECT_FALSE(l.Table(TTableId::ChS).enabled);
    EXPECT_FALSE(l.Table(TTableId::French).enabled);
}

// A setting that matches the tag of an offered table wins over the desktop. Otherwise the
// desktop's table is used if it is offered, and English if not. In the last case tag 1 matches
// nothing in `WITH_CHINESE` and the desktop's French table is not offered either, so the result is
// English.
TEST_F(LanguagesTest, TableChoice) {
    struct TCase {
        const char* what;
        std::span<const TLanguageEntry> list;
        int systemId;
        int32_t setting;
        // The desktop's table is reported whether or not it is offered, hence `ChT` for Taiwan
        // even with `ENGLISH_ONLY`.
        TTableId system;
        TTableId current;
    };
    const std::span<const TLanguageEntry> all = LANGUAGE_LIST;
    const TCase cases[] = {
        {"Taiwan, not offered", ENGLISH_ONLY, LANGUAGE_ID_CHINESE_TAIWAN, -1, TTableId::ChT,
         TTableId::Eng},
        {"Taiwan", all, LANGUAGE_ID_CHINESE_TAIWAN, -1, TTableId::ChT, TTableId::ChT},
        {"Hong Kong", all, LANGUAGE_ID_CHINESE_HONG_KONG, -1, TTableId::ChT, TTableId::ChT},
        {"PRC", all, LANGUAGE_ID_CHINESE_PRC, -1, TTableId::ChS, TTableId::ChS},
        {"France", all, LANGUAGE_ID_FRENCH_FRANCE, -1, TTableId::French, TTableId::French},
        {"Japanese", all, 1041, -1, TTableId::Eng, TTableId::Eng},
        {"France, English set", all, LANGUAGE_ID_FRENCH_FRANCE, 0, TTableId::French, TTableId::Eng},
        {"English desktop, French set", all, LANGUAGE_ID_ENGLISH_US, 1, TTableId::Eng,
         TTableId::French},
        {"Taiwan, Simplified set", all, LANGUAGE_ID_CHINESE_TAIWAN, 2, TTableId::ChT,
         TTableId::ChS},
        {"France, an unknown tag follows the desktop", all, LANGUAGE_ID_FRENCH_FRANCE, 9,
         TTableId::French, TTableId::French},
        {"Taiwan offered, French not: French's tag", WITH_CHINESE, LANGUAGE_ID_FRENCH_FRANCE, 1,
         TTableId::French, TTableId::Eng},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both inputs have to be in place before `Make`, which chooses the table.
        locale.id = c.systemId;
        setting = c.setting;
        TLanguages& l = Make(c.list);
        ASSERT_NE(l.CurrentTable(), nullptr);
        ASSERT_NE(l.SystemTable(), nullptr);
        EXPECT_EQ(l.SystemTable()->id, c.system);
        EXPECT_EQ(l.CurrentTable()->id, c.current);
    }
}

TEST_F(LanguagesTest, LanguageCode) {
    TLanguages unchosen(setting, locale, fonts);
    // Without a current table the code falls back to English.
    EXPECT_EQ(unchosen.GetLanguageCode(false), QStringLiteral("EN"));

    locale.id = LANGUAGE_ID_CHINESE_TAIWAN;
    TLanguages& chinese = Make(WITH_CHINESE);
    EXPECT_EQ(chinese.GetLanguageCode(false), QStringLiteral("ZH-TW"));
    // The same object answers "EN" when the flag is set, although its current table is Traditional
    // Chinese.
    EXPECT_EQ(chinese.GetLanguageCode(true), QStringLiteral("EN"));

    constexpr TLanguageEntry outOfRange[] = {{7, TTableId::ChT}};
    // Tag 7 has no language code of its own, so the answer is "EN" even on a Taiwan desktop. This
    // `Make` also destroys the object behind `chinese`.
    EXPECT_EQ(Make(outOfRange).GetLanguageCode(false), QStringLiteral("EN"));
}

// Away from a terminal the language id is ignored and English is used. On a terminal the id picks
// the table, and an id without one, such as 1041, ends at English as well.
TEST(FailureMessageTableTest, TheDesktopsTableOnlyOnATerminal) {
    const std::tuple<bool, int, TTableId> cases[] = {
        {false, LANGUAGE_ID_FRENCH_FRANCE, TTableId::Eng},
        {false, LANGUAGE_ID_CHINESE_TAIWAN, TTableId::Eng},
        {true, LANGUAGE_ID_FRENCH_FRANCE, TTableId::French},
        {true, LANGUAGE_ID_CHINESE_PRC, TTableId::ChS},
        {true, LANGUAGE_ID_CHINESE_HONG_KONG, TTableId::ChT},
        {true, LANGUAGE_ID_ENGLISH_US, TTableId::Eng},
        {true, 1041, TTableId::Eng},
    };
    for (const auto& [terminal, id, table] : cases) {
        EXPECT_EQ(FailureMessageTable(terminal, id), table) << terminal << " " << id;
    }
}

// --- Changing the language ----------------------------------------------------------------------

class SetLanguageTest : public LanguagesTest {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(folder.isValid());
        Make();
        // The hooks are set after `Make`, so `calls` records only what `SetLanguage` triggers.
        // They belong to the current object: a second `Make` in a test would drop them.
        languages->applyInterfaceFont = [this] {
            calls.push_back("font");
        };
        languages->applyTexts = [this] {
            calls.push_back("texts");
        };
        languages->showMainPage = [this] {
            calls.push_back("page");
        };
    }

    QString ConfigPath() const { return folder.filePath(QStringLiteral("main_config.ini")); }

    // Each test gets its own folder, removed with the fixture. The configuration file is not in it
    // until a test writes one.
    QTemporaryDir folder;
    std::vector<std::string> calls;
};

TEST_F(SetLanguageTest, ChoosingTheOnlyLanguageWritesTheSettingOnce) {
    WriteAll(ConfigPath(), "[Setting]\r\nWWW=https://x/\r\nLanguage=-1\r\n");

    // The table in use is already English through the desktop, but the setting goes from -1 to 0,
    // and that counts as a change.
    EXPECT_TRUE(languages->SetLanguage(0, ConfigPath()));
    EXPECT_EQ(setting, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"font", "texts", "page"}));
    // Compared byte for byte: only the value of `Language` differs, while the other key and the
    // CRLF line endings stay as they were.
    EXPECT_EQ(ReadAll(ConfigPath()), "[Setting]\r\nWWW=https://x/\r\nLanguage=0\r\n");

    // The second time nothing happens: no hooks, and the file is not written again.
    WriteAll(ConfigPath(), "[Setting]\nLanguage=5\n");
    calls.clear();
    // The request is compared with the setting in memory, now 0, and not with the file. The 5
    // placed in the file is there to expose a write, which would have replaced it.
    EXPECT_FALSE(languages->SetLanguage(0, ConfigPath()));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ReadAll(ConfigPath()), "[Setting]\nLanguage=5\n");
}

TEST_F(SetLanguageTest, AMissingConfigurationIsNotCreated) {
    // The change succeeds for the running program even though there is no file to save it in: the
    // setting is updated and all three hooks run.
    EXPECT_TRUE(languages->SetLanguage(0, ConfigPath()));
    EXPECT_EQ(setting, 0);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(QFile::exists(ConfigPath()));
}

// --- Interface font ---------------------------------------------------------------------------

TEST_F(LanguagesTest, InterfaceFontFallsBackAlongTheChain) {
    // The current table's two fonts come first. With an English table on a Taiwan desktop the
    // system table's two fonts follow, so without Arial the Chinese name from row 2 wins over the
    // English one from row 3. A Chinese table can use the Noto font for its own script, SC for
    // Simplified, and passes over Arial even when that is installed. `FALLBACK_INTERFACE_FONT` is
    // returned when nothing matches, without being in the installed set.
    struct TCase {
        const char* what;
        std::span<const TLanguageEntry> list;
        int systemId;
        QSet<QString> installed;
        QString font;
    };
    const QString jhengHei = QStringLiteral("Microsoft JhengHei");
    const QString jhengHeiChinese = QStringLiteral("微軟正黑體");
    const TCase cases[] = {
        {"nothing installed", ENGLISH_ONLY, LANGUAGE_ID_ENGLISH_US, {}, FALLBACK_INTERFACE_FONT},
        {"Chinese system, nothing installed",
         ENGLISH_ONLY,
         LANGUAGE_ID_CHINESE_TAIWAN,
         {},
         FALLBACK_INTERFACE_FONT},
        {"the table's font",
         ENGLISH_ONLY,
         LANGUAGE_ID_CHINESE_TAIWAN,
         {QStringLiteral("Arial"), jhengHei, jhengHeiChinese},
         QStringLiteral("Arial")},
        {"the system table's first font",
         ENGLISH_ONLY,
         LANGUAGE_ID_CHINESE_TAIWAN,
         {jhengHei, jhengHeiChinese},
         jhengHeiChinese},
        {"the system table's second font",
         ENGLISH_ONLY,
         LANGUAGE_ID_CHINESE_TAIWAN,
         {jhengHei},
         jhengHei},
        {"names compare case-sensitively",
         ENGLISH_ONLY,
         LANGUAGE_ID_ENGLISH_US,
         {QStringLiteral("arial")},
         FALLBACK_INTERFACE_FONT},
        {"a Chinese table on the package's fonts",
         LANGUAGE_LIST,
         LANGUAGE_ID_CHINESE_PRC,
         {QStringLiteral("Arial"), QStringLiteral("Noto Sans CJK TC"),
          QStringLiteral("Noto Sans CJK SC")},
         QStringLiteral("Noto Sans CJK SC")},
        {"the table's own fonts come before the package's",
         LANGUAGE_LIST,
         LANGUAGE_ID_CHINESE_TAIWAN,
         {jhengHei, QStringLiteral("Noto Sans CJK TC")},
         jhengHei},
        {"a Chinese table never falls back to Arial",
         WITH_CHINESE,
         LANGUAGE_ID_CHINESE_TAIWAN,
         {QStringLiteral("Arial")},
         FALLBACK_INTERFACE_FONT},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        locale.id = c.systemId;
        // Replaces the whole set, so no font carries over from the case before.
        fonts.installed = c.installed;
        TLanguages& l = Make(c.list);
        EXPECT_EQ(l.ChooseInterfaceFont(), c.font);
    }
}

// A font gets a special charset only if the desktop's table names it. On a Taiwan desktop the
// Chinese name from row 2 gives Big5 but Arial gives the default. Verdana on a French desktop also
// gives the default, although the French table has a charset of its own, because that table names
// only Arial.
TEST_F(LanguagesTest, FontCharset) {
    TLanguages unchosen(setting, locale, fonts);
    EXPECT_EQ(unchosen.GetFontCharset(QStringLiteral("Arial")), CHARSET_DEFAULT);

    struct TCase {
        int systemId;
        QString font;
        int charset;
    };
    const TCase cases[] = {
        {LANGUAGE_ID_ENGLISH_US, QStringLiteral("Arial"), CHARSET_DEFAULT},
        {LANGUAGE_ID_ENGLISH_US, QStringLiteral("Microsoft JhengHei"), CHARSET_DEFAULT},
        {LANGUAGE_ID_CHINESE_TAIWAN, QStringLiteral("Arial"), CHARSET_DEFAULT},
        {LANGUAGE_ID_CHINESE_TAIWAN, FALLBACK_INTERFACE_FONT, CHARSET_DEFAULT},
        {LANGUAGE_ID_CHINESE_TAIWAN, QStringLiteral("微軟正黑體"), CHARSET_CHINESE_BIG5},
        {LANGUAGE_ID_CHINESE_PRC, QStringLiteral("Microsoft YaHei"), CHARSET_GB2312},
        {LANGUAGE_ID_FRENCH_FRANCE, QStringLiteral("Verdana"), CHARSET_DEFAULT},
    };
    for (const TCase& c : cases) {
        locale.id = c.systemId;
        // `ENGLISH_ONLY` keeps the current table English in every case, so a Chinese charset can
        // only come from the system table.
        EXPECT_EQ(Make(ENGLISH_ONLY).GetFontCharset(c.font), c.charset)
            << c.systemId << " " << c.font.toStdString();
    }
}

// The font system of this machine: "Arial" is an alias that fontconfig resolves to its metric
// twin, and that counts as installed.
TEST(InstalledFontsTest, ArialResolvesToItsMetricTwin) {
    // The cast gives null both when there is no application object and when it is a plain
    // `QCoreApplication`, so either one skips the test.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        GTEST_SKIP() << "the font system needs a GUI application object";
    }
    const TQtInstalledFonts fonts;
    // The expectation for Arial below rests on this font being present, so a machine without it
    // skips the test instead of failing.
    if (!fonts.IsInstalled(QStringLiteral("Liberation Sans"))) {
        GTEST_SKIP() << "Liberation Sans is not installed";
    }
    EXPECT_TRUE(fonts.IsInstalled(QStringLiteral("Arial")));
    EXPECT_FALSE(fonts.IsInstalled(QStringLiteral("arial"))) << "names compare case-sensitively";
    EXPECT_FALSE(fonts.IsInstalled(QStringLiteral("Kavix No Such Font")));
    // An empty family name must not resolve to some default font and pass as installed.
    EXPECT_FALSE(fonts.IsInstalled(QString()));
}

} // namespace
} // namespace kavix::test
