#include "update/FirmwareCheck.h"

#include "support/CaseNames.h"
#include "update/TransferFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix::test {
namespace {

// A file as the models' files come: the model's image in its region, with extra records in the
// shapes real HEX files have (interrupt vectors at 0x0000, data past the region, a trailer of
// 0xFF bytes), written here and named with the image's sum.
struct TFileCase {
    const char* what;
    bool keyboard;
    uint16_t version;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> extra; // data records added
    bool valid;
};
void PrintTo(const TFileCase& c, std::ostream* os) {
    *os << c.what;
}

class FirmwareCheckTest : public TransferFixture, public ::testing::WithParamInterface<TFileCase> {
protected:
    QString Write(const TFileCase& c) {
        TFirmwareImage image = c.keyboard ? KeyboardImage(c.version) : MouseImage(c.version);
        QByteArray text =
            c.keyboard ? HexText(image, 0x8000, 0xEFFF) : HexText(image, 0xC000, 0xF7FF);
        for (const auto& [address, data] : c.extra) {
            text.prepend(HexLine(0, address, data) + '\n');
            for (size_t i = 0; i < data.size(); ++i) {
                image.bytes[address + i] = data[i];
            }
        }
        image.ComputeSum();
        const QString path = files.filePath(
            FirmwareFileName(c.keyboard ? QStringLiteral("QK408RB") : QStringLiteral("PV21HK5"),
                             c.version, image.sum));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QTemporaryDir files;
};

TEST_P(FirmwareCheckTest, AcceptsOnlyWhatTheMethodCanWriteAndVerify) {
    const TFileCase& c = GetParam();
    TClassDevice& device = c.keyboard ? static_cast<TClassDevice&>(*keyboard) : *mouse;
    TFirmwareImage image;
    const std::optional<uint16_t> version = CheckFirmwareFile(device, Write(c), image);
    EXPECT_EQ(version.has_value(), c.valid) << c.what;
    if (version) {
        EXPECT_EQ(*version, c.version);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareCheckTest,
    ::testing::Values(
        TFileCase{"mouse image in its region", false, 0x0107, {}, true},
        TFileCase{
            "mouse file with vectors at 0x0000", false, 0x0107, {{0x0000, {0x0C, 0x94}}}, false},
        TFileCase{
            "mouse file with data just below its region", false, 0x0107, {{0xBFFF, {0x12}}}, false},
        TFileCase{"mouse file with data past its region", false, 0x0107, {{0xF800, {0x12}}}, false},
        TFileCase{"mouse file with 0xFF bytes past its region",
                  false,
                  0x0107,
                  {{0xFFF0, {0xFF, 0xFF}}},
                  false},
        TFileCase{"mouse version 0.00", false, 0x0000, {}, false},
        TFileCase{"keyboard image in its region", true, 0x0021, {}, true},
        TFileCase{
            "keyboard file with data past its region", true, 0x0021, {{0xF000, {0x01}}}, false},
        TFileCase{
            "keyboard file with data below its region", true, 0x0021, {{0x7FF0, {0x01}}}, false},
        TFileCase{"keyboard version 0.99, its highest", true, 0x0099, {}, true},
        TFileCase{"keyboard version 1.05, past its range", true, 0x0105, {}, false},
        TFileCase{"keyboard version 0.00, below its range", true, 0x0000, {}, false}),
    TCaseName());

// Files that are not regular files are refused at once: a FIFO would block the open, a device
// would never end.
TEST(FirmwareFileKindTest, RefusesFifosDevicesAndOversizedFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.hex"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.hex"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = dir.filePath(QStringLiteral("big.hex"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One data record, then end records past the bound: valid but for its size.
        f.write(HexLine(0, 0x0010, {0x01}) + '\n');
        const QByteArray line = HexEndLine() + '\n';
        for (qint64 n = 0; n <= MAX_FIRMWARE_FILE_SIZE; n += line.size()) {
            f.write(line);
        }
    }
    const QString folder = dir.filePath(QStringLiteral("folder.hex"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {fifo, zero, big, folder}) {
        TFirmwareImage image;
        EXPECT_FALSE(ReadFirmwareFile(path, image)) << path.toStdString();
    }
    // A link to a regular firmware file is read.
    const QString real = dir.filePath(QStringLiteral("real.hex"));
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(HexLine(0, 0x0010, {0x01}) + '\n');
    }
    const QString link = dir.filePath(QStringLiteral("link.hex"));
    ASSERT_TRUE(QFile::link(real, link));
    TFirmwareImage image;
    EXPECT_TRUE(ReadFirmwareFile(link, image));
}

} // namespace
} // namespace kavix::test
