/*
 * Checks how numbers and text go into and come out of an ini file kept in a temporary folder. Each
 * parameterised case stores a text or leaves the key out, calls IniReadInt, and then opens the
 * file through a second TIniFile, so that the text on disk is compared and not what the first
 * object holds. Together the cases fix two rules: a missing or empty value is replaced in the file
 * by the formatted default, while a text that does not parse gives the default and stays as it
 * was. The remaining tests cover the formatting done by IniWriteInt and the defaults of
 * ReadIniText.
 */
#include "support/CaseNames.h"
#include "util/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix {
namespace {

struct TReadIntCase {
    const char* name;
    const char* stored; // null: key absent
    bool hex;
    int def;
    int expected;
    const char* storedAfter; // null: key still absent
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// messages instead of the struct's raw bytes.
void PrintTo(const TReadIntCase& c, std::ostream* os) {
    *os << c.name;
}

class IniReadIntTest : public ::testing::TestWithParam<TReadIntCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(IniReadIntTest, ReadsAndWritesBackDefaults) {
    const TReadIntCase& c = GetParam();
    TIniFile ini(dir.filePath("model.ini"));
    // A neighbour in the same section, read again at the end: writing back a default must leave it
    // alone.
    ASSERT_TRUE(ini.WriteString("Setting", "Other", "kept"));
    // An empty string is not null, so that case does write the key, with nothing after it.
    if (c.stored) {
        ASSERT_TRUE(ini.WriteString("Setting", "Value", c.stored));
    }

    EXPECT_EQ(IniReadInt(ini, "Setting", "Value", c.def, c.hex), c.expected);

    TIniFile reread(dir.filePath("model.ini"));
    if (c.storedAfter) {
        EXPECT_EQ(reread.ReadString("Setting", "Value", "<absent>"), c.storedAfter);
    } else {
        EXPECT_FALSE(reread.ValueExists("Setting", "Value"));
    }
    EXPECT_EQ(reread.ReadString("Setting", "Other", ""), "kept");
}

// Both number bases are tried at the 32-bit limit: FFFFFFFF fills all 32 bits and reads as -1,
// while hex 100000000 and decimal 4294967296 are both 2^32, one too many, and give the default 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadIntTest,
    ::testing::Values(TReadIntCase{"MissingHexWritesAllOnes", nullptr, true, -1, -1, "FFFFFFFF"},
                      TReadIntCase{"MissingHexPadsToFourDigits", nullptr, true, 0x12, 0x12, "0012"},
                      TReadIntCase{"MissingDecimal", nullptr, false, 0, 0, "0"},
                      TReadIntCase{"EmptyValueCountsAsMissing", "", false, 3, 3, "3"},
                      TReadIntCase{"HexAllOnesIsMinusOne", "FFFFFFFF", true, 0, -1, "FFFFFFFF"},
                      TReadIntCase{"HexLowerCase", "1a2b", true, 0, 0x1A2B, "1a2b"},
                      TReadIntCase{"HexWithPrefix", "0x3938", true, 0, 0x3938, "0x3938"},
                      TReadIntCase{"HexTooLong", "100000000", true, 7, 7, "100000000"},
                      TReadIntCase{"HexGarbageKeepsText", "XYZ", true, 7, 7, "XYZ"},
                      TReadIntCase{"HexSignRejected", "-1", true, 7, 7, "-1"},
                      TReadIntCase{"Decimal", "4", false, 0, 4, "4"},
                      TReadIntCase{"DecimalNegative", "-3", false, 0, -3, "-3"},
                      TReadIntCase{"DecimalWithHexPrefix", "0x10", false, 0, 16, "0x10"},
                      TReadIntCase{"DecimalGarbageKeepsText", "12x", false, 7, 7, "12x"},
                      TReadIntCase{"DecimalOutOfRange", "4294967296", false, 7, 7, "4294967296"}),
    TCaseName());

TEST(IniWriteInt, FormatsHexUpperCaseWithAtLeastFourDigits) {
    struct {
        int value;
        bool hex;
        const char* text;
    } const cases[] = {{-1, true, "FFFFFFFF"},   {0x3938, true, "3938"}, {0xabc, true, "0ABC"},
                       {0x12345, true, "12345"}, {5, false, "5"},        {-1, false, "-1"}};
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("x.ini"));
    for (const auto& c : cases) {
        IniWriteInt(ini, "S", "k", c.value, c.hex);
        // Short hex is padded and long hex is not cut: 0xabc becomes 0ABC, 0x12345 keeps its five
        // digits.
        EXPECT_EQ(ini.ReadString("S", "k", ""), c.text) << c.value << (c.hex ? " hex" : "");
    }
}

TEST(ReadIniText, WritesOnlyNonEmptyDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("main.ini");
    TIniFile ini(path);
    // Starts with old text to show that the call replaces it even when the default is empty.
    QString out = "stale";

    EXPECT_FALSE(ReadIniText(ini, "Main", "Skin", out, QString()));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(QFile::exists(path));

    EXPECT_FALSE(ReadIniText(ini, "Main", "Skin", out, "Default Skin"));
    EXPECT_EQ(out, "Default Skin");
    EXPECT_EQ(TIniFile(path).ReadString("Main", "Skin", ""), "Default Skin");

    ASSERT_TRUE(ini.WriteString("Main", "Skin", "Dark"));
    // The result tells whether the file held a value: false above although the default was handed
    // out, true now.
    EXPECT_TRUE(ReadIniText(ini, "Main", "Skin", out, "Default Skin"));
    EXPECT_EQ(out, "Dark");
    EXPECT_EQ(TIniFile(path).ReadString("Main", "Skin", ""), "Dark");
}

} // namespace
} // namespace kavix
