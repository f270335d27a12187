/*
 * Drives the firmware update window from the click that opens it to the version the emulated
 * device ends up with. The fixture answers the file dialog itself, so Browse takes whatever
 * chosenFile holds. Steps that need the window up run inside WithWindow and copy what they see
 * into locals; message boxes, the device and the main window are checked after it returns. A
 * derived fixture runs the same route with a keyboard in place of the mouse.
 */
#include "ShellFixture.h"
#include "app/bridges/UpdateWindowShell.h"
#include "sim/VirtualMouse.h"
#include "support/HexWriter.h"
#include "support/MouseFirmwareFile.h"

#include <QDirIterator>
#include <QLineEdit>

namespace kavix::test {
namespace {

// The update window opened from the main window's update button, on the emulated mouse.
class UpdateWindowTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Simulated() is virtual, and SetUp runs on the complete object, so a derived fixture
        // chooses the device here.
        Start({.simulate = Simulated()});
        // No dialog opens. The lambda reads chosenFile when it is called, so a test may set it
        // after SetUp, and it keeps the filter for later checks.
        window->Host().platform.getOpenFileName = [this](QWidget*, const TFileDialogRequest& r) {
            filters << r.filter;
            return chosenFile;
        };
    }

    // With sumOffset 0 the window accepts the file; the test that passes 1 expects it to be
    // refused.
    QString MouseFile(uint16_t version, int sumOffset = 0) {
        return WriteMouseFirmwareFile(QDir(files.path()), version, sumOffset);
    }

    virtual QStringList Simulated() const { return {"mouse"}; }

    // The window object outlives its closing, so tests can still ask it afterwards whether it is
    // running.
    TUpdateWindow* Update() { return window->Host().UpdateWindow().Existing(); }

    // Opens the window with the update button and runs `steps` once it is up; the window
    // closes afterwards.
    void WithWindow(const std::function<void(TUpdateWindow&)>& steps) {
        // Queued before the click, because the steps have to run while the click is still being
        // handled: callers read their results as soon as WithWindow returns.
        QTimer::singleShot(0, window.get(), [this, steps] {
            TUpdateWindow* w = Update();
            // A failed ASSERT leaves this lambda only: the steps are skipped and the test goes on
            // after WithWindow with its initial values.
            ASSERT_TRUE(w && w->Running());
            steps(*w);
            // Also reached when the steps have already closed the window, as in the Cancel test.
            w->CloseWindow();
        });
        ClickElement(Main(), "Update Tool");
    }

    // Maps each file name in the config folder to its contents, without descending into
    // subfolders. Comparing two such maps shows an added, a removed or a changed file.
    QMap<QString, QByteArray> ConfigFiles() {
        QMap<QString, QByteArray> all;
        QDirIterator it(core->Folders().ConfigFolder(), QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all.insert(it.fileName(), f.readAll());
        }
        return all;
    }

    QTemporaryDir files;
    QString chosenFile;
    QStringList filters;
};

TEST_F(UpdateWindowTest, OpensOnTheLocalPageWithEveryElementStyled) {
    WithWindow([](TUpdateWindow& w) {
        TSkin& local = *w.LocalPage();
        TSkin& list = *w.ListPage();
        EXPECT_EQ(local.GetCaption("Caption Title"), "UPDATE");
        EXPECT_EQ(local.GetCaption("Caption Path"), "PATH(LOCAL)");
        EXPECT_EQ(local.GetCaption("Borwse"), "BROWSE");
        EXPECT_EQ(local.GetCaption("Close"), "CLOSE");
        EXPECT_EQ(local.GetCaption("Caption Hint"),
                  "Do not power off and plug in the device and keep it online!");
        EXPECT_TRUE(local.FindButton("Caption Hint")->drawHidden);
        EXPECT_FALSE(local.FindButton("ProgressBar")->enabled);
        EXPECT_EQ(list.GetCaption("Caption Title"), "Online update");
        EXPECT_FALSE(list.FindButton("Update")->enabled);
        EXPECT_FALSE(list.FindButton("Download")->enabled);
        for (int i = 1; i <= 8; ++i) {
            EXPECT_FALSE(list.FindButton(QStringLiteral("DeviceSel%1").arg(i))->visible);
        }
        EXPECT_TRUE(w.BlinkTimer()->isActive());
        EXPECT_EQ(w.BlinkTimer()->interval(), 500);
    });
    EXPECT_FALSE(Update()->Running());
    EXPECT_FALSE(Update()->BlinkTimer()->isActive());
}

TEST_F(UpdateWindowTest, WarningBlinksRedAndWhite) {
    WithWindow([](TUpdateWindow& w) {
        const auto color = [&] {
            return w.LocalPage()->FindButton("Caption Hint")->fonts[0].color;
        };
        EXPECT_EQ(color(), SkinRgb(255, 0, 0));
        // Called directly, so the test need not wait for the 500 ms timer; the second call must
        // bring red back.
        w.Blink();
        EXPECT_EQ(color(), SkinRgb(255, 255, 255));
        w.Blink();
        EXPECT_EQ(color(), SkinRgb(255, 0, 0));
    });
}

TEST_F(UpdateWindowTest, BrowseUpdatesTheMouseAndTheHeaderShowsTheNewVersion) {
    const QMap<QString, QByteArray> before = ConfigFiles();
    // The high byte is shown before the dot and the low byte after it: 0x0107 reads 1.07, the
    // installed 0x0102 reads 1.02.
    chosenFile = MouseFile(0x0107);
    AnswerMessageBox("BUTTON_OK");
    QString state;
    QString shownPath;
    // Chosen so that steps that never ran fail the checks below: a maximum of 0 is not greater
    // than 0, and -1 does not equal it.
    int progress = -1;
    int progressMax = 0;
    WithWindow([&](TUpdateWindow& w) {
        ClickElement(*w.LocalPage(), "Borwse");
        // The click returns once the update is over, so the caption and the bar already hold their
        // final values here.
        state = w.LocalPage()->GetCaption("Caption State");
        progress = w.LocalPage()->FindButton("ProgressBar")->progressValue;
        progressMax = w.LocalPage()->FindButton("ProgressBar")->progressMax;
        // The path stays in sight while the device restarts and the pages change.
        EXPECT_TRUE(w.FileEdit()->isVisible());
        shownPath = w.FileEdit()->text();
    });
    // value(0) gives an empty string when no box appeared, so the comparison fails instead of
    // indexing an empty list.
    EXPECT_EQ(boxMessages.value(0),
              "Are you sure to update the firmware?\n\n(FW: 1.07, installed: 1.02)");
    EXPECT_EQ(state, "Firmware update is successful.");
    // Without this, a bar that was never set up could pass the next check as 0 == 0.
    EXPECT_GT(progressMax, 0);
    EXPECT_EQ(progress, progressMax);
    EXPECT_EQ(shownPath, chosenFile);
    EXPECT_TRUE(filters.value(0).contains("PV21HK5_*.hex")) << filters.value(0).toStdString();
    EXPECT_EQ(Mouse()->firmwareVersion, 0x0107);
    EXPECT_TRUE(Caption("HW Version").contains("1.07")) << Caption("HW Version").toStdString();
    EXPECT_EQ(ConfigFiles(), before);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(UpdateWindowTest, FileThatFailsItsCheckShowsTheErrorAndKeepsThePath) {
    chosenFile = MouseFile(0x0107, 1);
    AnswerMessageBox("BUTTON_OK");
    QString state;
    QString shownPath;
    WithWindow([&](TUpdateWindow& w) {
        ClickElement(*w.LocalPage(), "Borwse");
        state = w.LocalPage()->GetCaption("Caption State");
        shownPath = w.FileEdit()->text();
        // Browse has to be usable again after the error so that another file can be chosen.
        EXPECT_TRUE(w.LocalPage()->FindButton("Borwse")->enabled);
    });
    EXPECT_EQ(boxMessages.value(0), "Firmware file error!");
    EXPECT_TRUE(state.isEmpty()) << state.toStdString();
    EXPECT_EQ(shownPath, chosenFile);
    EXPECT_EQ(Mouse()->firmwareVersion, 0x0102);
}

TEST_F(UpdateWindowTest, CancelShowsTheLocalPageOrClosesWithoutDevice) {
    WithWindow([&](TUpdateWindow& w) {
        ClickElement(*w.ListPage(), "Cancel");
        EXPECT_TRUE(w.Running());
        // The same button now finds no device, and this time it closes the window instead of
        // leaving it running.
        Unplug("PV21HK5");
        ClickElement(*w.ListPage(), "Cancel");
        EXPECT_FALSE(w.Running());
    });
}

// Inherits the helpers but not the mouse tests, since a TEST_F belongs to the fixture it names.
class KeyboardUpdateWindowTest : public UpdateWindowTest {
protected:
    QStringList Simulated() const override { return {"keyboard"}; }
};

TEST_F(KeyboardUpdateWindowTest, BrowseUpdatesTheKeyboardThroughItsBootloader) {
    TFirmwareImage image = PatternImage(0x8000, 0xEFFF, 0x21);
    // The header goes in before the name and the hex text are made, so that both describe the
    // finished image.
    PutBootloaderHeader(image, QByteArrayLiteral("Quelt ( 0x3938, 0x1149)"), 0x0021);
    chosenFile = files.filePath(FirmwareFileName(QStringLiteral("QK408RB"), 0x0021, image.sum));
    QFile f(chosenFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(HexText(image, 0x8000, 0xEFFF));
    // Closing flushes the buffered text; the window opens the file by its path and must find all
    // of it.
    f.close();
    AnswerMessageBox("BUTTON_OK");
    QString state;
    WithWindow([&](TUpdateWindow& w) {
        ClickElement(*w.LocalPage(), "Borwse");
        state = w.LocalPage()->GetCaption("Caption State");
    });
    EXPECT_EQ(state, "Firmware update is successful.");
    EXPECT_EQ(Keyboard()->firmwareVersion, 0x0021);
    // The low byte is shown in hex digits: 0x0021 reads 0.21, not 0.33.
    EXPECT_TRUE(Caption("HW Version").contains("0.21")) << Caption("HW Version").toStdString();
}

} // namespace
} // namespace kavix::test
