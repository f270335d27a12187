/*
 * Pins the exact results of small helpers for version and menu texts, packed colours, file sizes,
 * folders and program versions. The text and colour tests compare with fixed values, while the
 * later ones use files in temporary folders and Qt's own view of the running program. Those that
 * call applicationFilePath need a QCoreApplication to exist before the tests start.
 */
#include "util/Utility.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix {
namespace {

TEST(FormatVersion, ShowsHighByteWithoutLeadingZeroAndLowByteAsTwoDigits) {
    // The digits stay hexadecimal: 0x1A0B shows as 1A.0B. A high byte of zero still prints one
    // digit, so 0x0099 gives 0.99.
    struct {
        uint16_t version;
        const char* text;
    } const cases[] = {{0x0099, "0.99"},  {0x9999, "99.99"}, {0x0105, "1.05"},
                       {0x1234, "12.34"}, {0x0001, "0.01"},  {0x1A0B, "1A.0B"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatVersion(c.version), c.text) << std::hex << c.version;
    }
}

TEST(DoubleAmpersands, DoublesEachAmpersandAndKeepsDashFromBecomingSeparator) {
    // Qt takes a single ampersand in a menu text as a shortcut mark, so it has to be doubled to
    // show. One dash gets an ampersand appended, two dashes stay as they are.
    struct {
        const char* text;
        const char* expected;
    } const cases[] = {{"Save & Exit", "Save && Exit"},
                       {"&&", "&&&&"},
                       {"-", "-&"},
                       {"--", "--"},
                       {"", ""},
                       {"plain", "plain"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleAmpersands(c.text), c.expected) << c.text;
    }
}

TEST(PackColor, RedIsLowestByteAndUnpackReverses) {
    EXPECT_EQ(PackColor(0x11, 0x22, 0x33), 0x332211u);
    // 170 is 0xAA and lands in the highest of the three bytes, 255 is 0xFF in the middle, and
    // red's 0 is lowest.
    EXPECT_EQ(PackColor(0, 255, 170), 0xAAFF00u);
    uint8_t r = 0, g = 0, b = 0;
    UnpackColor(0xFF332211u, r, g, b); // the top byte carries no colour
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);
}

TEST(GetFileSize, KeepsPositionAndAnswersMinusOneWithoutFile) {
    EXPECT_EQ(GetFileSize(nullptr), -1);
    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("0123456789");
    // Neither the start nor the end, so a size taken by seeking without going back would show.
    ASSERT_TRUE(file.seek(3));
    EXPECT_EQ(GetFileSize(&file), 10);
    EXPECT_EQ(file.pos(), 3);
}

TEST(ProgramFolder, IsTheExecutablesFolderWithSlash) {
    const QString folder = GetProgramFolder();
    EXPECT_TRUE(folder.endsWith('/'));
    // The canonical forms resolve symbolic links and drop the final slash, so both sides compare
    // equal.
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

TEST(GetFileVersionText, OnlyThisProgramHasAFourPartVersion) {
    const QString version = GetFileVersionText();
    EXPECT_EQ(version, KAVIX_VERSION_TEXT);
    EXPECT_EQ(version.split('.').size(), 4);
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), version);

    QTemporaryDir dir;
    QFile other(dir.filePath("other"));
    // Opening for writing creates the file, so this one exists but is empty; the missing one below
    // must give the same empty text.
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_EQ(GetFileVersionText(other.fileName()), "");
    EXPECT_EQ(GetFileVersionText(dir.filePath("missing")), "");
}

TEST(GetTempFolder, IsAnExistingFolderWithSlash) {
    const QString folder = GetTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
} // namespace kavix
