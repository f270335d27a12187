/*
 * Checks reading and editing of INI files through TIniFile, byte for byte. Most tests store a
 * file, act on it through one object and compare the whole file afterwards, so an unwanted change
 * to a comment, blank line or line end is caught. A second, new object often reads the value back,
 * which shows that it reached the file and not just memory. Other tests put something unreadable
 * at the path or make a write fail, and expect default values and an untouched entry.
 */
#include "util/IniFile.h"

#include "support/CaseNames.h"
#include "support/QtPrinters.h"
#include "util/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath("test.ini"); }

    void Store(const QByteArray& data) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // The marker keeps a file that cannot be opened apart from an empty one.
    QByteArray Stored() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ListsKeysInFileOrderAndIgnoresCase) {
    // The traps in this input are a key before any header, which belongs to no section, a repeated
    // key, whose first value counts, a line without an equals sign, which is no key, and a second
    // section of the same name, which is not merged into the first.
    Store("; leading comment\n"
          "orphan=before any section\n"
          "[Setting]\n"
          "VID=3938\n"
          "  pid = 1149  \n"
          "# another comment\n"
          "ActiveProfile=2\n"
          "vid=ignored duplicate\n"
          "no equals sign\n"
          "\n"
          "[Other]\n"
          "Zeta=1\n"
          "Alpha=2\n"
          "[setting]\n"
          "Late=second section of the same name does not count\n");
    TIniFile ini(Path());

    EXPECT_EQ(ini.ReadSections(), QStringList({"Setting", "Other"}));
    // Names come back in the file's own spelling, whatever case the caller used.
    EXPECT_EQ(ini.ReadSection("SETTING"), QStringList({"VID", "pid", "ActiveProfile"}));
    EXPECT_EQ(ini.ReadSection("other"), QStringList({"Zeta", "Alpha"}));
    EXPECT_EQ(ini.ReadString("setting", "Vid", "x"), "3938");
    EXPECT_EQ(ini.ReadString("Setting", "PID", "x"), "1149");
    EXPECT_EQ(ini.ReadString("Setting", "Late", "x"), "x");
    EXPECT_EQ(ini.ReadString("Setting", "orphan", "x"), "x");
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ValueExists("setting", "activeprofile"));
    EXPECT_FALSE(ini.ValueExists("Other", "ActiveProfile"));
}

struct TValueCase {
    const char* line;
    const char* expected;
};
// The quotes make blanks at the ends of a line visible in the test output.
void PrintTo(const TValueCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class IniValueTest : public IniFileTest, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(IniValueTest, ReadsValueLikeWindows) {
    Store(QByteArray("[S]\n") + GetParam().line + "\n");
    // The default differs from every expected value, so "k=" giving "" proves that the key was
    // found and is empty.
    EXPECT_EQ(TIniFile(Path()).ReadString("S", "k", "<default>"),
              QString::fromUtf8(GetParam().expected));
}

// Blanks around the value go first, then one pair of matching quotes; blanks inside the quotes
// stay. An unpaired, mixed or single quote character is kept as text. Only the first equals sign
// separates, so "k=a=b" gives "a=b".
INSTANTIATE_TEST_SUITE_P(
    Values, IniValueTest,
    ::testing::Values(TValueCase{"k=plain", "plain"}, TValueCase{"k = \t spaced \t", "spaced"},
                      TValueCase{"k=\" kept inside \"", " kept inside "},
                      TValueCase{"k='single'", "single"}, TValueCase{"k=\"open", "\"open"},
                      TValueCase{"k=\"mixed'", "\"mixed'"}, TValueCase{"k=\"", "\""},
                      TValueCase{"k=a=b", "a=b"}, TValueCase{"k=", ""},
                      TValueCase{"k=Grüße ✓", "Grüße ✓"}));

TEST_F(IniFileTest, ChangingOneValueKeepsEveryOtherByte) {
    // Carriage returns, tabs around the equals sign, the missing final line end and a second PID
    // in another section must all survive; only "1149" may change.
    Store("; Settings of the mouse\r\n"
          "[Setting]\r\n"
          "VID = 3938\r\n"
          "\r\n"
          "   ; indented comment\r\n"
          "PID\t=\t1149\r\n"
          "[Next]\r\n"
          "PID=5");
    TIniFile ini(Path());

    ASSERT_TRUE(ini.WriteString("setting", "pid", "ABCD"));

    EXPECT_EQ(Stored(), "; Settings of the mouse\r\n"
                        "[Setting]\r\n"
                        "VID = 3938\r\n"
                        "\r\n"
                        "   ; indented comment\r\n"
                        "PID\t=\tABCD\r\n"
                        "[Next]\r\n"
                        "PID=5");
    EXPECT_EQ(TIniFile(Path()).ReadString("Setting", "PID", ""), "ABCD");
}

struct TWriteCase {
    const char* name;
    // Null means that the file does not exist before the write.
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};
void PrintTo(const TWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<TWriteCase> {};

TEST_P(IniWriteTest, WritesOnlyWhatChanges) {
    const TWriteCase& c = GetParam();
    if (c.before) {
        Store(c.before);
    }
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value));
    EXPECT_EQ(Stored(), QByteArray(c.after));
    // The lookup uses the case's own spelling, such as "a" for the header "[A]".
    EXPECT_EQ(TIniFile(Path()).ReadString(c.section, c.key, "<default>"), c.value);
}

// A new key follows the last key of its section, ahead of the blank lines and comments that lead
// to the next header. A new section is set off by one blank line, added only if none is there. New
// lines take the file's line end: "[A]\r\nx=1\r\n" grows by "\r\n[B]\r\nk=v\r\n", while a new file
// uses "\n".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(TWriteCase{"NewFileUsesLf", nullptr, "Setting", "Language", "-1",
                                 "[Setting]\nLanguage=-1\n"},
                      TWriteCase{"KeyGoesAfterLastKeyOfSection",
                                 "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "a", "z", "3",
                                 "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
                      TWriteCase{"KeyInEmptySectionFollowsHeader", "[A]\n\n[B]\n", "A", "k", "v",
                                 "[A]\nk=v\n\n[B]\n"},
                      TWriteCase{"KeyInLastSectionWithoutFinalLineEnd", "[A]\nx=1", "A", "y", "2",
                                 "[A]\nx=1\ny=2\n"},
                      TWriteCase{"NewSectionAfterBlankLine", "[A]\r\nx=1\r\n", "B", "k", "v",
                                 "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
                      TWriteCase{"NewSectionAfterExistingBlankLine", "[A]\nx=1\n\n", "B", "k", "v",
                                 "[A]\nx=1\n\n[B]\nk=v\n"},
                      TWriteCase{"NewSectionAfterLastLineWithoutEnd", "[A]\nx=1", "B", "k", "v",
                                 "[A]\nx=1\n\n[B]\nk=v\n"},
                      TWriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "2",
                                 "\xEF\xBB\xBF[A]\nx=2\n"},
                      TWriteCase{"OnlyFirstOfTwoEqualKeysChanges", "[A]\nx=1\nX=2\n", "A", "x", "9",
                                 "[A]\nx=9\nX=2\n"}),
    TCaseName());

TEST_F(IniFileTest, LineBreaksInValueStayOnOneLine) {
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("A", "k", "one\r\ntwo\n[Injected]"));
    // Each line break character becomes one blank, so "\r\n" leaves two. Written as it was, the
    // last part of the value would start a section of its own.
    EXPECT_EQ(Stored(), "[A]\nk=one  two [Injected]\n");
    EXPECT_EQ(ini.ReadSections(), QStringList({"A"}));
}

TEST_F(IniFileTest, RefusesNamesThatWouldBreakTheFile) {
    TIniFile ini(Path());
    // Each of these names would read back differently: "A]" closes the header early, "k=x" splits
    // at its own equals sign, and ";k" turns the line into a comment.
    EXPECT_FALSE(ini.WriteString("A]", "k", "v"));
    EXPECT_FALSE(ini.WriteString("A", "k=x", "v"));
    EXPECT_FALSE(ini.WriteString("A", "", "v"));
    EXPECT_FALSE(ini.WriteString("A", ";k", "v"));
    // The refusal comes before anything is written, so not even an empty file appears.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(IniFileTest, DeleteAndEraseKeepOtherLines) {
    Store("; top\n[A]\nx=1\n; note\ny=2\n\n[B]\nz=3\n[a]\nw=4\n");
    TIniFile ini(Path());

    ASSERT_TRUE(ini.DeleteKey("a", "X"));
    EXPECT_EQ(Stored(), "; top\n[A]\n; note\ny=2\n\n[B]\nz=3\n[a]\nw=4\n");
    // Deleting a key that is not there counts as success.
    ASSERT_TRUE(ini.DeleteKey("A", "missing"));

    // Erasing takes every section of that name, here both [A] and [a], with the comments and blank
    // lines inside them. If only the first went, the second would come to light and SectionExists
    // would still find it. The comment above the first header belongs to no section and stays.
    ASSERT_TRUE(ini.EraseSection("A"));
    EXPECT_EQ(Stored(), "; top\n[B]\nz=3\n");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadString("B", "z", ""), "3");
}

// A key listed by ReadSection can be read back under that name, whatever bytes its line
// starts with (a stray byte-order mark, a carriage return, bytes that are no UTF-8).
TEST_F(IniFileTest, EveryListedKeyCanBeReadUnderItsListedName) {
    // The literal is split before "A45ID" because a hex escape takes in all hex digits that
    // follow, so "\xBFA45" would be read as one escape. The header also lacks its closing bracket
    // and still has to open the section.
    Store("[Setting\n\xEF\xBB\xBF\r\xA8=\xBB\xBF"
          "A45ID=0\rt\n"
          "\xEF\xBB\xBF Key = 1\n[");
    TIniFile ini(Path());
    const QStringList keys = ini.ReadSection("Setting");
    // Without this check an empty list would skip the loop and the test would pass.
    ASSERT_EQ(keys.size(), 2);
    for (const QString& key : keys) {
        // The names may hold unprintable characters, so the trace shows them as hex.
        SCOPED_TRACE(key.toUtf8().toHex().toStdString());
        EXPECT_TRUE(ini.ValueExists("Setting", key));
        EXPECT_NE(ini.ReadString("Setting", key, "<missing>"), "<missing>");
    }
}

// A section's name is its header's text without blanks at either end, also after a stray
// byte-order mark; a write under the listed name, or with blanks around it, goes into that
// section instead of adding another.
TEST_F(IniFileTest, SectionNamesAreTrimmedTextAlsoAfterAStrayByteOrderMark) {
    Store("[\xEF\xBB\xBF Setting ]\nA=1\n");
    TIniFile ini(Path());
    ASSERT_EQ(ini.ReadSections(), QStringList{"Setting"});
    for (const char* name : {"Setting", " Setting "}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ini.SectionExists(name));
        EXPECT_EQ(ini.ReadString(name, "A", "<missing>"), "1");
    }
    // A lookup that missed the existing header would add a second section here, which the listing
    // below would show.
    ASSERT_TRUE(ini.WriteString(" Setting ", "B", "2"));
    ASSERT_TRUE(ini.WriteString("Setting", "C", "3"));
    EXPECT_EQ(ini.ReadSections(), QStringList{"Setting"});
    EXPECT_EQ(ini.ReadSection("Setting"), (QStringList{"A", "B", "C"}));
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty) {
    TIniFile ini(Path());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ReadString("A", "k", "default"), "default");
    EXPECT_FALSE(ini.ValueExists("A", "k"));
    // Reading alone must not create the file.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(IniFileTest, WriteIntoMissingFolderFailsQuietly) {
    const QString folder = dir.filePath("absent");
    TIniFile ini(folder + "/test.ini");
    EXPECT_FALSE(ini.WriteString("A", "k", "v"));
    EXPECT_EQ(ini.ReadString("A", "k", "default"), "default");
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(IniFileTest, UnreadablePathIsNeverWrittenOver) {
    // A folder takes the file's name, so the path exists but cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("test.ini"));
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("A", "k", "default"), "default");
    EXPECT_FALSE(ini.WriteString("A", "k", "v"));
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

// What stands in the file's place when it cannot be read: each reads as empty at once (a FIFO
// never blocks, a huge file is not read into memory) and is never written over.
enum class TUnreadable { Fifo, ReadError, TooLarge };

class IniUnreadableTest : public IniFileTest, public ::testing::WithParamInterface<TUnreadable> {
protected:
    // The ReadError case leaves its hook set for the whole test, so it is cleared here.
    void TearDown() override { SetFileFaultHook({}); }
};

TEST_P(IniUnreadableTest, ReadsAsEmptyAndIsNeverWrittenOver) {
    const QByteArray name = QFile::encodeName(Path());
    switch (GetParam()) {
    case TUnreadable::Fifo:
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        break;
    case TUnreadable::ReadError:
        Store("[A]\nk=1\n");
        // Set after the file is stored. Its content is valid, so only the failing read can explain
        // the default value.
        SetFileFaultHook(
            [](TFileStep step, const QByteArray&) { return step == TFileStep::Read ? EIO : 0; });
        break;
    case TUnreadable::TooLarge:
        Store("[A]\nk=1\n");
        // Lengthens the file to one byte over the limit without filling the disk. It still begins
        // with a valid k=1, so getting the default shows that no part of an oversized file is
        // used.
        ASSERT_EQ(::truncate(name.constData(), kMaxIniFileBytes + 1), 0); // sparse
        break;
    }
    struct stat before {};
    // Looks at the entry without opening it, which also works for a FIFO.
    ASSERT_EQ(::lstat(name.constData(), &before), 0);

    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("A", "k", "default"), "default");
    EXPECT_NE(ini.ReadStatus(), TReadStatus::Ok);
    EXPECT_FALSE(ini.WriteString("A", "k", "v"));

    struct stat after {};
    ASSERT_EQ(::lstat(name.constData(), &after), 0);
    // A replaced file would normally have another inode. The size alone proves little, since "k=v"
    // is as long as "k=1".
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IniUnreadableTest,
                         ::testing::Values(TUnreadable::Fifo, TUnreadable::ReadError,
                                           TUnreadable::TooLarge));

TEST_F(IniFileTest, FullDiskKeepsFileAndValues) {
    Store("[A]\nk=1\n");
    TIniFile ini(Path());
    // Loads the values before the fault is set, so that the check below concerns an object that
    // already holds them.
    ASSERT_EQ(ini.ReadString("A", "k", ""), "1");
    SetFileFaultHook(
        [](TFileStep step, const QByteArray&) { return step == TFileStep::Write ? ENOSPC : 0; });
    const bool written = ini.WriteString("A", "k", "2");
    const bool writtenInt = IniWriteInt(ini, "A", "n", 7, false);
    // Cleared before the expectations, with both results already saved.
    SetFileFaultHook({});
    EXPECT_FALSE(written);
    EXPECT_FALSE(writtenInt);
    // The failed write must not leave "2" in the object while the file still says "1".
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
    EXPECT_EQ(Stored(), "[A]\nk=1\n");
}

TEST_F(IniFileTest, SeesChangesMadeThroughAnotherObject) {
    Store("[A]\nx=1\n");
    TIniFile first(Path());
    TIniFile second(Path());
    // Makes the second object load the old content first; otherwise it would meet the file only
    // after the change and could not be out of date.
    ASSERT_EQ(second.ReadString("A", "x", ""), "1");

    ASSERT_TRUE(first.WriteString("A", "y", "2"));
    EXPECT_EQ(second.ReadString("A", "y", ""), "2");

    // A write through the second object must not drop what the first one wrote.
    ASSERT_TRUE(second.WriteString("A", "x", "5"));
    EXPECT_EQ(Stored(), "[A]\nx=5\ny=2\n");
}

} // namespace
} // namespace kavix
