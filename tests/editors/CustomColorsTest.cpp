/*
 * Checks the text form of the sixteen custom colours, from encoding and line by line parsing to a
 * save and reload on disk, and the byte layout of the colour choice record. Expected tables start
 * from the defaults and patch only the slots a text changes, so each case also proves that the
 * other slots were left alone.
 */
#include "editors/CustomColors.h"

#include "editors/ColorChoiceRecord.h"
#include "support/FileContents.h"

#include <QTemporaryDir>

namespace kavix::test {
namespace {

// Ends every line with a newline, the last one too, so a comparison with encoded text also covers
// the final line end.
QByteArray Lines(const QList<QByteArray>& lines) {
    QByteArray text;
    for (const QByteArray& line : lines) {
        text += line + '\n';
    }
    return text;
}

TEST(CustomColorsTest, DefaultsAreWrittenAsTheFileHoldsThem) {
    const QByteArray expected =
        Lines({"ColorA=0000FF", "ColorB=007FFF", "ColorC=00FFFF", "ColorD=00FF00", "ColorE=FF0000",
               "ColorF=FFFF00", "ColorG=FF00FF", "ColorH=FFFFFF", "ColorI=000000", "ColorJ=000000",
               "ColorK=000000", "ColorL=000000", "ColorM=000000", "ColorN=000000", "ColorO=000000",
               "ColorP=000000"});
    // The six hex digits run blue, green, red: 007FFF is red 255, green 127, blue 0.
    EXPECT_EQ(EncodeCustomColors(DefaultCustomColors()), expected);
    EXPECT_EQ(DefaultCustomColors()[0] & 0xFF, 0xFFu) << "red is the low byte";
}

TEST(CustomColorsTest, ReadingFallsBackToTheDefaultLineByLine) {
    const TCustomColors defaults = DefaultCustomColors();
    struct TCase {
        const char* name;
        QByteArray text;
        std::vector<std::pair<int, uint32_t>> changed; // slots that differ from the defaults
    };
    // A line counts only if its name fits its position: ColorX in third place loses slot 2 alone
    // and ColorD still fills slot 3, whereas swapped ColorB and ColorA lines are both ignored. The
    // noise case passes its length because the text begins with a zero byte, where a C string
    // would end.
    const TCase cases[] = {
        {"empty file", "", {}},
        {"third line named ColorX",
         Lines({"ColorA=112233", "ColorB=445566", "ColorX=123456", "ColorD=778899"}),
         {{0, 0x112233}, {1, 0x445566}, {3, 0x778899}}},
        {"five lines",
         Lines({"ColorA=1", "ColorB=2", "ColorC=3", "ColorD=4", "ColorE=5"}),
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"Windows line ends and lower case",
         "ColorA=00ff00\r\nColorB=0000ff\r\n",
         {{0, 0x00FF00}, {1, 0x0000FF}}},
        {"a free slot",
         Lines({"ColorA=FFFFFFFF", "ColorB=-1"}),
         {{0, FREE_CUSTOM_COLOR}, {1, FREE_CUSTOM_COLOR}}},
        {"letters out of place", Lines({"ColorB=000001", "ColorA=000002"}), {}},
        {"no value, no name, blank before the name",
         Lines({"ColorA=", "=00FF00", " ColorC=000003", "ColorD"}),
         {}},
        {"text after the digits", Lines({"ColorA=0000FFzz"}), {{0, 0x0000FF}}},
        {"binary noise", QByteArray("\x00\xff=\x01\n", 5), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomColors expected = defaults;
        for (const auto& [slot, value] : c.changed) {
            expected[static_cast<size_t>(slot)] = value;
        }
        EXPECT_EQ(ParseCustomColors(c.text), expected);
    }
}

TEST(CustomColorsTest, SavedFileReadsBackAndAMissingOneGivesTheDefaults) {
    QTemporaryDir dir;
    // The config folder does not exist yet, so the first load meets a missing path and the save
    // has to create it.
    const QString path = dir.path() + "/config/" + CUSTOM_COLORS_FILE_NAME;
    EXPECT_EQ(LoadCustomColors(path), DefaultCustomColors());

    TCustomColors colors = DefaultCustomColors();
    colors[2] = 0x123456;
    // A free slot is written as FFFFFFFF and must come back as free, not as a colour.
    colors[8] = FREE_CUSTOM_COLOR;
    colors[15] = 0xABCDEF;
    ASSERT_TRUE(SaveCustomColors(path, colors)) << "the config folder is made on demand";
    EXPECT_EQ(LoadCustomColors(path), colors);
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    EXPECT_EQ(lines[2], "ColorC=123456");
    EXPECT_EQ(lines[8], "ColorI=FFFFFFFF");
}

TEST(ColorChoiceRecordTest, RequestLayout) {
    const uint8_t option = 7;
    const TColorChoiceRecord with = TColorChoiceRecord::Make(0x00112233, 0, &option);
    // Bytes 1 to 4 hold the colour, low byte first, so 0x00112233 becomes 33 22 11 00. Byte 7 is
    // the option's value and byte 8 the mode.
    const uint8_t head[] = {1, 0x33, 0x22, 0x11, 0x00, 0, 1, 7, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), with.bytes.begin()));
    EXPECT_TRUE(
        std::all_of(with.bytes.begin() + 12, with.bytes.end(), [](uint8_t b) { return b == 0; }));
    // A null pointer means no option, which keeps that apart from an option of value 0. Mode 2
    // shows that byte 8 really follows the argument, as the 0 above could not.
    const TColorChoiceRecord without = TColorChoiceRecord::Make(0x00112233, 2, nullptr);
    EXPECT_FALSE(without.HasOption());
    EXPECT_EQ(without.Mode(), 2);
    EXPECT_EQ(without.bytes[8], 2);
}

} // namespace
} // namespace kavix::test
