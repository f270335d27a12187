/*
 * Checks how the keyboard's profiles move between memory and their 40640-byte files. The tests put
 * a file in place, or leave it out, then call LoadProfiles or ImportProfile and look at the
 * records, the files and the copies kept of damaged ones. Loading replaces a bad file with the
 * factory profile, while a refused import leaves the record alone. The range tests send one record
 * down both paths and expect the same verdict from each.
 */
#include "macro/FunctionCatalogue.h"
#include "support/CaseNames.h"
#include "support/KeyboardFixture.h"
#include "util/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <functional>

namespace kavix::test {
namespace {

// The keyboard's profile files without a keyboard plugged in.
class KeyboardProfileFileTest : public KeyboardFixture {
protected:
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same here.
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates the folder first, so a test can write a profile before anything else has. A failed
    // open ends only this helper, as a fatal assertion returns from the function it stands in.
    static void WriteAll(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }
    static QString NameOf(const TKeyboardProfileRecord& record) {
        return QString::fromUtf16(record.name);
    }
    // A valid profile file that differs from the factory one.
    static QByteArray CustomProfile() {
        auto record = std::make_unique<TKeyboardProfileRecord>();
        SetFactoryKeyboardProfile(*record, 0);
        const std::u16string name = u"Mine";
        // The name is read up to its first zero. Without clearing, "Mine" written over "PROFILE1"
        // would read as "MineILE1".
        std::memset(record->name, 0, sizeof record->name);
        std::copy(name.begin(), name.end(), record->name);
        record->SetRepeatRate(7);
        record->Settings()[KeyboardSettings::EFFECT] = KeyboardSettings::EFFECT_BLINK;
        PackKeyboardProfile(*record);
        return EncodeKeyboardProfile(*record);
    }
};

// The argument -1 loads all the profiles, where an index names one. A missing file leaves nothing
// to keep, so no corrupt copy may appear.
TEST_F(KeyboardProfileFileTest, MissingFilesBecomeFactoryProfiles) {
    keyboard->LoadProfiles(-1);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        EXPECT_EQ(NameOf(keyboard->Profile(p)), QStringLiteral("PROFILE%1").arg(p + 1));
        EXPECT_EQ(ReadAll(keyboard->ProfileFilePath(p)).size(), 40640);
        EXPECT_FALSE(QFile::exists(CorruptCopyPath(keyboard->ProfileFilePath(p))));
    }
    const TKeyboardProfileRecord& record = keyboard->Profile(0);
    EXPECT_EQ(record.RepeatDelay(), 1);
    EXPECT_EQ(record.RepeatRate(), 31);
    const TKeyboardDeviceImage factory = FactoryKeyboardImage();
    EXPECT_EQ(std::memcmp(record.settingsImage, factory.settings, 21), 0);
    EXPECT_EQ(std::memcmp(record.buttonImage, factory.buttons, 3840), 0);
    // The keys as the keyboard has them out of the box, identified as the menu's "Assign Macro".
    TFunctionBlock identified = FactoryKeyFunction(13);
    identified.SetFunctionCode(FunctionCode::ASSIGN_MACRO);
    EXPECT_EQ(record.entries[13].block, identified);
}

TEST_F(KeyboardProfileFileTest, AValidFileIsReadAsItIs) {
    WriteAll(keyboard->ProfileFilePath(2), CustomProfile());
    keyboard->LoadProfiles(-1);
    EXPECT_EQ(NameOf(keyboard->Profile(2)), "Mine");
    EXPECT_EQ(keyboard->Profile(2).RepeatRate(), 7);
    EXPECT_EQ(keyboard->Profile(2).Settings()[KeyboardSettings::EFFECT],
              KeyboardSettings::EFFECT_BLINK);
}

TEST_F(KeyboardProfileFileTest, ADamagedFileIsKeptAsCorruptAndReplacedByTheFactoryProfile) {
    struct TCase {
        const char* what;
        int sizeChange;
        int checksumChange;
    };
    for (const TCase& c : {TCase{"short", -1, 0}, TCase{"long", 1, 0}, TCase{"checksum", 0, 1},
                           TCase{"empty", -40640, 0}}) {
        SCOPED_TRACE(c.what);
        const QString path = keyboard->ProfileFilePath(1);
        // Each round uses the same path, so the copy left by the round before must go first.
        QFile::remove(CorruptCopyPath(path));
        QByteArray data = CustomProfile();
        // The checksum is the last two bytes, low byte first, at 40638 of 40640. It is changed
        // before the size, because append may move the buffer and leave this pointer dangling.
        auto* sum = reinterpret_cast<uint8_t*>(data.data()) + 40638;
        WriteLe16(sum, static_cast<uint16_t>(ReadLe16(sum) + c.checksumChange));
        if (c.sizeChange < 0) {
            data.chop(-c.sizeChange);
        } else {
            data.append(QByteArray(c.sizeChange, '\0'));
        }
        WriteAll(path, data);
        keyboard->LoadProfiles(1);
        EXPECT_EQ(NameOf(keyboard->Profile(1)), "PROFILE2");
        // The copy must match the damaged file byte for byte, even when that is empty.
        EXPECT_EQ(ReadAll(CorruptCopyPath(path)), data);
        TKeyboardProfileRecord record;
        EXPECT_TRUE(DecodeKeyboardProfile(ReadAll(path), record));
    }
}

TEST_F(KeyboardProfileFileTest, ExportAndImportRoundTripAndABadImportChangesNothing) {
    const QString file = dataDir.path() + "/out.QK408RB";
    // The factory delay is 1, so a 2 in profile 0 can only have come through the file. The name
    // travels too, which is why profile 0 ends up as PROFILE4.
    keyboard->Profile(3).SetRepeatDelay(2);
    ASSERT_TRUE(keyboard->ExportProfile(3, file));
    ASSERT_TRUE(keyboard->ImportProfile(0, file));
    EXPECT_EQ(keyboard->Profile(0).RepeatDelay(), 2);
    EXPECT_EQ(NameOf(keyboard->Profile(0)), "PROFILE4");

    WriteAll(file, "not a profile");
    // Taken over the whole record, so an import that fails halfway would show as well.
    const QByteArray before(reinterpret_cast<const char*>(keyboard->Profile(0).Bytes()), 40640);
    EXPECT_FALSE(keyboard->ImportProfile(0, file));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(keyboard->Profile(0).Bytes()), 40640),
              before);
}

// A record sealed with a valid checksum whose fields hold values the pages never offer is damaged:
// the keyboard would take them as they are.
struct TRangeCase {
    const char* name;
    std::function<void(TKeyboardProfileRecord&)> change;
    bool inRange;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TRangeCase. Failures then print the name instead of raw bytes.
void PrintTo(const TRangeCase& c, std::ostream* os) {
    *os << c.name;
}

// The base fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class KeyboardProfileRangeTest : public KeyboardProfileFileTest,
                                 public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(KeyboardProfileRangeTest, OutOfRangeIsRefusedForImportAndKeptAsCorruptWhenLoaded) {
    using namespace KeyboardSettings;
    auto record = std::make_unique<TKeyboardProfileRecord>();
    SetFactoryKeyboardProfile(*record, 0);
    const std::u16string name = u"Mine";
    std::memset(record->name, 0, sizeof record->name);
    std::copy(name.begin(), name.end(), record->name);
    GetParam().change(*record);
    // Sealing has to follow the change. Otherwise the settings could be refused for a stale
    // checksum, and the range check would not be what is tested.
    SealKeyboardSettings(record->Settings());
    const QByteArray data = EncodeKeyboardProfile(*record);
    const QString file = dataDir.path() + "/in.QK408RB";
    WriteAll(file, data);

    EXPECT_EQ(keyboard->ImportProfile(0, file), GetParam().inRange);
    // A refused import leaves the name profile 0 had before, whereas below a refused load gives
    // profile 1 its factory name.
    EXPECT_EQ(NameOf(keyboard->Profile(0)), GetParam().inRange ? "Mine" : "PROFILE1");

    const QString path = keyboard->ProfileFilePath(1);
    WriteAll(path, data);
    keyboard->LoadProfiles(1);
    EXPECT_EQ(NameOf(keyboard->Profile(1)), GetParam().inRange ? "Mine" : "PROFILE2");
    EXPECT_EQ(QFile::exists(CorruptCopyPath(path)), !GetParam().inRange);
}

// Writes the raw byte with no range check or sealing, which lets a case plant a bad value; the
// test seals the settings afterwards.
void Set(TKeyboardProfileRecord& r, int offset, uint8_t value) {
    r.Settings()[offset] = value;
}

// The first two cases pin both ends of each range, for example brightness 0 to 3 and repeat rate 0
// to 31. Each later case changes one field of a factory record, so a refusal can only come from
// that field. Brightness 4 is one past the limit, while -1 tries the repeat values from below.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeyboardProfileRangeTest,
    ::testing::Values(
        TRangeCase{"every field at its largest",
                   [](TKeyboardProfileRecord& r) {
                       using namespace KeyboardSettings;
                       Set(r, EFFECT, 2), Set(r, COLOUR_SET, 2), Set(r, BRIGHTNESS, 3);
                       Set(r, MACRO_LAYER, 2), Set(r, POLLING, 3), Set(r, RGB, 1);
                       Set(r, SPEED, 2), r.SetRepeatDelay(3), r.SetRepeatRate(31);
                   },
                   true},
        TRangeCase{"every field at its smallest",
                   [](TKeyboardProfileRecord& r) {
                       using namespace KeyboardSettings;
                       for (int offset :
                            {EFFECT, COLOUR_SET, BRIGHTNESS, MACRO_LAYER, POLLING, RGB, SPEED}) {
                           Set(r, offset, 0);
                       }
                       r.SetRepeatDelay(0), r.SetRepeatRate(0);
                   },
                   true},
        TRangeCase{"effect 9", [](auto& r) { Set(r, KeyboardSettings::EFFECT, 9); }, false},
        TRangeCase{"colour set 3", [](auto& r) { Set(r, KeyboardSettings::COLOUR_SET, 3); }, false},
        TRangeCase{"brightness 4", [](auto& r) { Set(r, KeyboardSettings::BRIGHTNESS, 4); }, false},
        TRangeCase{"layer 7", [](auto& r) { Set(r, KeyboardSettings::MACRO_LAYER, 7); }, false},
        TRangeCase{"layer 3", [](auto& r) { Set(r, KeyboardSettings::MACRO_LAYER, 3); }, false},
        TRangeCase{"polling 4", [](auto& r) { Set(r, KeyboardSettings::POLLING, 4); }, false},
        TRangeCase{"rgb 2", [](auto& r) { Set(r, KeyboardSettings::RGB, 2); }, false},
        TRangeCase{"speed 3", [](auto& r) { Set(r, KeyboardSettings::SPEED, 3); }, false},
        TRangeCase{"repeat delay 5", [](auto& r) { r.SetRepeatDelay(5); }, false},
        TRangeCase{"repeat delay -1", [](auto& r) { r.SetRepeatDelay(-1); }, false},
        TRangeCase{"repeat rate 99", [](auto& r) { r.SetRepeatRate(99); }, false},
        TRangeCase{"repeat rate -1", [](auto& r) { r.SetRepeatRate(-1); }, false}),
    TCaseName());

} // namespace
} // namespace kavix::test
