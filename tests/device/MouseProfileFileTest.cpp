/*
 * Exercises the life of the mouse's five profile files and its model ini on disk: loading, saving,
 * import, export, packing and deletion. Helpers build a valid custom file, tests damage it or
 * inject a file fault, and the device object then loads or saves it. Two outcomes are kept
 * strictly apart. Content that was read but is invalid moves to a corrupt copy and is replaced,
 * whereas a file that cannot be read is reported and left untouched. Profile indexes count from
 * zero while the names and file names count from one, and index -1 means the whole set.
 */
#include "macro/FunctionCatalogue.h"
#include "support/CaseNames.h"
#include "support/FileFaultScope.h"
#include "support/MouseFixture.h"
#include "util/AtomicFile.h"

#include <QFile>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace kavix::test {
namespace {

// The class's profile files without a mouse plugged in.
class MouseProfileFileTest : public MouseFixture {
protected:
    // A file that cannot be opened gives the same empty result as an empty one, so callers that
    // need the file to exist also compare its size or contents.
    QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates the folder first, since a test may write a profile before the device has saved one.
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void WriteAll(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }
    // Reads up to the first zero unit, so the record's name must be terminated.
    static QString NameOf(const TMouseProfileRecord& record) {
        return QString::fromUtf16(record.name);
    }
    // A valid profile file that differs from the factory one.
    QByteArray CustomProfile(const char16_t* name) {
        auto record = std::make_unique<TMouseProfileRecord>();
        SetFactoryMouseProfile(*record, 0);
        std::u16string text(name);
        // The copy below brings no terminator. Without this clearing, "Mine" written over
        // "PROFILE1" would read as "MineILE1".
        std::memset(record->name, 0, sizeof record->name);
        std::copy(text.begin(), text.end(), record->name);
        const std::u16string game = u"/games/quake";
        // No terminator is copied here either; the zero behind the path has to be there already
        // from the factory record.
        std::copy(game.begin(), game.end(), record->gamePath);
        record->entries[0][0].block = FunctionBlockOf("Copy");
        return EncodeMouseProfile(*record);
    }
};

TEST_F(MouseProfileFileTest, MissingFilesBecomeFactoryProfilesNamedOneToFive) {
    real->LoadProfiles(-1);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        EXPECT_EQ(NameOf(real->Profile(p)), QStringLiteral("PROFILE%1").arg(p + 1));
        const QByteArray data = ReadAll(ProfilePath(p));
        // Loading also writes the factory profile to disk, and a file that was merely missing must
        // not leave a corrupt copy.
        EXPECT_EQ(data.size(), 43358);
        EXPECT_FALSE(QFile::exists(CorruptCopyPath(ProfilePath(p))));
    }
    TMouseProfileRecord record;
    ASSERT_TRUE(DecodeMouseProfile(ReadAll(ProfilePath(0)), record));
    // The first index is the button, the second its layer: 0 for the plain press, 1 for the press
    // with shift held. Button 5 therefore cycles the DPI alone and does nothing with shift.
    EXPECT_EQ(record.entries[5][0].block, FunctionBlockOf("DpiCycle"));
    EXPECT_EQ(record.entries[5][1].block, ButtonOffBlock());
    EXPECT_EQ(record.PointerSpeed(), 10);
    EXPECT_EQ(record.DoubleClickTime(), 550);
    EXPECT_EQ(record.colours[5][1], 0xFF); // magenta level 5: red
    EXPECT_EQ(record.colours[5][3], 0xFF); // blue
}

// One way to spoil an otherwise valid profile file. A case changes the size, the checksum or a
// text's end and leaves the other two right, so a refusal can be traced to a single check.
struct TBadFileCase {
    const char* name;
    int sizeChange;          // bytes added (negative: cut)
    int checksumChange;      // added to the stored checksum
    int unterminatedAt = -1; // a text's terminator filled in, with the checksum to match
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const TBadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseBadProfileTest : public MouseProfileFileTest,
                            public ::testing::WithParamInterface<TBadFileCase> {};

// Spoils the file of index 2, then expects three things: the factory profile in memory, the spoilt
// bytes unchanged in the corrupt copy, and a full-sized replacement in the old place.
TEST_P(MouseBadProfileTest, IsKeptAsCorruptAndReplacedByTheFactoryProfile) {
    QByteArray data = CustomProfile(u"Mine");
    // The checksum takes the last two bytes, 43356 and 43357, low byte first.
    uint16_t sum = ReadLe16(reinterpret_cast<const uint8_t*>(data.constData()) + 43356);
    sum = static_cast<uint16_t>(sum + GetParam().checksumChange);
    if (GetParam().unterminatedAt >= 0) {
        ASSERT_EQ(data[GetParam().unterminatedAt], '\0');
        data[GetParam().unterminatedAt] = 'X';
        // The checksum is a plain sum of bytes, and the byte replaced was zero, so it grows by
        // exactly the value of 'X'. The file stays valid by sum and size, which leaves the missing
        // terminator as the only reason to refuse it.
        sum = static_cast<uint16_t>(sum + 'X');
    }
    data[43356] = static_cast<char>(sum & 0xFF);
    data[43357] = static_cast<char>(sum >> 8);
    if (GetParam().sizeChange > 0) {
        // The extra byte is zero and would not alter a sum of bytes, so only a check of the exact
        // size can catch this case.
        data.append(GetParam().sizeChange, '\0');
    } else {
        // Also reached with a change of 0, where chop(0) removes nothing. With -1 it cuts the high
        // byte of the checksum.
        data.chop(-GetParam().sizeChange);
    }
    WriteAll(ProfilePath(2), data);

    real->LoadProfiles(2);
    EXPECT_EQ(NameOf(real->Profile(2)), QStringLiteral("PROFILE3"));
    EXPECT_EQ(ReadAll(CorruptCopyPath(ProfilePath(2))), data);
    EXPECT_EQ(ReadAll(ProfilePath(2)).size(), 43358);
}

// The three unterminated cases aim at the zero that ends a text: the name at 40, the game path at
// 1082 and the last launch path at 22474. The test asserts that the byte is zero before filling
// it, so a changed record layout fails there rather than testing the wrong byte.
INSTANTIATE_TEST_SUITE_P(Files, MouseBadProfileTest,
                         ::testing::Values(TBadFileCase{"OneByteLong", 1, 0},
                                           TBadFileCase{"OneByteShort", -1, 0},
                                           TBadFileCase{"ChecksumOffByOne", 0, 1},
                                           TBadFileCase{"NameUnterminated", 0, 0, 40},
                                           TBadFileCase{"GamePathUnterminated", 0, 0, 1082},
                                           TBadFileCase{"LastLaunchPathUnterminated", 0, 0, 22474}),
                         TCaseName());

TEST_F(MouseProfileFileTest, ValidFileIsLoadedAndOutOfRangeIndexDoesNothing) {
    WriteAll(ProfilePath(1), CustomProfile(u"Mine"));
    // Valid indexes run from 0 to 4, so 5 is the first one past the end. It must not be taken for
    // "load the whole set", which would have created the file of profile 0.
    real->LoadProfiles(5);
    EXPECT_FALSE(QFile::exists(ProfilePath(0)));
    real->LoadProfiles(-1);
    EXPECT_EQ(NameOf(real->Profile(1)), QStringLiteral("Mine"));
    // The device keeps game paths in an array of its own beside the records, and loading has to
    // fill both.
    EXPECT_EQ(QString::fromUtf16(real->gamePaths[1].data()), QStringLiteral("/games/quake"));
}

TEST_F(MouseProfileFileTest, ImportReplacesNameAndGamePathAtOnce) {
    real->LoadProfiles(-1);
    const QString path = dataDir.filePath(QStringLiteral("exported.PV21HK5"));
    WriteAll(path, CustomProfile(u"Imported"));
    // True as the first argument imports into the given profile; false exports from it.
    EXPECT_TRUE(real->ExchangeProfileFile(true, 2, path));
    EXPECT_EQ(NameOf(real->Profile(2)), QStringLiteral("Imported"));
    // The separate game path array has to follow the import at once, without a reload.
    EXPECT_EQ(QString::fromUtf16(real->gamePaths[2].data()), QStringLiteral("/games/quake"));
    EXPECT_EQ(real->Profile(2).entries[0][0].block, FunctionBlockOf("Copy"));
    // Import does not save by itself.
    TMouseProfileRecord onDisk;
    ASSERT_TRUE(DecodeMouseProfile(ReadAll(ProfilePath(2)), onDisk));
    EXPECT_EQ(NameOf(onDisk), QStringLiteral("PROFILE3"));
}

TEST_F(MouseProfileFileTest, BadImportChangesNothing) {
    real->LoadProfiles(-1);
    const QString path = dataDir.filePath(QStringLiteral("bad.PV21HK5"));
    QByteArray data = CustomProfile(u"Imported");
    // One byte changes while the stored checksum stays, so the two no longer agree.
    data[100] = static_cast<char>(data[100] + 1);
    WriteAll(path, data);
    // The record's raw bytes are compared, so an import that failed after filling some fields
    // would show up whichever field it touched.
    const QByteArray before(reinterpret_cast<const char*>(&real->Profile(2)), 43358);
    EXPECT_FALSE(real->ExchangeProfileFile(true, 2, path));
    EXPECT_FALSE(real->ExchangeProfileFile(true, 2, dataDir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&real->Profile(2)), 43358), before);
}

TEST_F(MouseProfileFileTest, ExportWritesTheRecordAndReportsFailure) {
    real->LoadProfiles(-1);
    const QString path = dataDir.filePath(QStringLiteral("out.PV21HK5"));
    EXPECT_TRUE(real->ExchangeProfileFile(false, 3, path));
    TMouseProfileRecord record;
    ASSERT_TRUE(DecodeMouseProfile(ReadAll(path), record));
    EXPECT_EQ(NameOf(record), QStringLiteral("PROFILE4"));
    // The folder "no" does not exist. Export reports that as a failure and does not create the
    // folder.
    EXPECT_FALSE(real->ExchangeProfileFile(false, 3, dataDir.filePath(QStringLiteral("no/x"))));
}

// The records in memory are unedited when the first save runs, yet both files must come back. A
// save that skipped profiles just because nothing was edited since loading would break this; what
// the disk holds has to count as well.
TEST_F(MouseProfileFileTest, SavingAgainRestoresFilesChangedOrRemovedBehindItsBack) {
    real->LoadProfiles(-1);
    const QByteArray good = ReadAll(ProfilePath(1));
    QByteArray other = good;
    other[50] = static_cast<char>(other[50] + 1);
    WriteAll(ProfilePath(1), other);
    QFile::remove(ProfilePath(3));
    EXPECT_TRUE(real->SaveProfiles(-1));
    EXPECT_EQ(ReadAll(ProfilePath(1)), good);
    EXPECT_EQ(ReadAll(ProfilePath(3)).size(), 43358);
    // An edited record is written.
    real->Profile(2).entries[0][0].block = FunctionBlockOf("Paste");
    EXPECT_TRUE(real->SaveProfiles(2));
    TMouseProfileRecord record;
    ASSERT_TRUE(DecodeMouseProfile(ReadAll(ProfilePath(2)), record));
    EXPECT_EQ(record.entries[0][0].block, FunctionBlockOf("Paste"));
}

// Packing derives the settings masks, the button blocks and the checksum from the entries. Bit b
// of a mask stands for button b.
TEST_F(MouseProfileFileTest, PackingBuildsMasksAndBlocks) {
    TMouseProfileRecord& record = real->Profile(1);
    record.entries[3][0].block = FunctionBlockOf("Shift");
    record.entries[5][0].block = FunctionBlockOf("Shift");
    record.entries[6][0].block = FunctionBlockOf("SmartKey");
    record.entries[2][1].block = FunctionBlockOf("SmartKey");
    real->PackProfile();
    // Shift sits on buttons 3 and 5: 0x08 + 0x20 = 0x28.
    EXPECT_EQ(record.settingsImage[MouseSettings::SHIFT_MASK], 0x28);
    // SmartKey on button 6 sets 0x40 in the plain mask. On button 2 it was assigned to the shift
    // layer, so 0x04 appears in the shift mask instead.
    EXPECT_EQ(record.settingsImage[MouseSettings::SMART_KEY_MASK], 0x40);
    EXPECT_EQ(record.settingsImage[MouseSettings::SMART_KEY_SHIFT_MASK], 0x04);
    EXPECT_TRUE(IsSettingsImageValid(record.settingsImage));
    for (int b = 0; b < 8; ++b) {
        EXPECT_TRUE(IsButtonBlockValid(record.Block(b)));
    }
    // A button's block holds its plain function first and the one used with shift 254 bytes
    // further on, so button 2's SmartKey must be found in that second part.
    EXPECT_EQ(std::memcmp(record.Block(2) + 254, FunctionBlockOf("SmartKey").bytes, 254), 0);
    // Packing changes bytes the checksum covers, so it also has to store a new sum.
    EXPECT_EQ(record.ComputeChecksum(), record.StoredChecksum());
}

TEST_F(MouseProfileFileTest, OwnProfileFilesAreNotForeignAndGoWithTheModelFiles) {
    real->LoadProfiles(-1);
    EXPECT_FALSE(real->IsForeignFileName(ProfilePath(4)));
    // A second name for the same file. The check has to follow the link to the profile it names,
    // as comparing path texts would call it foreign.
    const QString link = dataDir.filePath(QStringLiteral("link.PV21HK5"));
    ASSERT_TRUE(QFile::link(ProfilePath(4), link));
    EXPECT_FALSE(real->IsForeignFileName(link));
    EXPECT_TRUE(real->IsForeignFileName(dataDir.filePath(QStringLiteral("other.PV21HK5"))));

    // Stands in for a copy left by an earlier damaged load; deleting the model's files must take
    // it along with the profiles.
    WriteAll(CorruptCopyPath(ProfilePath(0)), "x");
    real->DeleteModelFiles();
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        EXPECT_FALSE(QFile::exists(ProfilePath(p)));
    }
    EXPECT_FALSE(QFile::exists(CorruptCopyPath(ProfilePath(0))));
}

// A profile file that cannot be read is no damaged file: it is said, neither kept aside nor
// replaced, and no save writes over it until it reads again.
enum class TUnreadableProfile { NoPermission, ReadError, Fifo };

class MouseUnreadableProfileTest : public MouseProfileFileTest,
                                   public ::testing::WithParamInterface<TUnreadableProfile> {};

// Makes the file of index 2 unreadable in one of three ways, loads the whole set, then edits that
// profile so that a save would have something to write. The save must fail rather than cover a
// file whose contents were never seen.
TEST_P(MouseUnreadableProfileTest, IsSaidAndLeftAsItIs) {
    const QByteArray mine = CustomProfile(u"Mine");
    TFileFaultScope faults;
    const QByteArray name = QFile::encodeName(ProfilePath(2));
    switch (GetParam()) {
    case TUnreadableProfile::NoPermission:
        WriteAll(ProfilePath(2), mine);
        // The fault is tied to this file name, which belongs to index 2, so the other profiles
        // load normally.
        faults.Fail(TFileStep::Read, EACCES, QStringLiteral("Default3.PV21HK5"));
        break;
    case TUnreadableProfile::ReadError:
        WriteAll(ProfilePath(2), mine);
        faults.Fail(TFileStep::Read, EIO, QStringLiteral("Default3.PV21HK5"));
        break;
    case TUnreadableProfile::Fifo:
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ProfilePath(2)).path()));
        // Opening a fifo for reading normally waits until a writer appears, and none ever does
        // here. A load that opened it like an ordinary file would hang instead of reporting it.
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        break;
    }

    real->LoadProfiles(-1);
    EXPECT_EQ(NameOf(real->Profile(1)), QStringLiteral("PROFILE2"));
    // One message for the one unreadable file, although the whole set was loaded.
    ASSERT_EQ(faults.said.size(), 1);
    EXPECT_TRUE(faults.said[0].contains(QStringLiteral("Default3.PV21HK5")));
    real->Profile(2).entries[0][0].block = FunctionBlockOf("Paste");
    EXPECT_FALSE(real->SaveProfiles(-1));
    EXPECT_FALSE(QFileInfo::exists(CorruptCopyPath(ProfilePath(2))));
    if (GetParam() == TUnreadableProfile::Fifo) {
        struct stat st {};
        // lstat looks at the entry itself without opening it. The test ends here for the fifo
        // because reading it back would block and there are no contents to compare.
        ASSERT_EQ(::lstat(name.constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        return;
    }
    faults.Heal();
    EXPECT_EQ(ReadAll(ProfilePath(2)), mine);
    // Once it reads again it is the user's profile.
    real->LoadProfiles(2);
    // This second load drops the "Paste" edit made above in favour of the file's contents, and
    // with the profile read again the save below may succeed.
    EXPECT_EQ(NameOf(real->Profile(2)), QStringLiteral("Mine"));
    EXPECT_TRUE(real->SaveProfiles(-1));
}

INSTANTIATE_TEST_SUITE_P(Files, MouseUnreadableProfileTest,
                         ::testing::Values(TUnreadableProfile::NoPermission,
                                           TUnreadableProfile::ReadError,
                                           TUnreadableProfile::Fifo));

// A full disk: the profile files and the model ini keep what they held, and the failure is said
// and reported to the caller.
TEST_F(MouseProfileFileTest, FullDiskKeepsTheFilesAndIsSaid) {
    real->LoadProfiles(-1);
    const QByteArray before = ReadAll(ProfilePath(2));
    const QByteArray iniBefore = ReadAll(real->ModelIniPath());
    TFileFaultScope faults;
    // No file name is given, so the fault hits the profile files and the model ini alike.
    faults.Fail(TFileStep::Sync, ENOSPC);

    real->Profile(2).entries[0][0].block = FunctionBlockOf("Paste");
    EXPECT_FALSE(real->SaveProfiles(-1));
    // The model ini: the mark of a device write about to begin.
    EXPECT_FALSE(real->BeginDeviceWrite(3));
    EXPECT_EQ(ReadAll(ProfilePath(2)), before);
    EXPECT_EQ(ReadAll(real->ModelIniPath()), iniBefore);
    // One message for the failed profile save and one for the failed mark in the ini.
    EXPECT_EQ(faults.said.size(), 2);

    faults.Heal();
    // The failed save must not have lost the edit or marked it as written: the same record, still
    // in memory, is saved now.
    EXPECT_TRUE(real->SaveProfiles(-1));
    EXPECT_NE(ReadAll(ProfilePath(2)), before);
}

// A profile file that is a link: the link is replaced, the file it names stays as it was.
TEST_F(MouseProfileFileTest, SavingReplacesALinkNotItsTarget) {
    real->LoadProfiles(-1);
    const QString outside = dataDir.filePath(QStringLiteral("outside"));
    WriteAll(outside, "not a profile");
    // QFile::link does not replace an existing file, so the profile has to go before the link can
    // take its name.
    ASSERT_TRUE(QFile::remove(ProfilePath(1)));
    ASSERT_TRUE(QFile::link(outside, ProfilePath(1)));
    real->Profile(1).entries[0][0].block = FunctionBlockOf("Paste");
    EXPECT_TRUE(real->SaveProfiles(-1));
    EXPECT_EQ(ReadAll(outside), "not a profile");
    // The name now belongs to a regular file. Writing through the link would have kept the link
    // and overwritten the outside file.
    EXPECT_FALSE(QFileInfo(ProfilePath(1)).isSymLink());
    EXPECT_EQ(ReadAll(ProfilePath(1)).size(), 43358);
}

// A model ini that was read and cannot be one is kept as its .corrupt copy and started again
// from the template, so the mouse is still found.
class MouseDamagedIniTest : public MouseProfileFileTest,
                            public ::testing::WithParamInterface<QByteArray> {};

TEST_P(MouseDamagedIniTest, IsKeptAsCorruptAndStartsAgainFromTheTemplate) {
    const QString ini = real->ModelIniPath();
    const QByteArray good = ReadAll(ini);
    ASSERT_TRUE(good.contains("VID"));
    const int vendor = real->vendorId;
    // The ini is read while the device is constructed, so the damage is only noticed by a new
    // object, created after the bad bytes are in place.
    real.reset();
    WriteAll(ini, GetParam());

    real = std::make_unique<TClassDevicePV21HK5>(context);
    EXPECT_EQ(real->vendorId, vendor);
    EXPECT_FALSE(real->IsDemo());
    EXPECT_EQ(ReadAll(CorruptCopyPath(ini)), GetParam());
    // The ini made from the template must equal, byte for byte, the one the fixture's device had
    // before the damage.
    EXPECT_EQ(ReadAll(ini), good);
}

// Covers an empty file, a key cut off mid-word, binary data, and a plausible start followed by
// zero bytes. The binary case passes its length because a construction from text alone would end
// at the first zero. Its literal is split after \x7f since the E that follows is a hex digit and
// would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Files, MouseDamagedIniTest,
    ::testing::Values(QByteArray(), QByteArray("[Setting]\nVI"),
                      QByteArray("\x7f"
                                 "ELF\x02\x01\x01\0\0\0\0\0\0",
                                 14),
                      QByteArray("[Setting]\nVID=3938\nPID=1").append(QByteArray(4, '\0'))));

// One that cannot be read is said and left as it is.
TEST_F(MouseProfileFileTest, UnreadableModelIniIsSaidAndLeftAlone) {
    const QString ini = real->ModelIniPath();
    const QByteArray good = ReadAll(ini);
    real.reset();
    TFileFaultScope faults;
    faults.Fail(TFileStep::Read, EACCES, QStringLiteral("PV21HK5_config.ini"));
    real = std::make_unique<TClassDevicePV21HK5>(context);
    // Without a readable ini the device falls back to demo mode, unlike the damaged case, where
    // the template lets it find the mouse again.
    EXPECT_TRUE(real->IsDemo());
    EXPECT_FALSE(faults.said.isEmpty());
    faults.Heal();
    EXPECT_EQ(ReadAll(ini), good);
    EXPECT_FALSE(QFileInfo::exists(CorruptCopyPath(ini)));
}
// A record sealed with a valid checksum whose fields hold values the pages never offer is damaged:
// the mouse would take its settings as they are.
struct TMouseRangeCase {
    const char* name;
    // Applied to a factory record before it is sealed, so the changed values are the only thing
    // that can get the file refused.
    std::function<void(TMouseProfileRecord&)> change;
    bool inRange;
};
void PrintTo(const TMouseRangeCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseProfileRangeTest : public MouseProfileFileTest,
                              public ::testing::WithParamInterface<TMouseRangeCase> {};

// Sends the same bytes down both routes. Import must refuse a bad file and keep the profile it
// had, while loading must set the file aside as corrupt and fall back to the factory profile.
TEST_P(MouseProfileRangeTest, OutOfRangeIsRefusedForImportAndKeptAsCorruptWhenLoaded) {
    auto record = std::make_unique<TMouseProfileRecord>();
    SetFactoryMouseProfile(*record, 0);
    const std::u16string name = u"Mine";
    std::memset(record->name, 0, sizeof record->name);
    std::copy(name.begin(), name.end(), record->name);
    GetParam().change(*record);
    // The settings carry a check of their own, which the change has upset. Left unsealed, the
    // record would be refused for that and the range check would never be tested.
    SealSettingsImage(record->Settings());
    const QByteArray data = EncodeMouseProfile(*record);
    const QString file = dataDir.path() + "/in.PV21HK5";
    WriteAll(file, data);

    EXPECT_EQ(real->ImportProfile(0, file), GetParam().inRange);
    EXPECT_EQ(NameOf(real->Profile(0)), GetParam().inRange ? "Mine" : "PROFILE1");

    WriteAll(ProfilePath(1), data);
    real->LoadProfiles(1);
    EXPECT_EQ(NameOf(real->Profile(1)), GetParam().inRange ? "Mine" : "PROFILE2");
    EXPECT_EQ(QFile::exists(CorruptCopyPath(ProfilePath(1))), !GetParam().inRange);
}

// Writes the byte as given with no range check, which is how the cases below reach values the
// pages never offer.
void SetByte(TMouseProfileRecord& r, int offset, uint8_t value) {
    r.Settings()[offset] = value;
}
// Levels lie one after another from LEVELS on, LEVEL_SIZE bytes each. Level 2 thus starts two
// sizes in, and the field is an offset within it.
void SetLevel(TMouseProfileRecord& r, int level, int field, uint8_t value) {
    r.Settings()[MouseSettings::LEVELS + MouseSettings::LEVEL_SIZE * level + field] = value;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MouseProfileRangeTest,
    ::testing::Values(
        TMouseRangeCase{"every field at its largest",
                        [](TMouseProfileRecord& r) {
                            using namespace MouseSettings;
                            SetByte(r, POLLING, 8), SetByte(r, DPI_LEVEL, 5);
                            SetByte(r, LIGHTING, LIGHTING_RGB | EFFECT_STEADY);
                            SetByte(r, SPEED, 3), SetByte(r, BRIGHTNESS, 4);
                            SetLevel(r, 5, LEVEL_ENABLED, 1), SetLevel(r, 5, LEVEL_STEP, 8);
                            // These Windows-style pointer values are fields of the record outside
                            // the settings image, so the overall checksum covers them and the
                            // image's seal does not.
                            WriteLe32(r.pointerSpeed, 20), r.pointerPrecision = 1;
                            WriteLe32(r.doubleClickTime, 900), WriteLe32(r.wheelLines, 11);
                            r.wheelFullPage = 1;
                        },
                        true},
        TMouseRangeCase{"every field at its smallest",
                        [](TMouseProfileRecord& r) {
                            using namespace MouseSettings;
                            SetByte(r, POLLING, 1), SetByte(r, DPI_LEVEL, 0);
                            SetByte(r, LIGHTING, 0), SetByte(r, SPEED, 1);
                            SetByte(r, BRIGHTNESS, 0);
                            SetLevel(r, 0, LEVEL_ENABLED, 0), SetLevel(r, 0, LEVEL_STEP, 0);
                            // Precision and full page are not set here and keep their factory
                            // values.
                            WriteLe32(r.pointerSpeed, 1), WriteLe32(r.doubleClickTime, 200);
                            WriteLe32(r.wheelLines, 1);
                        },
                        true},
        TMouseRangeCase{"polling code 3", [](auto& r) { SetByte(r, MouseSettings::POLLING, 3); },
                        false},
        TMouseRangeCase{"DPI level 6", [](auto& r) { SetByte(r, MouseSettings::DPI_LEVEL, 6); },
                        false},
        TMouseRangeCase{"effect 3 with the RGB bit",
                        [](auto& r) { SetByte(r, MouseSettings::LIGHTING, 0x83); }, false},
        TMouseRangeCase{"speed 0", [](auto& r) { SetByte(r, MouseSettings::SPEED, 0); }, false},
        TMouseRangeCase{"speed 4", [](auto& r) { SetByte(r, MouseSettings::SPEED, 4); }, false},
        TMouseRangeCase{"brightness 5", [](auto& r) { SetByte(r, MouseSettings::BRIGHTNESS, 5); },
                        false},
        TMouseRangeCase{"level enabled 2",
                        [](auto& r) { SetLevel(r, 3, MouseSettings::LEVEL_ENABLED, 2); }, false},
        TMouseRangeCase{"level step 9",
                        [](auto& r) { SetLevel(r, 2, MouseSettings::LEVEL_STEP, 9); }, false},
        TMouseRangeCase{"pointer speed 0", [](auto& r) { WriteLe32(r.pointerSpeed, 0); }, false},
        TMouseRangeCase{"pointer speed 21", [](auto& r) { WriteLe32(r.pointerSpeed, 21); }, false},
        TMouseRangeCase{"precision 2", [](auto& r) { r.pointerPrecision = 2; }, false},
        TMouseRangeCase{"double click 199 ms", [](auto& r) { WriteLe32(r.doubleClickTime, 199); },
                        false},
        TMouseRangeCase{"double click 901 ms", [](auto& r) { WriteLe32(r.doubleClickTime, 901); },
                        false},
        TMouseRangeCase{"wheel lines 0", [](auto& r) { WriteLe32(r.wheelLines, 0); }, false},
        TMouseRangeCase{"wheel lines 12", [](auto& r) { WriteLe32(r.wheelLines, 12); }, false},
        TMouseRangeCase{"full page 2", [](auto& r) { r.wheelFullPage = 2; }, false}),
    TCaseName());

} // namespace
} // namespace kavix::test
