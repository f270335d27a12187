/*
 * Checks how macros are kept on disk: loading, repairing and saving the store file, finding macros
 * by name or by events, taking over macros read from a device, and the separate file for one
 * macro. The store tests work in a temporary folder of their own, build store files by hand with
 * StoreWithCount and often open a second store on the same folder, which shows what really reached
 * the disk. The macro file and the shortcut flags are tested on single entries without a store.
 */
#include "macro/MacroStore.h"

#include "macro/FunctionCatalogue.h"
#include "macro/MacroEntry.h"
#include "support/CaseNames.h"
#include "support/FileFaultScope.h"
#include "util/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

class MacroStoreTest : public ::testing::Test {
protected:
    QString Folder() const { return dir.path() + QStringLiteral("/config/"); }
    QString StorePath() const { return Folder() + QStringLiteral("macro.qor"); }
    QByteArray ReadAll(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteAll(const QString& path, const QByteArray& data) {
        QDir().mkpath(Folder());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }
    static TButtonEntry Macro(std::initializer_list<uint16_t> events) {
        TButtonEntry entry;
        InitAssignmentEntry(entry);
        entry.block.SetEvents(events);
        return entry;
    }
    // A store file with the count and a matching checksum.
    static QByteArray StoreWithCount(uint16_t count) {
        QByteArray data(TMacroStore::FILE_SIZE, '\0');
        auto* bytes = reinterpret_cast<uint8_t*>(data.data());
        WriteLe16(bytes, count);
        uint32_t sum = TMacroStore::CHECKSUM_SEED;
        // The last two bytes hold the checksum itself and stay out of the sum. With count 0 all
        // summed bytes are zero and the result is the low 16 bits of the seed; count 1 gives one
        // more.
        for (int i = 0; i < TMacroStore::FILE_SIZE - 2; ++i) {
            sum += bytes[i];
        }
        WriteLe16(bytes + TMacroStore::FILE_SIZE - 2, static_cast<uint16_t>(sum));
        return data;
    }

    QTemporaryDir dir;
};

TEST_F(MacroStoreTest, EmptyStoreAndEmptyMacroFileChecksums) {
    TMacroStore store(Folder());
    // Fixed values, because another seed or sum would make files already on disk fail their
    // checksum.
    EXPECT_EQ(store.Checksum(), 0xDBDB);
    EXPECT_EQ(MacroFileChecksum(TButtonEntry()), 0x9999);
}

struct TBadStoreCase {
    const char* name;
    int size;
    uint16_t count;
};
void PrintTo(const TBadStoreCase& c, std::ostream* os) {
    *os << c.name;
}

class MacroBadStoreTest : public MacroStoreTest,
                          public ::testing::WithParamInterface<TBadStoreCase> {};

TEST_P(MacroBadStoreTest, LoadsEmptyKeepsTheBadFileAndRewritesIt) {
    QByteArray data = StoreWithCount(GetParam().count);
    // Resizing comes after sealing: the short file loses its last checksum byte and the long one
    // has a byte too many. The third case keeps 29504 bytes and a matching checksum, so only its
    // count of 101 can make it fail.
    data.resize(GetParam().size);
    WriteAll(StorePath(), data);
    TMacroStore store(Folder());
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(ReadAll(CorruptCopyPath(StorePath())), data);
    const QByteArray written = ReadAll(StorePath());
    ASSERT_EQ(written.size(), 29504);
    // Load itself writes the empty store; no Save is called here.
    EXPECT_EQ(written, StoreWithCount(0));
    EXPECT_EQ(static_cast<uint8_t>(written[29502]), 0xDB);
}

INSTANTIATE_TEST_SUITE_P(Files, MacroBadStoreTest,
                         ::testing::Values(TBadStoreCase{"Short", 29503, 0},
                                           TBadStoreCase{"Long", 29505, 0},
                                           TBadStoreCase{"CountAbove100", 29504, 101}),
                         TCaseName());

// A store the user may not read is said and left as it is: not kept aside, not replaced by an
// empty store, and not saved over until it reads again.
TEST_F(MacroStoreTest, UnreadableFileIsSaidAndLeftAsItIs) {
    const QByteArray stored = StoreWithCount(1);
    WriteAll(StorePath(), stored);
    TFileFaultScope faults;
    faults.Fail(TFileStep::Read, EACCES, QStringLiteral("macro.qor"));
    TMacroStore store(Folder());
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(faults.said.size(), 1);
    // Saving stays refused after the failed read, since the empty list in memory would replace the
    // user's macros; the successful Load below lifts that.
    EXPECT_FALSE(store.Save());
    faults.Heal();
    EXPECT_EQ(ReadAll(StorePath()), stored);
    EXPECT_FALSE(QFile::exists(CorruptCopyPath(StorePath())));
    EXPECT_TRUE(store.Load());
    EXPECT_EQ(store.Count(), 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(MacroStoreTest, MissingFileIsCreatedWithoutACorruptCopy) {
    TMacroStore store(Folder());
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(ReadAll(StorePath()), StoreWithCount(0));
    EXPECT_FALSE(QFile::exists(CorruptCopyPath(StorePath())));
}

TEST_F(MacroStoreTest, AppendedMacrosSurviveSaveAndLoad) {
    TMacroStore store(Folder());
    TButtonEntry entry = Macro({0x0004, 0x4004});
    entry.SetRepeatCount(9);
    // The entry passed in is changed too: its name is cut from 20 letters to 15 and its repeat
    // count of 9 goes back to 1, while its events are kept.
    EXPECT_EQ(store.AppendMacro(u"ABCDEFGHIJKLMNOPQRST", entry), 0);
    // Cut to 15 characters, with the header of a new macro.
    EXPECT_EQ(entry.Name(), u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(entry.RepeatCount(), 1);
    // 15 characters of two bytes fill bytes 0 to 29; the zero that ends the name is at 30 and 31.
    EXPECT_EQ(ReadLe16(entry.NameBytes() + 30), 0);
    ASSERT_TRUE(store.Save());

    TMacroStore again(Folder());
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Entry(0), entry);
    EXPECT_EQ(again.FindMacroByName(u"ABCDEFGHIJKLMNO"), 0);
    EXPECT_EQ(again.FindMacroByName(u"abcdefghijklmno"), -1);
}

TEST_F(MacroStoreTest, EventsMatchWhateverKindBitOrRepeatCount) {
    TMacroStore store(Folder());
    TButtonEntry first = Macro({0x0004, 0xC014, 0x4004});
    store.AppendMacro(u"A", first);
    TButtonEntry probe = Macro({0x0004, 0xC014, 0x4004});
    // Kind byte, repeat count and the word at index 10 all differ, yet the macro is found: only
    // the three counted events are compared.
    probe.block.SetKindByte(FK_MACRO | TFunctionBlock::REPEAT_UNTIL_KEY);
    probe.block.SetRepeatCount(9);
    probe.block.SetEvent(10, 0x1234); // behind the count
    EXPECT_EQ(store.FindMacroByEvents(probe.block), 0);
    // With a count of 2 the probe is a mere beginning of the stored macro, which is no match.
    probe.block.SetEventCount(2);
    EXPECT_EQ(store.FindMacroByEvents(probe.block), -1);
}

TEST_F(MacroStoreTest, DeviceMacroIsNotAddedWhenEveryNumberedNameIsTaken) {
    TMacroStore store(Folder());
    store.Load();
    // Takes all names from [00000] to [00099]. Each macro has one event, so the device macro with
    // its two events matches none of them, not even the one holding 0x0005.
    for (int n = 0; n < 100; ++n) {
        TButtonEntry entry = Macro({static_cast<uint16_t>(n + 1)});
        store.AppendMacro(QString::asprintf("[%05d]", n).toStdU16String(), entry);
    }
    ASSERT_TRUE(store.Save());
    TButtonEntry fromDevice = Macro({0x0005, 0x4005});
    fromDevice.SetName(u"as read");
    const TButtonEntry before = fromDevice;
    store.AdoptDeviceMacro(fromDevice);
    EXPECT_EQ(fromDevice, before);
    TMacroStore again(Folder());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Count(), 100);
}

TEST_F(MacroStoreTest, DeviceMacroTakesTheFirstFreeNumber) {
    TMacroStore store(Folder());
    store.Load();
    TButtonEntry taken = Macro({0x0001});
    store.AppendMacro(u"[00000]", taken);
    store.Save();
    int changes = 0;
    store.onChanged = [&] {
        ++changes;
    };
    TButtonEntry fromDevice = Macro({0x0005, 0x4005});
    store.AdoptDeviceMacro(fromDevice);
    EXPECT_EQ(fromDevice.Name(), u"[00001]");
    EXPECT_EQ(changes, 1);
    // An entry without events is left alone.
    TButtonEntry empty = Macro({});
    store.AdoptDeviceMacro(empty);
    EXPECT_EQ(store.Count(), 2);
}

TEST_F(MacroStoreTest, MacroFileRoundTripAndDefaults) {
    TButtonEntry entry;
    InitAssignmentEntry(entry);
    EXPECT_EQ(entry.block, MacroTemplateBlock());
    EXPECT_EQ(entry.block.Event(0), 0xC00A);
    EXPECT_EQ(entry.DelayFlags(), 0x05);
    EXPECT_EQ(entry.FixedDelay(), 20u);
    EXPECT_EQ(entry.RepeatTimesFlag(), 1);
    const QByteArray file = EncodeMacroFile(entry);
    ASSERT_EQ(file.size(), 297);
    TButtonEntry read;
    EXPECT_TRUE(DecodeMacroFile(file, read));
    EXPECT_EQ(read, entry);
    QByteArray bad = file;
    // Changing one byte is enough for the checksum to fail, and a file one byte too long is
    // refused as well.
    bad[296] = static_cast<char>(bad[296] + 1);
    EXPECT_FALSE(DecodeMacroFile(bad, read));
    EXPECT_FALSE(DecodeMacroFile(file + QByteArray(1, '\0'), read));
}

// A sealed file is a macro file only when its entry is a macro; every other block is damaged
// for import, whatever its checksum says.
struct TMacroFileBlockCase {
    const char* text;
    void (*change)(TButtonEntry&);
    bool accepted;
};
void PrintTo(const TMacroFileBlockCase& c, std::ostream* os) {
    *os << c.text;
}

class MacroFileBlockTest : public ::testing::TestWithParam<TMacroFileBlockCase> {};

TEST_P(MacroFileBlockTest, OnlyMacroBlocksDecode) {
    TButtonEntry entry;
    InitAssignmentEntry(entry);
    entry.SetName(u"Taken");
    entry.block.SetEvents({0x0004, 0x4004});
    GetParam().change(entry);
    TButtonEntry read;
    // A known starting state, to show that a refused file leaves the target untouched.
    InitAssignmentEntry(read);
    const TButtonEntry before = read;
    // The file is encoded from the changed entry, so its checksum matches and a refusal can only
    // come from the entry's contents.
    EXPECT_EQ(DecodeMacroFile(EncodeMacroFile(entry), read), GetParam().accepted);
    EXPECT_EQ(read, GetParam().accepted ? entry : before);
}

// What decodes: the macro kind, alone or with REPEAT_UNTIL_KEY, the macro function code, at most
// 125 events, and exactly one repeat mode flag, holding 1. Each refused case breaks one of these,
// the key assignment more than one.
INSTANTIATE_TEST_SUITE_P(
    Blocks, MacroFileBlockTest,
    ::testing::Values(
        TMacroFileBlockCase{"a macro", [](TButtonEntry&) {}, true},
        TMacroFileBlockCase{"repeat until a key",
                            [](TButtonEntry& e) {
                                e.block.SetKindByte(FK_MACRO | TFunctionBlock::REPEAT_UNTIL_KEY);
                                // The default entry has this flag at 1, so it is cleared; with
                                // both set there would be two repeat modes, which is refused.
                                e.SetRepeatTimesFlag(0);
                                e.SetRepeatUntilPressedFlag(1);
                            },
                            true},
        TMacroFileBlockCase{"125 events", [](TButtonEntry& e) { e.block.SetEventCount(125); },
                            true},
        TMacroFileBlockCase{"a key assignment",
                            [](TButtonEntry& e) {
                                e.block.SetKindByte(FK_DEVICE);
                                e.block.SetFunctionCode(FunctionCode::SHIFT);
                                e.block.SetEvents({0x3007});
                            },
                            false},
        TMacroFileBlockCase{"macro kind with another function code",
                            [](TButtonEntry& e) { e.block.SetFunctionCode(FunctionCode::SHIFT); },
                            false},
        TMacroFileBlockCase{"kind bits 4-6 set",
                            [](TButtonEntry& e) { e.block.SetKindByte(FK_MACRO | 0x10); }, false},
        TMacroFileBlockCase{"126 events", [](TButtonEntry& e) { e.block.SetEventCount(126); },
                            false},
        TMacroFileBlockCase{"no repeat mode", [](TButtonEntry& e) { e.SetRepeatTimesFlag(0); },
                            false},
        TMacroFileBlockCase{"two repeat modes",
                            [](TButtonEntry& e) { e.SetRepeatUntilReleasedFlag(1); }, false},
        TMacroFileBlockCase{"a repeat flag of 2", [](TButtonEntry& e) { e.SetRepeatTimesFlag(2); },
                            false}),
    TCaseName());

TEST(ShortcutFlagsTest, RebuiltFromTheFirstFourEvents) {
    TButtonEntry entry;
    entry.NameBytes()[0] = 1; // "None" was set
    entry.block = FunctionBlockOf("HotKey");
    const uint16_t words[5] = {0x0100, 0x0000, 0x4400, 0x0800, 0x003E};
    entry.block.SetEventCount(5);
    for (int i = 0; i < 5; ++i) {
        entry.block.SetEvent(i, words[i]);
    }
    RestoreShortcutFlags(entry);
    // Event i sets flag i + 1 when it holds a modifier: 0x0100, 0x4400 and 0x0800 give 1, the
    // empty word gives 0. Flag 0 is cleared, and the fifth word, the key, has no part in it.
    const uint8_t expected[5] = {0, 1, 0, 1, 1};
    EXPECT_EQ(std::memcmp(entry.NameBytes(), expected, 5), 0);

    TButtonEntry shortEntry;
    shortEntry.NameBytes()[0] = 1;
    // Three events are one short of a shortcut's four modifier words, so the flags stay as they
    // were.
    shortEntry.block.SetEventCount(3);
    RestoreShortcutFlags(shortEntry);
    EXPECT_EQ(shortEntry.NameBytes()[0], 1);
}

} // namespace
} // namespace kavix::test
