#pragma once

#include "realx/XSession.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kavix::realx {

// One end-to-end test: the staged kavix-driver on the shared real X session (Xvfb, openbox,
// trayer; started by the suite's fixture, its display in $KAVIX_REALX_SESSION/display) with a
// data folder, runtime folder, home and font configuration of its own. Tests drive it through
// XTest, look at its windows' pixels, and read the results from the data folder, the emulated
// devices' memory files and kavixctl once it has ended. Without a session the test is skipped.
class RealXTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the driver (`--simulate` with the models given, all when empty) and waits until its
    // main window is shown. Fails the test when it does not come up.
    void StartDriver(const QStringList& models = {}, const QStringList& extra = {});
    // Starts the driver with no emulated device (and none of the machine's plugged in: its
    // window stays hidden) and waits until it answers a second copy.
    void StartDriverWithoutDevices();
    // Waits until the main window is shown, has the focus and follows the pointer: the element
    // `lit` lights up under it.
    void WaitForMainWindow(const QString& lit = QStringLiteral("Ok"));
    // Starts another copy with these arguments and waits until it ends (the start switches go
    // to the running copy); its exit status.
    int RunSecondCopy(const QStringList& arguments);
    // Ends the driver as the session's end does (SIGTERM) and waits for it; true when it ended
    // in time with status 0.
    bool EndDriver();
    int64_t DriverPid() const { return driver ? driver->processId() : -1; }
    QString DriverOutput();

    // Ends (false) or starts again (true) the session's tray host; true when it worked. A test
    // that ends it starts it again before it ends.
    bool SetTray(bool running);
    // The tray's window (the tray host's), when one runs.
    std::optional<TXWindow> TrayWindow() const;

    // kavixctl on the same data folder; its standard output, and the status in `status`.
    QString Ctl(const QStringList& arguments, int* status = nullptr);

    // The staged skin description (by file name, "skin_main.ini").
    TSkinFile Skin(const QString& file) const;
    // A skin drawn in a window of the program: the window itself, or a page at `origin` in it.
    struct TView {
        TXWindow window;
        QString skin;
        QPoint origin;
    };
    // The program's window drawn from this skin, waited for.
    std::optional<TView> WaitForSkinWindow(const QString& skinFile,
                                           std::chrono::milliseconds bound = 10s) const;
    // The main window and a page of it (at the main skin's "Page Pos").
    TView MainView() const;
    TView PageView(const QString& pageSkin) const;
    // True once no window of the program is drawn from this skin.
    bool WaitForSkinWindowGone(const QString& skinFile,
                               std::chrono::milliseconds bound = 10s) const;
    // The root position of an element, at its centre or at `offset` from its top left.
    QPoint ElementPoint(const TView& view, const QString& element,
                        std::optional<QPoint> offset = {}) const;
    // Moves onto the element, then clicks it.
    void ClickElement(const TView& view, const QString& element, int button = 1,
                      std::optional<QPoint> offset = {});
    // The element's pixels as drawn now.
    QImage GrabElement(const TView& view, const QString& element) const;
    // Waits until the element's pixels differ from `before` (something was drawn there).
    bool WaitForChange(const TView& view, const QString& element, const QImage& before,
                       std::chrono::milliseconds bound = 5s) const;
    // True when the element is drawn now as its state picture shows it (for elements without a
    // caption over them): at rest, under the pointer, or pressed (also checked or selected).
    bool ShowsLook(const TView& view, const QString& element, TSkinFile::TLook look) const;
    // Waits until it is.
    bool WaitForLook(const TView& view, const QString& element, TSkinFile::TLook look,
                     std::chrono::milliseconds bound = 10s) const;
    // OK in the main window, waited for until the window has closed: what it applied has then
    // reached the devices and the data folder, and the driver can be ended.
    void ConfirmMainWindow();

    // Saves a picture of the window under $KAVIX_REALX_SHOTS (when set) as NAME.png, for a
    // person to look at.
    void Shot(const TXWindow& window, const QString& name) const;
    void Shot(const TView& view, const QString& name) const { Shot(view.window, name); }

    QString DataPath(const QString& relative) const { return dataDir + '/' + relative; }

    std::optional<TXSession> x;
    QString display;
    QString stageDir;
    std::unique_ptr<QTemporaryDir> root;
    QString dataDir;
    QProcessEnvironment environment;
    std::unique_ptr<QProcess> driver;
    QByteArray output;
    std::optional<TXWindow> mainWindow;
    QString session;
    bool trayStopped = false;

private:
    // Starts the staged driver with these arguments and the test's data folder.
    void LaunchDriver(const QStringList& arguments);
};

} // namespace kavix::realx
