/*
 * Checks how firmware text becomes an image in memory, and what has to agree before that image is
 * taken. Text built from single HEX records goes through ReadFirmwareText, and the image it gives
 * feeds the checks of the sum and of the file name that quotes the sum. The file test puts the
 * same text on disk under several extensions, and the header test seals a generated image and then
 * alters one thing. The read, name and header checks run from tables, so a new case is a new row.
 */
#include "update/FirmwareImage.h"

#include "support/CaseNames.h"
#include "support/HexWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// Has the form of a scanf pattern: %*[^_] skips at least one character up to the next underscore,
// %*[^(] at least one up to the bracket, and the three hex fields are the version's high byte, its
// low byte and the image sum. An empty run does not match, which one of the refused names below
// depends on.
const QString kMousePattern = QStringLiteral("PV21HK5_%*[^_]_%*[^(](Firmware V%02x.%02x)_%04x.hex");
const QByteArray kKeyboardName = QByteArrayLiteral("Quelt ( 0x3938, 0x1149)");

// HexLine returns the record without a line feed, so cases that need another line ending, or none,
// call it directly.
QByteArray Line(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
    return HexLine(type, address, data) + '\n';
}

// 193 zero bytes and one 0x68 on a 0xFF image sum to 0x3F2A.
QByteArray SumTo3F2A() {
    // In 16 bits, 65536 bytes of 0xFF sum to 0. Each zero byte takes 0xFF away, 193 * 255 = 49215,
    // and the 0x68 takes 0x97 = 151 more, so the sum is 65536 - 49366 = 16170 = 0x3F2A.
    QByteArray text;
    for (int i = 0; i < 193; i += 16) {
        // The last round starts at 192 and writes one byte, so the zeros end at 0xC0C0. The 0x68
        // at 0xC100 lies clear of them, as overlapping records would be refused.
        const int n = std::min(16, 193 - i);
        text += Line(0, static_cast<uint16_t>(0xC000 + i), std::vector<uint8_t>(n, 0x00));
    }
    return text + Line(0, 0xC100, {0x68}) + Line(1, 0, {});
}

struct TReadCase {
    const char* what;
    QByteArray text;
    bool valid;
    uint16_t address = 0; // a byte to look at after a valid read
    uint8_t expected = 0;
};
// GoogleTest finds PrintTo by the argument's type, so it must stay in the same namespace as the
// struct. Without it a failure would print the raw bytes of the object.
void PrintTo(const TReadCase& c, std::ostream* os) {
    *os << c.what;
}

class FirmwareReadTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(FirmwareReadTest, ReadsOrRefuses) {
    const TReadCase& c = GetParam();
    TFirmwareImage image;
    EXPECT_EQ(ReadFirmwareText(c.text, image), c.valid) << c.what;
    if (c.valid) {
        EXPECT_EQ(image.bytes[c.address], c.expected) << c.what;
    }
}

// A record from its bytes as given, with a matching checksum.
QByteArray RawRecord(const std::vector<uint8_t>& bytes) {
    // The checksum is the two's complement of the byte sum, so that all bytes of the record add up
    // to 0 modulo 256. For 03 00 10 00 01 02 the sum is 0x16 and the checksum 0xEA. With the
    // checksum right, the count of 3 against two data bytes is what the reader has to catch.
    uint8_t sum = 0;
    QByteArray line(":");
    for (uint8_t b : bytes) {
        sum = static_cast<uint8_t>(sum + b);
        line += QByteArray::number(b, 16).rightJustified(2, '0');
    }
    return line + QByteArray::number(static_cast<uint8_t>(-sum), 16).rightJustified(2, '0') + '\n';
}

QByteArray WithoutLastChar(QByteArray line) {
    line.chop(2); // the line feed and the checksum's last digit
    return line + '\n';
}

QByteArray WrongChecksum() {
    QByteArray line = HexLine(0, 0x1000, {1, 2, 3});
    // Picks a digit that differs from the one there, whatever it is. Here the bytes 03 10 00 00 01
    // 02 03 sum to 0x19, so the checksum E7 becomes E0.
    line[line.size() - 1] = line[line.size() - 1] == '0' ? '1' : '0';
    return line + '\n' + Line(1, 0, {});
}

// A type 2 record adds its value times 16 to later addresses: 0x0100 moves 0x60 to 0x1060, while
// 0x1000 moves it to 0x10060, past the 64 KiB image. A type 4 record gives the upper 16 bits, so
// 0x0003 puts 0xE000 at 0x3E000. Data that leaves the image is refused, not wrapped round. The
// lower-case case has no end record and is still valid, but a file without a data record is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareReadTest,
    ::testing::Values(
        TReadCase{"data record", Line(0, 0x1234, {0xAB, 0xCD}) + Line(1, 0, {}), true, 0x1235,
                  0xCD},
        TReadCase{"bytes not written stay 0xFF", Line(0, 0x1234, {0x00}) + Line(1, 0, {}), true,
                  0x1233, 0xFF},
        TReadCase{"lower-case digits", Line(0, 0x10, {0xAB}).toLower(), true, 0x10, 0xAB},
        TReadCase{"carriage returns are dropped",
                  HexLine(0, 0x20, {0x5A}) + "\r\n" + HexLine(1, 0, {}) + "\r\n", true, 0x20, 0x5A},
        TReadCase{"a last line without line feed", Line(0, 0x30, {0x11}) + HexLine(1, 0, {}), true,
                  0x30, 0x11},
        TReadCase{"data after the end record is loaded",
                  Line(0, 0x40, {0x01}) + Line(1, 0, {}) + Line(0, 0x41, {0x02}), true, 0x41, 0x02},
        TReadCase{"type 4 of zero keeps the addresses",
                  Line(4, 0, {0x00, 0x00}) + Line(0, 0x50, {0x77}) + Line(1, 0, {}), true, 0x50,
                  0x77},
        TReadCase{"type 2 of zero keeps the addresses",
                  Line(2, 0, {0x00, 0x00}) + Line(0, 0x60, {0x66}) + Line(1, 0, {}), true, 0x60,
                  0x66},
        TReadCase{"type 2 inside 64 KiB moves later data",
                  Line(2, 0, {0x01, 0x00}) + Line(0, 0x60, {0x66}) + Line(1, 0, {}), true, 0x1060,
                  0x66},
        TReadCase{"type 4 puts data beyond 64 KiB",
                  Line(4, 0, {0x00, 0x03}) + Line(0, 0xE000, {0x77}) + Line(1, 0, {}), false},
        TReadCase{"type 2 puts data beyond 64 KiB",
                  Line(2, 0, {0x10, 0x00}) + Line(0, 0x60, {0x66}) + Line(1, 0, {}), false},
        TReadCase{"a second copy under another upper address",
                  Line(0, 0xE000, {0x01, 0x02}) + Line(4, 0, {0x00, 0x01}) +
                      Line(0, 0xE000, {0x03, 0x04}) + Line(1, 0, {}),
                  false},
        TReadCase{"a base record of the wrong size",
                  Line(4, 0, {0x00}) + Line(0, 0x50, {0x77}) + Line(1, 0, {}), false},
        TReadCase{"records that overlap",
                  Line(0, 0x100, {1, 2, 3, 4}) + Line(0, 0x103, {5, 6}) + Line(1, 0, {}), false},
        TReadCase{"the same record twice",
                  Line(0, 0x100, {1, 2}) + Line(0, 0x100, {1, 2}) + Line(1, 0, {}), false},
        TReadCase{"a record reaching the last address",
                  Line(0, 0xFFFE, {0x12, 0x34}) + Line(1, 0, {}), true, 0xFFFF, 0x34},
        TReadCase{"wrong checksum", WrongChecksum(), false},
        TReadCase{"odd number of digits", WithoutLastChar(Line(0, 0x10, {0x01})), false},
        TReadCase{"blank line between records",
                  Line(0, 0x10, {0x01}) + "\n" + Line(0, 0x11, {0x02}), false},
        TReadCase{"line without colon", Line(0, 0x10, {0x01}).mid(1), false},
        TReadCase{"character that is no hex digit", QByteArray(":0G0010000100\n"), false},
        TReadCase{"record shorter than its header", QByteArray(":0000\n"), false},
        TReadCase{"count disagrees with the data", RawRecord({0x03, 0x00, 0x10, 0x00, 0x01, 0x02}),
                  false},
        TReadCase{"record past the last address", Line(0, 0xFFFF, {0x01, 0x02}), false},
        TReadCase{"line longer than 255 characters",
                  ":" + QByteArray(256, '0') + "\n" + Line(0, 0x10, {0x01}), false},
        TReadCase{"no data record at all", Line(1, 0, {}), false},
        TReadCase{"empty file", QByteArray(), false}),
    TCaseName());

TEST(FirmwareReadTest, ImageSumCoversAllBytes) {
    TFirmwareImage image;
    ASSERT_TRUE(ReadFirmwareText(SumTo3F2A(), image));
    EXPECT_EQ(image.sum, 0x3F2A);
}

struct TNameCase {
    const char* name;
    bool valid;
    uint16_t version = 0;
};
void PrintTo(const TNameCase& c, std::ostream* os) {
    *os << c.name;
}

class FirmwareNameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(FirmwareNameTest, ChecksNameAgainstImage) {
    const TNameCase& c = GetParam();
    TFirmwareImage image;
    ASSERT_TRUE(ReadFirmwareText(SumTo3F2A(), image));
    // The folder has an underscore of its own, so the valid names match only if the folder is left
    // out of the comparison.
    const auto version = CheckFirmwareName(
        QStringLiteral("/some/folder_x/") + QString::fromUtf8(c.name), kMousePattern, image);
    EXPECT_EQ(version.has_value(), c.valid) << c.name;
    // The second condition keeps a wrongly refused name from dereferencing an empty optional; the
    // check above has already reported it.
    if (c.valid && version) {
        EXPECT_EQ(*version, c.version) << c.name;
    }
}

// The sum is compared as a number, so 3F2A and 3f2a are the same, while 3F2B is one off and
// refused. V1A.B gives 0x1A and 0x0B, joined to 0x1A0B. In the last name the first skip runs past
// the bracket to the underscore before the sum, and no bracket is left for the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareNameTest,
    ::testing::Values(TNameCase{"PV21HK5_Product_abc(Firmware V01.05)_3F2A.hex", true, 0x0105},
                      TNameCase{"PV21HK5_Product_abc(Firmware V01.05)_3f2a.hex", true, 0x0105},
                      TNameCase{"PV21HK5_P_x(Firmware V1A.B)_3F2A.hex", true, 0x1A0B},
                      TNameCase{"PV21HK5_P_(Firmware V01.05)_3F2A.hex", false},
                      TNameCase{"PV21HK5_Product_abc(Firmware V01.05)_3F2B.hex", false},
                      TNameCase{"PV21HK5_Product_abc(Firmware V01.05).hex", false},
                      TNameCase{"QK408RB_Product_abc(Firmware V01.05)_3F2A.hex", false},
                      TNameCase{"PV21HK5_Product(Firmware V01.05)_3F2A.hex", false}),
    TCaseName());

// The content is valid each time, so the extension alone decides: all lower or all upper case
// passes, mixed case does not.
TEST(FirmwareFileTest, ExtensionDecidesBeforeReading) {
    QTemporaryDir dir;
    const QByteArray text = SumTo3F2A();
    struct TCase {
        const char* ext;
        bool valid;
    };
    for (const TCase& c : {TCase{"hex", true}, TCase{"HEX", true}, TCase{"Hex", false},
                           TCase{"hx", false}, TCase{"txt", false}}) {
        const QString path = dir.filePath(QStringLiteral("fw.") + QLatin1String(c.ext));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing flushes what QFile has buffered; the read below opens the path anew and could
        // otherwise find the file short.
        file.close();
        TFirmwareImage image;
        EXPECT_EQ(ReadFirmwareFile(path, image), c.valid) << c.ext;
    }
    TFirmwareImage image;
    EXPECT_FALSE(ReadFirmwareFile(dir.filePath(QStringLiteral("missing.hex")), image));
}

// The version sealed into the header and the one asked for are kept apart, so that a case can make
// them disagree.
struct THeaderCase {
    const char* what;
    uint16_t writtenVersion;
    uint16_t checkedVersion;
    QByteArray checkedName;
    int damageAt = -1; // a byte changed after sealing
    bool valid;
};
void PrintTo(const THeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class FirmwareHeaderTest : public ::testing::TestWithParam<THeaderCase> {};

TEST_P(FirmwareHeaderTest, ChecksHeader) {
    const THeaderCase& c = GetParam();
    TFirmwareImage image = PatternImage(0x8000, 0xEFFF, 3);
    PutBootloaderHeader(image, kKeyboardName, c.writtenVersion);
    if (c.damageAt >= 0) {
        // Flipping a bit changes the byte whatever the pattern put there; a fixed value might
        // happen to be equal to it.
        image.bytes[static_cast<size_t>(c.damageAt)] ^= 0x01;
    }
    EXPECT_EQ(CheckImageHeader(image, c.checkedName, c.checkedVersion), c.valid) << c.what;
}

// The image is generated for 0x8000 to 0xEFFF. A change at 0xE000 breaks the header's check, one
// at 0xF000, the first address after that range, does not. The other identification differs from
// the right one in its last digit only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareHeaderTest,
    ::testing::Values(
        THeaderCase{"matching header", 0x0105, 0x0105, kKeyboardName, -1, true},
        THeaderCase{"nibbles above 9", 0x1AF0, 0x1AF0, kKeyboardName, -1, true},
        THeaderCase{"version text 01.05, name V01.06", 0x0105, 0x0106, kKeyboardName, -1, false},
        THeaderCase{"other identification", 0x0105, 0x0105, "Quelt ( 0x3938, 0x1148)", -1, false},
        THeaderCase{"byte changed inside the summed area", 0x0105, 0x0105, kKeyboardName, 0xE000,
                    false},
        THeaderCase{"byte changed after the summed area", 0x0105, 0x0105, kKeyboardName, 0xF000,
                    true},
        THeaderCase{"marker changed", 0x0105, 0x0105, kKeyboardName, 0x8005, false}),
    TCaseName());

} // namespace
} // namespace kavix::test
