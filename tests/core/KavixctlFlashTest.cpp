/*
 * Runs kavixctl as a child process against an emulated mouse or keyboard and checks a firmware
 * update from the file to the version listed afterwards. The emulated device keeps its firmware in
 * the data folder, so one run's update is seen by the next run, and a test can damage that stored
 * firmware between runs. Most tests list the device, flash a file made for it, and list it again;
 * the others check a refusal and a device left without working firmware.
 */
#include "sim/VirtualMouse.h"
#include "support/HexWriter.h"
#include "support/MouseFirmwareFile.h"
#include "util/Utility.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// kavixctl flash against the emulated mouse in a data folder of its own.
class KavixctlFlashTest : public ::testing::Test {
protected:
    struct TRun {
        int status = -1;
        QString out;
        QString err;
    };

    // The simulated device is chosen for each run, while the data folder stays the same for the
    // whole test. The global options come before the command, and the command's own arguments
    // follow.
    TRun Ctl(QStringList args, const QByteArray& input = QByteArray(),
             const QString& simulate = QStringLiteral("mouse")) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runDir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KAVIX_STAGE_DIR "/kavixctl"),
                QStringList{"--data-dir", dataDir.path(), "--simulate=" + simulate} + args);
        p.write(input);
        // Without end of file on its input, a run that asks for confirmation would wait until the
        // 60 seconds are over.
        p.closeWriteChannel();
        TRun r;
        EXPECT_TRUE(p.waitForFinished(60000));
        // A crash gives -1, so it can be taken neither for success (0) nor for a refusal (1).
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // With an offset other than 0 the sum in the file name no longer fits the content.
    QString MouseFile(uint16_t version, int sumOffset = 0) {
        return WriteMouseFirmwareFile(QDir(files.path()), version, sumOffset);
    }

    // A keyboard firmware file of the version, with the header its bootloader checks.
    QString KeyboardFile(uint16_t version) {
        TFirmwareImage image = PatternImage(0x8000, 0xEFFF, static_cast<uint8_t>(version));
        // The header goes in before the name is formed, because the name carries the image's sum.
        PutBootloaderHeader(image, QByteArrayLiteral("Quelt ( 0x3938, 0x1149)"), version);
        const QString path =
            files.filePath(FirmwareFileName(QStringLiteral("QK408RB"), version, image.sum));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The hex text covers the same range the image was made for, 0x8000 to 0xEFFF, which is
        // 0x7000 or 28672 bytes.
        f.write(HexText(image, 0x8000, 0xEFFF));
        return path;
    }

    // The two arguments have to describe the same device; by default both mean the mouse. Each
    // call starts a new process, so the line shows what was stored and not what an earlier run had
    // in memory.
    QString DeviceLine(const QString& model = QStringLiteral("PV21HK5"),
                       const QString& simulate = QStringLiteral("mouse")) {
        const TRun devices = Ctl({"devices"}, QByteArray(), simulate);
        for (const QString& line : devices.out.split('\n')) {
            if (line.startsWith(model)) {
                return line;
            }
        }
        return QString();
    }

    // Every file of the config folder with its content.
    QMap<QString, QByteArray> ConfigFiles() {
        // The map is sorted by file name, so two snapshots compare equal whatever order the folder
        // is read in. Subfolders are not entered.
        QMap<QString, QByteArray> all;
        QDirIterator it(dataDir.filePath("config"), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all.insert(it.fileName(), f.readAll());
        }
        return all;
    }

    // Leaves the model's emulated firmware half written, as an update cut off leaves it: the
    // device then starts as its bootloader or programming interface alone.
    void BreakStoredFirmware(const QString& model, uint16_t version) {
        // The folder may not exist yet, as a test can call this before the first run of the
        // program.
        QDir().mkpath(dataDir.filePath("simulated"));
        // Builds the stored form by hand: a tag of 4 bytes, the version with its low byte first, a
        // zero byte for "not whole", one more zero, and 0x10000 bytes of 0xFF. That makes 8 +
        // 65536 = 65544 bytes, and the emulated device must find exactly this layout.
        QByteArray file("KVFW");
        file += static_cast<char>(version & 0xFF);
        file += static_cast<char>(version >> 8);
        file += '\0'; // not whole
        file += '\0';
        file += QByteArray(0x10000, '\xFF');
        // Opening for writing alone empties an existing file, so firmware stored by an earlier run
        // is replaced completely.
        QFile f(dataDir.filePath("simulated/" + model + ".firmware"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }

    QTemporaryDir dataDir;
    QTemporaryDir runDir;
    QTemporaryDir files;
};

TEST_F(KavixctlFlashTest, UpdatesTheMouseWhichComesBackWithTheNewVersion) {
    // The first listing also creates the config files, so the snapshot has to follow it.
    ASSERT_TRUE(DeviceLine().contains("\t1.02\t")) << DeviceLine().toStdString();
    const QMap<QString, QByteArray> before = ConfigFiles();
    ASSERT_FALSE(before.isEmpty());

    const TRun flash = Ctl({"flash", MouseFile(0x0107), "--yes"});
    EXPECT_EQ(flash.status, 0) << flash.err.toStdString();
    EXPECT_TRUE(flash.out.contains("Data written in ...\n")) << flash.out.toStdString();
    EXPECT_TRUE(flash.out.contains("\n100%\n"));
    EXPECT_TRUE(flash.out.endsWith("Firmware update is successful.\n"));

    EXPECT_TRUE(DeviceLine().contains("\tpresent\t")) << DeviceLine().toStdString();
    EXPECT_TRUE(DeviceLine().contains("\t1.07\t")) << DeviceLine().toStdString();
    // An update may change the firmware but not the user's profiles and settings.
    EXPECT_EQ(ConfigFiles(), before);
}

TEST_F(KavixctlFlashTest, UpdatesTheKeyboardThroughItsBootloader) {
    const QString keyboard = QStringLiteral("keyboard");
    // The versions are written in hexadecimal digits: the 0x0021 flashed below is listed as 0.21.
    ASSERT_TRUE(DeviceLine("QK408RB", keyboard).contains("\t0.15\t"));
    const TRun flash = Ctl({"flash", KeyboardFile(0x0021), "--yes"}, QByteArray(), keyboard);
    EXPECT_EQ(flash.status, 0) << flash.err.toStdString();
    EXPECT_TRUE(flash.out.endsWith("Firmware update is successful.\n")) << flash.out.toStdString();
    EXPECT_TRUE(DeviceLine("QK408RB", keyboard).contains("\tpresent\t"));
    EXPECT_TRUE(DeviceLine("QK408RB", keyboard).contains("\t0.21\t"))
        << DeviceLine("QK408RB", keyboard).toStdString();
}

TEST_F(KavixctlFlashTest, FileThatFailsItsCheckIsNotFlashed) {
    // The name promises a sum one higher than the data has, so the program must stop before
    // anything is written.
    const TRun flash = Ctl({"flash", MouseFile(0x0107, 1), "--yes"});
    EXPECT_EQ(flash.status, 1);
    EXPECT_TRUE(flash.err.contains("Firmware file error!")) << flash.err.toStdString();
    EXPECT_FALSE(flash.out.contains("Data written"));
    EXPECT_TRUE(DeviceLine().contains("\t1.02\t"));
}

TEST_F(KavixctlFlashTest, AsksBeforeWriting) {
    struct TCase {
        QByteArray answer;
        int status;
        const char* version;
    };
    // The refusals come first because the cases share one data folder: the prompt names 1.02 as
    // installed in every round, and only the final "y" replaces it.
    for (const TCase& c :
         {TCase{"n\n", 1, "\t1.02\t"}, TCase{"", 1, "\t1.02\t"}, TCase{"y\n", 0, "\t1.09\t"}}) {
        const TRun flash = Ctl({"flash", MouseFile(0x0109)}, c.answer);
        EXPECT_EQ(flash.status, c.status) << c.answer.toStdString();
        // The prompt shows the version in the file beside the installed one, and its capital N
        // marks refusal as the default, which the empty answer takes.
        EXPECT_TRUE(flash.out.startsWith(
            "Are you sure to update the firmware?\n\n(FW: 1.09, installed: 1.02) [y/N] "))
            << flash.out.toStdString();
        EXPECT_TRUE(DeviceLine().contains(c.version)) << c.answer.toStdString();
    }
}

// A device whose update was cut off is listed as needing firmware, with its node, and takes
// the update, with and without naming its model.
TEST_F(KavixctlFlashTest, DeviceLeftWithoutFirmwareIsListedAndFlashed) {
    struct TCase {
        const char* simulate;
        const char* model;
        uint16_t version;
        bool nameModel;
    };
    // Each row has a version of its own, so the check at the end cannot pass on firmware left by
    // an earlier row for the same model.
    for (const TCase& c :
         {TCase{"keyboard", "QK408RB", 0x0041, true}, TCase{"keyboard", "QK408RB", 0x0042, false},
          TCase{"mouse", "PV21HK5", 0x0143, true}, TCase{"mouse", "PV21HK5", 0x0144, false}}) {
        const QString simulate = QLatin1String(c.simulate);
        const QString model = QLatin1String(c.model);
        // The row before has repaired the device, so the damage is done anew in each round, and
        // before the listing that must show it.
        BreakStoredFirmware(model, 0x0001);
        const QString before = DeviceLine(model, simulate);
        EXPECT_TRUE(before.contains("\tneeds firmware\t")) << before.toStdString();
        // The node of its bootloader or programming interface stands in for the product name.
        EXPECT_TRUE(before.section('\t', 4).startsWith(QStringLiteral("emulated:")))
            << before.toStdString();
        // Comparing with a QLatin1String compares the text; two plain char pointers would compare
        // only addresses.
        const QString file = c.simulate == QLatin1String("keyboard") ? KeyboardFile(c.version)
                                                                     : MouseFile(c.version);
        QStringList args{"flash", file, "--yes"};
        // Without the option, the program has to find the damaged device from the file and from
        // what is connected.
        if (c.nameModel) {
            args << "--model" << model;
        }
        const TRun flash = Ctl(args, QByteArray(), simulate);
        EXPECT_EQ(flash.status, 0)
            << c.model << ' ' << flash.err.toStdString() << flash.out.toStdString();
        EXPECT_TRUE(flash.out.endsWith("Firmware update is successful.\n"))
            << flash.out.toStdString();
        const QString after = DeviceLine(model, simulate);
        EXPECT_TRUE(after.contains("\tpresent\t")) << after.toStdString();
        // FormatVersion gives the form used in the listing, so 0x0143 is looked for as a whole
        // field between tabs.
        EXPECT_TRUE(after.contains(QStringLiteral("\t%1\t").arg(FormatVersion(c.version))))
            << after.toStdString();
    }
}

} // namespace
} // namespace kavix::test
