// The order of the mouse's writes: its profile files are written only once all five were read,
// the model ini records the start-up profile once the mouse holds it, and a write that did not
// finish is finished at the next attach with the host's profile.
#include "device/mouse/MouseProtocol.h"
#include "macro/FunctionCatalogue.h"
#include "support/FileContents.h"
#include "support/FileFaultScope.h"
#include "support/MouseFixture.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

namespace kavix::test {
namespace {

using namespace MouseCommand;

// A profile of the user's: its own name, DPI level and button 5.
QByteArray UserProfile(int profile, const char* button5) {
    auto record = std::make_unique<TMouseProfileRecord>();
    SetFactoryMouseProfile(*record, profile);
    const std::u16string name = u"MyGame" + QString::number(profile + 1).toStdU16String();
    std::memset(record->name, 0, sizeof record->name);
    std::copy(name.begin(), name.end(), record->name);
    record->settingsImage[MouseSettings::DPI_LEVEL] = static_cast<uint8_t>(profile % 6);
    record->entries[5][0].block = FunctionBlockOf(button5);
    PackMouseProfile(*record);
    return EncodeMouseProfile(*record);
}

TFunctionBlock BlockOnMouse(TVirtualMouse* model, int button) {
    TFunctionBlock block;
    std::memcpy(block.bytes, model->Buttons() + TVirtualMouse::BLOCK_SIZE * button,
                sizeof block.bytes);
    return block;
}

class MouseWriteOrderTest : public MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        ASSERT_TRUE(memoryDir.isValid());
    }

    void WriteUserProfiles() {
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            WriteAll(ProfilePath(p), UserProfile(p, p % 2 == 0 ? "DpiInc" : "DpiDec"));
            files[p] = ReadAll(ProfilePath(p));
        }
    }

    // An emulated mouse whose memory lives on across unplugs, as a real one's does.
    std::unique_ptr<TVirtualMouse> KeepingMouse() {
        auto model = std::make_unique<TVirtualMouse>();
        model->SetStorageFolder(memoryDir.path());
        return model;
    }

    // The program starts again: a new class reads the data folder.
    void Restart() { real = std::make_unique<TClassDevicePV21HK5>(context); }

    QString Ini(const char* key) {
        TIniFile ini(real->ModelIniPath());
        return ini.ReadString(QStringLiteral("Setting"), QLatin1String(key), QStringLiteral("-"));
    }

    QTemporaryDir memoryDir;
    std::array<QByteArray, PROFILE_COUNT> files;
};

// One damaged byte in the mouse's memory makes the attach of a read-only command write the
// mouse back; the profiles not read yet keep their files.
TEST_F(MouseWriteOrderTest, ARepairAtAttachKeepsTheProfilesNotReadYet) {
    for (const int block : {-1, 3}) {
        SCOPED_TRACE(block < 0 ? "settings" : "button 3");
        WriteUserProfiles();
        Restart();
        auto model = std::make_unique<TVirtualMouse>();
        model->DamageChecksum(block);
        PlugMouse(std::move(model));
        ASSERT_TRUE(real->ready);
        ASSERT_EQ(CountOf(BEGIN_WRITE), 1) << "the mouse was written back";
        for (int p = 1; p < PROFILE_COUNT; ++p) {
            EXPECT_TRUE(ReadAll(ProfilePath(p)) == files[p]) << "profile " << p + 1;
        }
        EXPECT_EQ(QString::fromUtf16(real->Profile(0).name), QStringLiteral("MyGame1"));
        Unplug(hid);
        sent.clear();
    }
}

// A write cut off before the first command, or after some blocks, leaves the start-up profile
// that the model ini records as it was and says which profile the mouse was being given; the
// next attach, in this run or the next, gives the mouse that profile from the host.
TEST_F(MouseWriteOrderTest, AnUnfinishedWriteIsWrittenAgainAtTheNextAttach) {
    struct TCase {
        const char* what;
        int skip; // output reports that pass before the mouse leaves
        bool restart;
    } const cases[] = {
        {"before the first command, next run", 0, true},
        {"after button 0, same run", 1 + 1 + 10, false},
        {"after button 0, next run", 1 + 1 + 10, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(memoryDir.filePath("PV21HK5.mem"));
        WriteUserProfiles();
        Restart();
        PlugMouse(KeepingMouse());
        ASSERT_TRUE(real->ready);
        ASSERT_EQ(real->startupProfile, 0);
        real->LoadProfiles(-1);
        // Profile 3 becomes the start-up profile with buttons 0 and 1 of its own.
        real->SelectProfile(3);
        real->Profile(3).entries[0][0].block = FunctionBlockOf("DpiCycle");
        real->Profile(3).entries[1][0].block = FunctionBlockOf("MouseBtnLeft");
        hid->SetFault(TEmulatedFault::UnplugDuringTransfer, c.skip);
        EXPECT_FALSE(real->WriteDevice(true, false));
        Pump();
        ASSERT_FALSE(real->IsPresent());
        EXPECT_EQ(Ini("ActiveProfile"), QStringLiteral("0"));
        EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("3"));

        if (c.restart) {
            Restart();
            EXPECT_EQ(real->startupProfile, 3);
        }
        TVirtualMouse* raw = PlugMouse(KeepingMouse());
        ASSERT_TRUE(real->ready);
        EXPECT_EQ(real->startupProfile, 3);
        EXPECT_EQ(BlockOnMouse(raw, 0), FunctionBlockOf("DpiCycle"));
        EXPECT_EQ(BlockOnMouse(raw, 1), FunctionBlockOf("MouseBtnLeft"));
        EXPECT_EQ(BlockOnMouse(raw, 5), FunctionBlockOf("DpiDec"));
        EXPECT_EQ(raw->Settings()[MouseSettings::DPI_LEVEL], 3);
        TMouseProfileRecord saved;
        ASSERT_TRUE(DecodeMouseProfile(ReadAll(ProfilePath(3)), saved));
        EXPECT_EQ(saved.entries[1][0].block, FunctionBlockOf("MouseBtnLeft"));
        EXPECT_EQ(saved.settingsImage[MouseSettings::DPI_LEVEL], 3);
        EXPECT_EQ(Ini("ActiveProfile"), QStringLiteral("3"));
        EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("-"));
        Unplug(hid);
        // The next case starts from profile 0 again.
        TIniFile(real->ModelIniPath()).WriteString("Setting", "ActiveProfile", "0");
    }
}

// Without its mark in the model ini a write cut off could not be finished: on a full disk the
// mouse gets no write command at all, keeps what it holds, and the write fails.
TEST_F(MouseWriteOrderTest, AWriteWhoseMarkCannotBeSavedIsNotBegun) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "apply");
        WriteUserProfiles();
        Restart();
        TVirtualMouse* raw = PlugMouse();
        ASSERT_TRUE(real->ready);
        real->LoadProfiles(-1);
        real->SelectProfile(3);
        real->Profile(3).entries[0][0].block = FunctionBlockOf("DpiCycle");
        const std::vector<uint8_t> held = raw->Memory();
        const int failures = real->DeviceWriteFailures();
        ClearSent();
        TFileFaultScope faults;
        faults.Fail(TFileStep::Rename, ENOSPC, QStringLiteral("PV21HK5_config.ini"));
        if (reset) {
            real->ResetProfile();
        } else {
            real->ApplySettings(true);
        }
        faults.Heal();
        for (const uint8_t code : {BEGIN_WRITE, WRITE_SETTINGS, ERASE_BLOCK, WRITE_BUTTONS}) {
            EXPECT_EQ(CountOf(code), 0) << "command " << int(code);
        }
        EXPECT_TRUE(raw->Memory() == held);
        EXPECT_FALSE(real->LastWriteSucceeded());
        EXPECT_EQ(real->DeviceWriteFailures(), failures + 1);
        ASSERT_FALSE(faults.said.isEmpty());
        EXPECT_TRUE(faults.said[0].contains("PV21HK5_config.ini")) << faults.said[0].toStdString();
        EXPECT_EQ(Ini("ActiveProfile"), QStringLiteral("0"));
        EXPECT_EQ(Ini("PendingProfile"), QStringLiteral("-"));
        Unplug(hid);
    }
}

} // namespace
} // namespace kavix::test
