/*
 * Checks how a mouse profile leaves the program as a file and comes back, through the window's
 * ExportProfile and ImportProfile. A test puts the user's choice into the answer member, makes the
 * call, and then compares the dialog requests, the file, the profile record and the emulated mouse
 * with copies taken before. An exchange file is as large as one whole TMouseProfileRecord, the
 * same size as the program's own profile files, so those serve as ready import data. One test
 * needs no shell and looks at the Qt file dialog itself.
 */
#include "ShellFixture.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseProtocol.h"
#include "sim/VirtualMouse.h"

#include <QFileDialog>
#include <QFileInfo>
#include <cstring>
#include <optional>

namespace kavix::test {
namespace {

// The shell with the emulated mouse shown; the file dialogs are doubles that record what they
// were offered and answer with a path a test sets (empty: the user cancels).
class ProfileExchangeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(exchangeDir.isValid());
        Start({.simulate = {"mouse"}});
        ASSERT_EQ(core->registry.currentDevice, 1);
        // The two pointers are the two ends of the connection: this one is the driver's object
        // with the profile records, and the device pointer below is the emulated hardware, which
        // shows what really arrived.
        mouse = dynamic_cast<TClassDevicePV21HK5*>(Mouse());
        ASSERT_NE(mouse, nullptr);
        auto* emulated = core->Emulated()->Find("PV21HK5");
        ASSERT_NE(emulated, nullptr);
        device = dynamic_cast<TVirtualMouse*>(emulated->Model());
        ASSERT_NE(device, nullptr);
        // The doubles can be put in only after Start, as they belong to the window's host. They
        // read the answer at each call, so a test can change it between two dialogs.
        THostServices::TPlatform& platform = window->Host().platform;
        platform.getSaveFileName = [this](QWidget*, const TFileDialogRequest& request) {
            saveRequests.push_back(request);
            return answer;
        };
        platform.getOpenFileName = [this](QWidget*, const TFileDialogRequest& request) {
            openRequests.push_back(request);
            return answer;
        };
    }

    QString ExchangeFile(const QString& name) const { return exchangeDir.filePath(name); }
    // The record's bytes; compared with EXPECT_TRUE, as a failure would print all 43 KB.
    QByteArray Record(int profile) const {
        // The bytes are copied, so a record saved before an action does not follow later changes.
        return QByteArray(reinterpret_cast<const char*>(mouse->Profile(profile).Bytes()),
                          sizeof(TMouseProfileRecord));
    }
    // What a path holds, or nothing when there is no file.
    static std::optional<QByteArray> Content(const QString& path) {
        // A missing file must differ from an empty one, or a file newly created by an export could
        // go unnoticed.
        if (!QFileInfo::exists(path)) {
            return std::nullopt;
        }
        return ReadAll(path);
    }
    static void SetName(TMouseProfileRecord& record, const QString& name) {
        // Clears the whole field first, so no rest of a longer old name remains. The new name must
        // leave room for a terminating zero, because Name reads up to the first one.
        std::memset(record.name, 0, sizeof record.name);
        std::memcpy(record.name, name.utf16(), sizeof(char16_t) * name.size());
    }
    static QString Name(const TMouseProfileRecord& record) {
        return QString::fromUtf16(record.name);
    }

    QTemporaryDir exchangeDir;
    TClassDevicePV21HK5* mouse = nullptr;
    TVirtualMouse* device = nullptr;
    QString answer;
    std::vector<TFileDialogRequest> saveRequests;
    std::vector<TFileDialogRequest> openRequests;
};

TEST_F(ProfileExchangeTest, ExportThenImportIntoAnotherProfile) {
    // A reference into the driver's own record: the edits below are what the export finds, with no
    // OK in between.
    TMouseProfileRecord& source = mouse->Profile(0);
    SetName(source, "Sniper/Night");
    source.settingsImage[MouseSettings::POLLING] = 2;
    source.settingsImage[MouseSettings::DPI_LEVEL] = 3;
    const QString gamePath = "C:\\Games\\game.exe";
    std::memcpy(source.gamePath, gamePath.utf16(), sizeof(char16_t) * gamePath.size());

    answer = ExchangeFile("night.PV21HK5");
    ASSERT_TRUE(window->Host().ExportProfile(0));
    ASSERT_EQ(saveRequests.size(), 1u);
    // Only the proposed file name changes: the slash of Sniper/Night becomes an underscore here,
    // while the record keeps it, as the name after the import shows.
    EXPECT_EQ(saveRequests[0].proposedName, "Sniper_Night") << "a name never names a folder";
    EXPECT_EQ(saveRequests[0].defaultExtension, ".PV21HK5");
    EXPECT_EQ(saveRequests[0].filter, "PV21HK5 Profile (*.PV21HK5)");
    EXPECT_EQ(QFileInfo(answer).size(), qint64(sizeof(TMouseProfileRecord)));

    // The target becomes the current profile before the import, so that the import has to reach
    // the mouse too and not only the record.
    window->ChooseProfile(2, 1);
    ASSERT_EQ(mouse->currentProfile, 2);
    ASSERT_TRUE(device->LiveSettings().has_value());
    // The mouse must not hold the exported value yet, or finding 2 there after the import would
    // prove nothing.
    EXPECT_NE((*device->LiveSettings())[MouseSettings::POLLING], 2);
    // Taken after the export, so the later comparison shows that importing into profile 2 leaves
    // profile 0 alone.
    const QByteArray untouched = Record(0);

    ASSERT_TRUE(window->Host().ImportProfile(2));
    ASSERT_EQ(openRequests.size(), 1u);
    EXPECT_EQ(openRequests[0].defaultExtension, ".PV21HK5");
    EXPECT_EQ(openRequests[0].filter, "PV21HK5 Profile (*.PV21HK5)");

    const TMouseProfileRecord& imported = mouse->Profile(2);
    EXPECT_EQ(Name(imported), "Sniper/Night");
    EXPECT_EQ(QString::fromUtf16(imported.gamePath), gamePath);
    EXPECT_EQ(imported.settingsImage[MouseSettings::POLLING], 2);
    EXPECT_EQ(std::memcmp(imported.buttonImage, source.buttonImage, sizeof source.buttonImage), 0);
    EXPECT_TRUE(Record(0) == untouched);
    EXPECT_EQ(mouse->currentProfile, 2);
    // Selecting the current profile again shows the imported settings on the mouse.
    ASSERT_TRUE(device->LiveSettings().has_value());
    EXPECT_EQ((*device->LiveSettings())[MouseSettings::POLLING], 2);
    EXPECT_EQ((*device->LiveSettings())[MouseSettings::DPI_LEVEL], 3);
}

TEST_F(ProfileExchangeTest, CancelledDialogsDoNothing) {
    const QByteArray before = Record(1);
    const auto files = QDir(DataFile("config")).entryList(QDir::Files);
    answer.clear();
    EXPECT_FALSE(window->Host().ExportProfile(1));
    EXPECT_FALSE(window->Host().ImportProfile(1));
    // Each dialog was opened once, so the two refusals come from the cancel and not from an
    // earlier step.
    EXPECT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(openRequests.size(), 1u);
    EXPECT_TRUE(Record(1) == before);
    EXPECT_EQ(QDir(DataFile("config")).entryList(QDir::Files), files);
    EXPECT_TRUE(QDir(exchangeDir.path()).isEmpty());
}

// No class's own profile file is written by an export or read by an import, also through a
// link; the keyboard's file holds a valid mouse profile, so only the check keeps it out.
TEST_F(ProfileExchangeTest, DialogsStartInTheDataFoldersConfigFolder) {
    // A cancel is enough here, since the doubles record the request before they answer.
    answer.clear();
    window->Host().ExportProfile(0);
    window->Host().ImportProfile(0);
    ASSERT_EQ(saveRequests.size(), 1u);
    ASSERT_EQ(openRequests.size(), 1u);
    // The folder is compared as text, so the slash at the end counts.
    const QString config = DataFile("config/");
    ASSERT_TRUE(QFileInfo(config).isDir());
    EXPECT_EQ(saveRequests[0].folder, config);
    // Profiles count from 0 in the code and from 1 in their names. The extension is not part of
    // the proposal; it travels in its own field of the request.
    EXPECT_EQ(saveRequests[0].proposedName, "PROFILE1");
    EXPECT_EQ(openRequests[0].folder, config);
}

// The desktop's dialogs themselves: they open in the requested folder, and a save dialog
// proposes its name inside that folder, whatever the working folder is.
TEST(FileDialogs, StartInTheRequestedFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString config = folder.filePath("config/");
    ASSERT_TRUE(QDir().mkpath(config));
    const TFileDialogRequest request{config, "PROFILE1", ".PV21HK5", "PV21HK5 Profile (*.PV21HK5)"};
    // The same request prepares both kinds of dialog; only the one for saving is checked for a
    // proposed name.
    for (const bool save : {true, false}) {
        QFileDialog dialog;
        PrepareFileDialog(dialog, request, save);
        // Both sides go through absolutePath, which drops the slash at the end of the requested
        // folder.
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(config).absolutePath()) << save;
        if (save) {
            EXPECT_EQ(dialog.selectedFiles().value(0), QDir(config).filePath("PROFILE1.PV21HK5"));
        }
    }
}

TEST_F(ProfileExchangeTest, OwnProfileFilesOfEveryClassAreRefused) {
    const QString mouseFile = mouse->ProfileFilePath(1);
    const QString keyboardFile = DataFile("config/Default3.QK408RB");
    WriteAll(keyboardFile, ReadAll(mouse->ProfileFilePath(0)));
    const QString link = ExchangeFile("link.PV21HK5");
    // The link lies outside the config folder and has a harmless name, so it can be refused only
    // by following it to its target.
    ASSERT_TRUE(QFile::link(mouse->ProfileFilePath(3), link));

    for (const QString& path : {mouseFile, keyboardFile, link}) {
        SCOPED_TRACE(path.toStdString());
        // Reading goes through a link, so for the third path this watches the profile file behind
        // it.
        const auto fileBefore = Content(path);
        const QByteArray recordBefore = Record(2);
        answer = path;
        EXPECT_FALSE(window->Host().ExportProfile(2));
        EXPECT_TRUE(Content(path) == fileBefore) << "the file changed";
        EXPECT_FALSE(window->Host().ImportProfile(2));
        EXPECT_TRUE(Record(2) == recordBefore) << "the record changed";
    }
    EXPECT_EQ(Name(mouse->Profile(2)), "PROFILE3");
}

TEST_F(ProfileExchangeTest, DamagedImportFileChangesNothing) {
    const QByteArray valid = ReadAll(mouse->ProfileFilePath(0));
    ASSERT_EQ(valid.size(), qint64(sizeof(TMouseProfileRecord)));
    QByteArray badChecksum = valid;
    // An XOR with a value other than zero always changes the byte, while the size stays right, so
    // only the checksum can give this file away.
    badChecksum[100] = char(badChecksum[100] ^ 0x5A);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte short", valid.left(valid.size() - 1)},
        {"one byte long", valid + 'x'},
        {"bad checksum", badChecksum},
    };
    // With profile 2 current, a damaged import that got through could also show in the live
    // settings of the mouse.
    window->ChooseProfile(2, 1);
    const auto liveBefore = device->LiveSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = ExchangeFile("damaged.PV21HK5");
        WriteAll(path, c.bytes);
        const QByteArray before = Record(2);
        answer = path;
        EXPECT_FALSE(window->Host().ImportProfile(2));
        EXPECT_TRUE(Record(2) == before) << "the record changed";
        EXPECT_EQ(device->LiveSettings(), liveBefore);
    }
    // This file is never written, so the import meets a path that does not exist.
    answer = ExchangeFile("missing.PV21HK5");
    EXPECT_FALSE(window->Host().ImportProfile(2));
    EXPECT_EQ(Name(mouse->Profile(2)), "PROFILE3");
}

} // namespace
} // namespace kavix::test
