/*
 * Runs the kavixctl program as a child process against an emulated mouse and checks what its flash
 * command prints, returns and leaves behind. Each run is a new process, so whatever one run hands
 * to the next has to lie in the fixture's temporary folders, which last for one test. A test
 * builds a firmware file, flashes it, and then lists the devices in a further run to see which
 * version the mouse reports.
 */
#include "sim/VirtualMouse.h"
#include "support/HexWriter.h"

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

    // Blocks until the program ends, for at most 60 seconds. All output is read after the end, so
    // a test sees the complete text of both streams.
    TRun Ctl(QStringList args, const QByteArray& input = QByteArray()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runDir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KAVIX_STAGE_DIR "/kavixctl"),
                QStringList{"--data-dir", dataDir.path(), "--simulate=mouse"} + args);
        p.write(input);
        // Closing the channel gives the child end of file on its standard input. A run without
        // input therefore reads an empty answer instead of waiting for one until the timeout.
        p.closeWriteChannel();
        TRun r;
        EXPECT_TRUE(p.waitForFinished(60000));
        // The exit code means something only after a normal exit. A crash becomes -1, which none
        // of the expected statuses matches.
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // A mouse firmware file of the version; the name carries the image sum, or another one.
    QString MouseFile(uint16_t version, int sumOffset = 0) {
        TFirmwareImage image = PatternImage(0xC000, 0xF7FF, static_cast<uint8_t>(version));
        // The version is stored low byte first: 0x0107 puts 0x07 at VERSION_ADDRESS and 0x01
        // behind it. Both bytes go in before ComputeSum, so the sum is taken with the version in
        // place.
        image.bytes[TVirtualMouse::VERSION_ADDRESS] = static_cast<uint8_t>(version & 0xFF);
        image.bytes[TVirtualMouse::VERSION_ADDRESS + 1] = static_cast<uint8_t>(version >> 8);
        image.ComputeSum();
        // The offset changes the sum in the name and not the content, so an offset of 1 gives a
        // file whose name and data disagree by one.
        const QString path = files.filePath(FirmwareFileName(
            QStringLiteral("PV21HK5"), version, static_cast<uint16_t>(image.sum + sumOffset)));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(HexText(image, 0xC000, 0xF7FF));
        return path;
    }

    QString MouseLine() {
        const TRun devices = Ctl({"devices"});
        for (const QString& line : devices.out.split('\n')) {
            if (line.startsWith("PV21HK5")) {
                return line;
            }
        }
        // A null string contains no field text, so a mouse missing from the list fails the
        // caller's check.
        return QString();
    }

    // Every file of the config folder with its content.
    QMap<QString, QByteArray> ConfigFiles() {
        QMap<QString, QByteArray> all;
        QDirIterator it(dataDir.filePath("config"), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all.insert(it.fileName(), f.readAll());
        }
        return all;
    }

    QTemporaryDir dataDir;
    QTemporaryDir runDir;
    QTemporaryDir files;
};

TEST_F(KavixctlFlashTest, UpdatesTheMouseWhichComesBackWithTheNewVersion) {
    // This first run also fills the empty data folder with the config files, so it has to come
    // before the snapshot.
    ASSERT_TRUE(MouseLine().contains("\t1.02\t")) << MouseLine().toStdString();
    const QMap<QString, QByteArray> before = ConfigFiles();
    ASSERT_FALSE(before.isEmpty());

    const TRun flash = Ctl({"flash", MouseFile(0x0107), "--yes"});
    EXPECT_EQ(flash.status, 0) << flash.err.toStdString();
    EXPECT_TRUE(flash.out.contains("Data written in ...\n")) << flash.out.toStdString();
    EXPECT_TRUE(flash.out.contains("\n100%\n"));
    EXPECT_TRUE(flash.out.endsWith("Firmware update is successful.\n"));

    EXPECT_TRUE(MouseLine().contains("\tpresent\t")) << MouseLine().toStdString();
    EXPECT_TRUE(MouseLine().contains("\t1.07\t")) << MouseLine().toStdString();
    EXPECT_EQ(ConfigFiles(), before);
}

TEST_F(KavixctlFlashTest, FileThatFailsItsCheckIsNotFlashed) {
    const TRun flash = Ctl({"flash", MouseFile(0x0107, 1), "--yes"});
    EXPECT_EQ(flash.status, 1);
    EXPECT_TRUE(flash.err.contains("Firmware file error!")) << flash.err.toStdString();
    EXPECT_FALSE(flash.out.contains("Data written"));
    EXPECT_TRUE(MouseLine().contains("\t1.02\t"));
}

TEST_F(KavixctlFlashTest, AsksBeforeWriting) {
    struct TCase {
        QByteArray answer;
        int status;
        const char* version;
    };
    // The cases share one data folder, so the refusals come first and still find 1.02; only the
    // last answer changes the firmware. The empty answer is plain end of input and counts as a
    // refusal.
    for (const TCase& c :
         {TCase{"n\n", 1, "\t1.02\t"}, TCase{"", 1, "\t1.02\t"}, TCase{"y\n", 0, "\t1.09\t"}}) {
        const TRun flash = Ctl({"flash", MouseFile(0x0109)}, c.answer);
        EXPECT_EQ(flash.status, c.status) << c.answer.toStdString();
        EXPECT_TRUE(flash.out.startsWith("Are you sure to update the firmware?\n\n(FW: 1.09)"))
            << flash.out.toStdString();
        EXPECT_TRUE(MouseLine().contains(c.version)) << c.answer.toStdString();
    }
}

} // namespace
} // namespace kavix::test
