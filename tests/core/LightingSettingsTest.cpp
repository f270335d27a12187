/*
 * Checks that the lighting settings survive the trip to and from a small file: 48 setting bytes
 * followed by a two-byte checksum. The expected bytes come from a table worked out by hand, so
 * loading and saving are judged against the layout itself and not only against each other. The
 * fixture gives each test its own temporary folder, in which the config folder does not exist at
 * first. Damaged files are derived from the factory one by small functions, and one parameterised
 * test runs them all through the same load.
 */
#include "device/LightingSettings.h"

#include "support/CaseNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix {
namespace {

// The factory setting as it lies on disk, worked out by hand: the 48 bytes sum to 0x0DCC, and
// 0x5678 + 0x0DCC = 0x6444 is stored low byte first.
const unsigned char kFactoryFile[kLightingFileSize] = {
    0x01, 0x00, 0x03, 0x01,                         // breathing, single colour, bright 3, speed 1
    0x00, 0x00, 0x00, 0x00,                         // no device kinds
    0x00, 0xFF, 0xAA, 0x00,                         // colour (0, 255, 170)
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00, // swatches 1-2
    0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, // swatches 3-4
    0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, // swatches 5-6
    0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xAA, 0x00, // swatches 7-8
    0x00, 0x00, 0x00, 0x00,                         // reserved ninth slot
    0x44, 0x64,                                     // checksum
};

QByteArray FactoryFile() {
    return QByteArray(reinterpret_cast<const char*>(kFactoryFile), sizeof(kFactoryFile));
}

class LightingSettingsTest : public ::testing::Test {
protected:
    QString ConfigDir() const { return root.filePath("config"); }
    QString FilePath() const { return ConfigDir() + "/lightSyncData.bin"; }
    QString CorruptPath() const { return FilePath() + ".corrupt"; }

    // Makes the config folder first, since QFile creates a file but not its parent. The file is
    // closed, and so flushed, when it goes out of scope. A failed ASSERT here only leaves this
    // helper, not the calling test.
    void Store(const QString& path, const QByteArray& data) const {
        QDir().mkpath(ConfigDir());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // A file that cannot be opened reads as "<missing>", so an absent file is not mistaken for an
    // empty one. The Empty case depends on that difference.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir root;
};

TEST_F(LightingSettingsTest, FirstStartWritesFactoryFileIntoNewFolder) {
    TLightingSetting saved;
    // False says that no valid file was read, yet the setting is still filled in, as the
    // comparison with the factory setting below shows.
    EXPECT_FALSE(LoadLightingSettings(ConfigDir(), saved));
    EXPECT_EQ(Read(FilePath()), FactoryFile());
    EXPECT_EQ(saved, FactoryLightingSetting());
    EXPECT_FALSE(QFile::exists(CorruptPath()));
}

struct TBadFileCase {
    const char* name;
    // A function rather than ready bytes, so each damaged file is built inside the test that uses
    // it.
    QByteArray (*make)();
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const TBadFileCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray WithChecksumOffByOne() {
    QByteArray data = FactoryFile();
    // 0x44 becomes 0x45, so the file claims 0x6445 while its bytes still give 0x6444.
    data[48] = static_cast<char>(data[48] + 1);
    return data;
}
QByteArray WithHighChecksumByteWrong() {
    QByteArray data = FactoryFile();
    // 0x64 becomes 0x63 and the low byte still matches, so comparing the low byte alone would
    // accept this file.
    data[49] = static_cast<char>(data[49] - 1);
    return data;
}
QByteArray WithSettingByteChanged() {
    QByteArray data = FactoryFile();
    // Going from 3 to 2 lowers the true checksum to 0x6443, while the file keeps 0x6444. The value
    // 2 is itself in range, so only the checksum gives the change away.
    data[2] = 2; // brightness changed, checksum not updated
    return data;
}
// A field past what the controls and the devices take, with the checksum made to match.
template <int offset, char value> QByteArray WithFieldOutOfRange() {
    QByteArray data = FactoryFile().left(TLightingSetting::kSize);
    data[offset] = value;
    // With a matching checksum, only a range check can refuse the file. For offset 0 and value 3
    // the first byte rises by 2, so the checksum goes from 0x6444 to 0x6446.
    const uint16_t checksum = LightingChecksum(data);
    data.append(static_cast<char>(checksum & 0xFF));
    data.append(static_cast<char>(checksum >> 8));
    return data;
}
QByteArray OneByteShort() {
    return FactoryFile().left(kLightingFileSize - 1);
}
QByteArray OneByteLong() {
    return FactoryFile() + '\0';
}
QByteArray Empty() {
    return QByteArray();
}

class LightingBadFileTest : public LightingSettingsTest,
                            public ::testing::WithParamInterface<TBadFileCase> {};

TEST_P(LightingBadFileTest, IsKeptAsCorruptAndReplacedByFactorySetting) {
    const QByteArray bad = GetParam().make();
    Store(FilePath(), bad);
    // The older file already holds the .corrupt name, so the load must replace it. QFile::rename
    // does not overwrite an existing target, which makes this a case of its own.
    Store(CorruptPath(), "an older damaged file");

    TLightingSetting saved;
    EXPECT_FALSE(LoadLightingSettings(ConfigDir(), saved));

    EXPECT_EQ(saved, FactoryLightingSetting());
    EXPECT_EQ(Read(FilePath()), FactoryFile());
    EXPECT_EQ(Read(CorruptPath()), bad);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LightingBadFileTest,
    ::testing::Values(TBadFileCase{"ChecksumOffByOne", WithChecksumOffByOne},
                      TBadFileCase{"HighChecksumByte", WithHighChecksumByteWrong},
                      TBadFileCase{"SettingChanged", WithSettingByteChanged},
                      TBadFileCase{"Short", OneByteShort}, TBadFileCase{"Long", OneByteLong},
                      TBadFileCase{"Empty", Empty},
                      TBadFileCase{"EffectAboveBlink", WithFieldOutOfRange<0, 3>},
                      TBadFileCase{"RgbModeAboveOne", WithFieldOutOfRange<1, 2>},
                      TBadFileCase{"BrightnessAboveThree", WithFieldOutOfRange<2, 4>},
                      TBadFileCase{"SpeedAboveTwo", WithFieldOutOfRange<3, 3>}),
    TCaseName());

TEST_F(LightingSettingsTest, ValidFileIsReadLittleEndianAndLeftAlone) {
    QByteArray data(TLightingSetting::kSize, '\0');
    data[0] = 2;                                     // blink
    data[1] = 1;                                     // colour cycling
    data[2] = 0;                                     // brightness off
    data[3] = 2;                                     // speed
    data[4] = 0x03;                                  // keyboard and mouse
    data[8] = 0x11, data[9] = 0x22, data[10] = 0x33; // colour
    data[12 + 4 * 7] = static_cast<char>(0xFE);      // red of swatch 8
    data[12 + 4 * 8 + 3] = static_cast<char>(0x80);  // top byte of the reserved slot
    unsigned sum = 0x5678;
    // Summed by hand rather than with LightingChecksum, so a mistake there cannot cancel out. The
    // cast matters where char is signed: 0xFE would otherwise add -2 instead of 254.
    for (const char byte : data) {
        sum += static_cast<unsigned char>(byte);
    }
    // The bytes add up to 0x01EC, which gives 0x5864, stored as 0x64 and then 0x58.
    data.append(static_cast<char>(sum & 0xFF));
    data.append(static_cast<char>((sum >> 8) & 0xFF));
    Store(FilePath(), data);

    TLightingSetting saved;
    EXPECT_TRUE(LoadLightingSettings(ConfigDir(), saved));

    EXPECT_EQ(saved.effect, kLightEffectBlink);
    EXPECT_EQ(saved.rgbMode, 1);
    EXPECT_EQ(saved.brightness, 0);
    EXPECT_EQ(saved.speed, 2);
    EXPECT_EQ(saved.deviceMask, 3u);
    EXPECT_EQ(saved.colour, 0x332211u);
    EXPECT_EQ(saved.swatches[7], 0xFEu);
    EXPECT_EQ(saved.swatches[8], 0x80000000u);
    // Writing the setting out again must give the same 48 bytes, including the reserved slot's top
    // byte at offset 47.
    EXPECT_EQ(saved.ToBytes(), data.left(TLightingSetting::kSize));
    EXPECT_EQ(Read(FilePath()), data);
    EXPECT_FALSE(QFile::exists(CorruptPath()));
}

TEST_F(LightingSettingsTest, SavedSettingLoadsBack) {
    TLightingSetting setting = FactoryLightingSetting();
    // These values differ from the factory setting, so a load that fell back to it would not pass
    // the comparison.
    setting.deviceMask = 0xFF;
    setting.colour = 0x00123456;
    setting.swatches[2] = 0x00ABCDEF;
    ASSERT_TRUE(SaveLightingSettings(ConfigDir(), setting));

    TLightingSetting loaded;
    EXPECT_TRUE(LoadLightingSettings(ConfigDir(), loaded));
    EXPECT_EQ(loaded, setting);
}

TEST_F(LightingSettingsTest, UnwritableFolderIsSkippedSilently) {
    // A plain file where the folder should be: neither the folder nor the file can be made.
    QFile blocker(root.filePath("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    // Closing flushes the text to disk before the save and the load run into the file, so the last
    // check compares its full content.
    blocker.close();
    TLightingSetting saved;
    EXPECT_FALSE(SaveLightingSettings(ConfigDir(), FactoryLightingSetting()));
    EXPECT_FALSE(LoadLightingSettings(ConfigDir(), saved));
    EXPECT_EQ(saved, FactoryLightingSetting());
    EXPECT_EQ(Read(root.filePath("config")), "not a folder");
}

} // namespace
} // namespace kavix
