// The order of the keyboard's writes: its profile files are written only once all five were
// read, the model ini records the start-up profile once the keyboard holds it, and a write that
// did not finish is finished at the next attach with the host's profile.
#include "macro/FunctionCatalogue.h"
#include "support/FileContents.h"
#include "support/FileFaultScope.h"
#include "support/KeyboardFixture.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace kavix::test {
namespace {

using namespace KeyboardCommand;

// A macro that types one key, identified.
TFunctionBlock Typing(uint16_t usage) {
    TFunctionBlock block = MacroTemplateBlock();
    block.SetRepeatCount(1);
    block.SetEvents({usage, static_cast<uint16_t>(0x4000 | usage)});
    return block;
}

// A profile of the user's: its own name, brightness and G1 on every layer.
std::unique_ptr<TKeyboardProfileRecord> UserProfile(int profile, uint16_t usage) {
    auto record = std::make_unique<TKeyboardProfileRecord>();
    SetFactoryKeyboardProfile(*record, profile);
    const std::u16string name = u"MyGame" + QString::number(profile + 1).toStdU16String();
    std::memset(record->name, 0, sizeof record->name);
    std::copy(name.begin(), name.end(), record->name);
    record->Settings()[KeyboardSettings::BRIGHTNESS] = 1;
    for (int k = 0; k < TKeyboardProfileRecord::ENTRY_COUNT; ++k) {
        IdentifyButtonFunction(record->entries[k].block);
    }
    for (int layer = 0; layer < 3; ++layer) {
        record->entries[5 * layer].block = Typing(usage);
    }
    PackKeyboardProfile(*record);
    return record;
}

class KeyboardWriteOrderTest : public KeyboardFixture {
protected:
    void SetUp() override {
        KeyboardFixture::SetUp();
        ASSERT_TRUE(memoryDir.isValid());
    }

    // Five profile files of the user's, each with its own G1.
    void WriteUserProfiles() {
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            WriteAll(keyboard->ProfileFilePath(p),
                     EncodeKeyboardProfile(*UserProfile(p, static_cast<uint16_t>(0x04 + p))));
            files[p] = ReadAll(keyboard->ProfileFilePath(p));
        }
    }

    // An emulated keyboard whose memory lives on across unplugs, as a real one's does.
    std::unique_ptr<TVirtualKeyboard> KeepingKeyboard() {
        auto model = std::make_unique<TVirtualKeyboard>();
        model->SetStorageFolder(memoryDir.path());
        return model;
    }

    // The program starts again: a new class reads the data folder.
    void Restart() { keyboard = std::make_unique<TProbeKeyboard>(context); }

    QString Ini(const char* key) {
        TIniFile ini(keyboard->ModelIniPath());
        return ini.ReadString(QStringLiteral("Setting"), QLatin1String(key), QStringLiteral("-"));
    }

    // What the data folder holds (the model ini and config/), to put back as a killed program
    // leaves it.
    QHash<QString, QByteArray> SnapshotDataFolder() {
        QHash<QString, QByteArray> files;
        for (const QString& folder : {dataDir.path(), dataDir.path() + "/config"}) {
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
                files.insert(info.filePath(), ReadAll(info.filePath()));
            }
        }
        return files;
    }
    void RestoreDataFolder(const QHash<QString, QByteArray>& files) {
        for (const QString& folder : {dataDir.path(), dataDir.path() + "/config"}) {
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
                if (!files.contains(info.filePath())) {
                    QFile::remove(info.filePath());
                }
            }
        }
        for (auto it = files.begin(); it != files.end(); ++it) {
            WriteAll(it.key(), it.value());
        }
    }

    int KeyOnKeyboard(TVirtualKeyboard* model, int k) {
        TFunctionBlock block;
        std::memcpy(block.bytes, model->Block(k), sizeof block.bytes);
        return block.Event(0);
    }

    QTemporaryDir memoryDir;
    std::array<QByteArray, PROFILE_COUNT> files;
};

// A read-only start (the command line binds the devices before it reads the profiles) whose
// attach must write the keyboard back leaves every other profile file as it was.
TEST_F(KeyboardWriteOrderTest, ARepairAtAttachKeepsTheProfilesNotReadYet) {
    struct TCase {
        const char* what;
        std::function<void(TVirtualKeyboard&)> damage;
    } const cases[] = {
        {"factory keys not identified",
         [](TVirtualKeyboard&) {
         }},
        {"settings checksum",
         [](TVirtualKeyboard& k) {
             k.DamageChecksum(-1);
         }},
        {"key 7 checksum",
         [](TVirtualKeyboard& k) {
             k.DamageChecksum(7);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserProfiles();
        Restart();
        auto model = std::make_unique<TVirtualKeyboard>();
        c.damage(*model);
        TVirtualKeyboard* raw = PlugKeyboard(std::move(model));
        ASSERT_TRUE(keyboard->ready);
        ASSERT_EQ(raw->CommandCount(BEGIN_WRITE), 1) << "the keyboard was written back";
        for (int p = 1; p < PROFILE_COUNT; ++p) {
            EXPECT_TRUE(ReadAll(keyboard->ProfileFilePath(p)) == files[p]) << "profile " << p + 1;
        }
        EXPECT_EQ(QString::fromUtf16(keyboard->Profile(0).name), QStringLiteral("MyGame1"));
        Unplug(hid);
    }
}

// A reset that is killed once the keyboard went back to its factory memory: the next start
// neither takes that memory into the start-up profile nor writes factory data into the others.
TEST_F(KeyboardWriteOrderTest, AResetKilledAfterTheFactoryCommandIsFinishedAtTheNextAttach) {
    WriteUserProfiles();
    Restart();
    TVirtualKeyboard* raw = PlugKeyboard(KeepingKeyboard());
    keyboard->LoadProfiles(-1);
    ASSERT_EQ(keyboard->startupProfile, 0);
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        files[p] = ReadAll(keyboard->ProfileFilePath(p)); // the attach took the keyboard's keys
    }
    keyboard->SelectProfile(2);
    QHash<QString, QByteArray> atKill;
    raw->onCommandTaken = [&](uint8_t command) {
        if (command == FACTORY_RESET) {
            atKill = SnapshotDataFolder();
            hid->SetFault(TEmulatedFault::UnplugDuringTransfer);
        }
    };
    keyboard->ResetProfile();
    Pump();
    ASSERT_FALSE(atKill.isEmpty());
    keyboard.reset();
    RestoreDataFolder(atKill);

    Restart();
    raw = PlugKeyboard(KeepingKeyboard());
    ASSERT_TRUE(keyboard->ready);
    for (int p : {0, 1, 3, 4}) {
        EXPECT_TRUE(ReadAll(keyboard->ProfileFilePath(p)) == files[p]) << "profile " << p + 1;
    }
    // The reset profile is the start-up profile, and the keyboard holds it (factory G1: O).
    EXPECT_EQ(keyboard->startupProfile, 2);
    EXPECT_EQ(QString::fromUtf16(keyboard->Profile(2).name), QStringLiteral("PROFILE3"));
    EXPECT_EQ(KeyOnKeyboard(raw, 0), 0x12);
    EXPECT_EQ(Ini("ActiveProfile"), QStringLiteral("2"));
    EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("-"));
}

// The keyboard goes away after some key blocks of a write: every block it holds is whole, yet
// the host's profile is what it gets at the next attach, in this run or the next.
TEST_F(KeyboardWriteOrderTest, AWriteCutOffAfterSomeBlocksIsWrittenAgainAtTheNextAttach) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "next run" : "same run");
        QFile::remove(memoryDir.filePath("QK408RB.mem"));
        WriteUserProfiles();
        Restart();
        PlugKeyboard(KeepingKeyboard());
        ASSERT_TRUE(keyboard->ready);
        ASSERT_TRUE(keyboard->WriteDevice(false, false)); // settled
        // G1 and G2 of M1 change; the keyboard leaves before G2's first chunk.
        keyboard->Profile(0).entries[0].block = Typing(0x1E);
        keyboard->Profile(0).entries[1].block = Typing(0x1F);
        ClearSent();
        // Status, begin, the settings image, then G1 in five chunks.
        hid->SetFault(TEmulatedFault::UnplugDuringTransfer, 8);
        EXPECT_FALSE(keyboard->WriteDevice(true, false));
        Pump();
        ASSERT_FALSE(keyboard->IsPresent());
        EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("0"));
        if (restart) {
            Restart();
        }
        TVirtualKeyboard* raw = PlugKeyboard(KeepingKeyboard());
        ASSERT_TRUE(keyboard->ready);
        EXPECT_EQ(KeyOnKeyboard(raw, 0), 0x1E);
        EXPECT_EQ(KeyOnKeyboard(raw, 1), 0x1F);
        EXPECT_EQ(keyboard->Profile(0).entries[1].block.Event(0), 0x1F);
        auto saved = std::make_unique<TKeyboardProfileRecord>();
        ASSERT_TRUE(DecodeKeyboardProfile(ReadAll(keyboard->ProfileFilePath(0)), *saved));
        EXPECT_EQ(saved->entries[1].block.Event(0), 0x1F);
        EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("-"));
        Unplug(hid);
    }
}

// The start-up profile is recorded once the keyboard answered the end of the write; until then
// the model ini says that a write is under way, and which profile it gives the keyboard.
TEST_F(KeyboardWriteOrderTest, TheStartupProfileIsRecordedOnceTheEndOfTheWriteIsAnswered) {
    TVirtualKeyboard* raw = PlugKeyboard();
    keyboard->LoadProfiles(-1);
    keyboard->SelectProfile(3);
    raw->HoldAnswerTo(END_WRITE);
    QString activeWhileHeld;
    QString pendingWhileHeld;
    QTimer release;
    release.setInterval(1);
    QObject::connect(&release, &QTimer::timeout, [&] {
        if (raw->HasHeldAnswer()) {
            activeWhileHeld = Ini("ActiveProfile");
            pendingWhileHeld = Ini("PendingProfile");
            raw->ReleaseHeldAnswer();
        }
    });
    release.start();
    EXPECT_TRUE(keyboard->WriteDevice(true, false));
    EXPECT_EQ(activeWhileHeld, QStringLiteral("0"));
    EXPECT_EQ(pendingWhileHeld, QStringLiteral("3"));
    EXPECT_EQ(Ini("ActiveProfile"), QStringLiteral("3"));
    EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("-"));
}

// Blocks read from a profile file are identified as they are read: activating a factory or an
// imported profile sends identified keys, and the next attach finds nothing to fix.
TEST_F(KeyboardWriteOrderTest, ProfilesReadFromFilesSendIdentifiedKeys) {
    // Factory profiles as an older version wrote them, with function code 0 on every key.
    auto unidentified = std::make_unique<TKeyboardProfileRecord>();
    SetFactoryKeyboardProfile(*unidentified, 2);
    for (TButtonEntry& entry : unidentified->entries) {
        entry.block.SetFunctionCode(0);
    }
    PackKeyboardProfile(*unidentified);
    const QString importFile = dataDir.filePath("import.QK408RB");
    WriteAll(importFile, EncodeKeyboardProfile(*unidentified));
    WriteAll(keyboard->ProfileFilePath(2), EncodeKeyboardProfile(*unidentified));
    struct TCase {
        const char* what;
        int profile;
        bool import;
    } const cases[] = {{"factory profile from its file", 2, false}, {"imported profile", 3, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TVirtualKeyboard* raw = PlugKeyboard(KeepingKeyboard());
        keyboard->LoadProfiles(-1);
        if (c.import) {
            ASSERT_TRUE(keyboard->ImportProfile(c.profile, importFile));
        }
        for (const TButtonEntry& entry : keyboard->Profile(c.profile).entries) {
            EXPECT_NE(entry.block.FunctionCode(), 0);
        }
        keyboard->SelectProfile(c.profile);
        ASSERT_TRUE(keyboard->WriteDevice(true, false));
        for (int k = 0; k < 15; ++k) {
            EXPECT_NE(raw->Block(k)[1], 0) << k;
        }
        Unplug(hid);
        ClearSent();
        PlugKeyboard(KeepingKeyboard());
        EXPECT_EQ(CountOf(BEGIN_WRITE), 0) << "nothing to fix";
        Unplug(hid);
    }
}

// Without its mark in the model ini a write cut off could not be finished: on a full disk the
// keyboard gets no write command at all (neither a reset's factory command), keeps what it
// holds, and the write fails.
TEST_F(KeyboardWriteOrderTest, AWriteWhoseMarkCannotBeSavedIsNotBegun) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "apply");
        WriteUserProfiles();
        Restart();
        TVirtualKeyboard* raw = PlugKeyboard();
        ASSERT_TRUE(keyboard->ready);
        keyboard->LoadProfiles(-1);
        keyboard->SelectProfile(2);
        keyboard->Profile(2).entries[0].block = Typing(0x1E);
        const std::vector<uint8_t> held = raw->Memory();
        const int failures = keyboard->DeviceWriteFailures();
        ClearSent();
        TFileFaultScope faults;
        faults.Fail(TFileStep::Rename, ENOSPC, QStringLiteral("QK408RB_config.ini"));
        if (reset) {
            keyboard->ResetProfile();
        } else {
            keyboard->ApplySettings(true);
        }
        faults.Heal();
        for (const uint8_t code :
             {BEGIN_WRITE, WRITE_SETTINGS, WRITE_BUTTONS, END_WRITE, FACTORY_RESET}) {
            EXPECT_EQ(CountOf(code), 0) << "command " << int(code);
        }
        EXPECT_TRUE(raw->Memory() == held);
        EXPECT_FALSE(keyboard->LastWriteSucceeded());
        EXPECT_EQ(keyboard->DeviceWriteFailures(), failures + 1);
        ASSERT_FALSE(faults.said.isEmpty());
        EXPECT_TRUE(faults.said[0].contains("QK408RB_config.ini")) << faults.said[0].toStdString();
        EXPECT_EQ(Ini("ActiveProfile"), QStringLiteral("0"));
        EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("-"));
        Unplug(hid);
    }
}

} // namespace
} // namespace kavix::test
