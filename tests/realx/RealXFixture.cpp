#include "realx/RealXFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/prctl.h>

namespace kavix::realx {

void RealXTest::SetUp() {
    session = qEnvironmentVariable("KAVIX_REALX_SESSION");
    QFile displayFile(session + QStringLiteral("/display"));
    if (session.isEmpty() || !displayFile.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "no real X session (the suite's realx_session fixture starts one)";
    }
    display = QString::fromUtf8(displayFile.readAll()).trimmed();
    x = TXSession::Open(display);
    ASSERT_TRUE(x.has_value()) << "cannot open " << display.toStdString();
    stageDir = QStringLiteral(KAVIX_STAGE_DIR);

    root = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(root->isValid());
    const QDir base(root->path());
    dataDir = base.filePath(QStringLiteral("data"));
    for (const char* sub : {"data", "run", "home", "home/.config", "home/.local/share"}) {
        ASSERT_TRUE(base.mkpath(QString::fromLatin1(sub)));
    }
    QFile::setPermissions(base.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    environment = QProcessEnvironment();
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), base.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       base.filePath(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       base.filePath(QStringLiteral("home/.local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                       base.filePath(QStringLiteral("home/.cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), base.filePath(QStringLiteral("run")));
    // The fonts are the suite's own, as in every other test: the ones scripts/setup.sh
    // installs, whatever the machine has (CTest hands the file to the test too).
    environment.insert(
        QStringLiteral("FONTCONFIG_FILE"),
        qEnvironmentVariable("FONTCONFIG_FILE", QStringLiteral(KAVIX_TEST_FONTCONFIG)));
    // No session bus: Qt would otherwise autolaunch one through X11 that outlives the program.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + base.filePath(QStringLiteral("no-bus")));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("openbox"));
    // Qt's logging categories reach the driver, for a person who looks into a failure.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES")) {
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           qEnvironmentVariable("QT_LOGGING_RULES"));
    }
}

bool RealXTest::SetTray(bool running) {
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments{QStringLiteral(KAVIX_REALX_SCRIPT),
                          running ? QStringLiteral("start-tray") : QStringLiteral("stop-tray"),
                          session};
    if (running) {
        arguments << QStringLiteral(KAVIX_REALX_PROBE);
    }
    script.start(QStringLiteral("bash"), arguments);
    const bool done = script.waitForFinished(20000) &&
                      script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    trayStopped = !running || !done;
    return done;
}

std::optional<TXWindow> RealXTest::TrayWindow() const {
    QFile pidFile(session + QStringLiteral("/trayer.pid"));
    if (!pidFile.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const int64_t pid = pidFile.readAll().trimmed().toLongLong();
    for (const TXWindow& w : x->Windows()) {
        if (w.pid == pid) {
            return w;
        }
    }
    return std::nullopt;
}

void RealXTest::TearDown() {
    if (driver && driver->state() != QProcess::NotRunning) {
        if (HasFailure()) {
            for (const TXWindow& w : x->Windows()) {
                if (w.pid == DriverPid()) {
                    Shot(w, QStringLiteral("failed-%1").arg(w.id));
                }
            }
        }
        EndDriver();
    }
    if (driver && HasFailure()) {
        std::printf("driver output:\n%s\n", DriverOutput().toLocal8Bit().constData());
    }
    if (trayStopped) {
        EXPECT_TRUE(SetTray(true)) << "the tray host did not come back";
    }
}

void RealXTest::StartDriver(const QStringList& models, const QStringList& extra) {
    QString simulate = QStringLiteral("--simulate");
    if (!models.isEmpty()) {
        simulate += '=' + models.join(',');
    }
    // The emulated devices' memory is settled first: a first attach repairs the keyboard's
    // factory key memory with a write of its own, during which the window is busy and a click
    // is lost. Settled, the window is busy only while the devices are read, which the wait for
    // the window to follow the pointer below outlasts.
    int settled = -1;
    const QString settleOutput = Ctl(QStringList{simulate, QStringLiteral("devices")}, &settled);
    ASSERT_EQ(settled, 0) << "kavixctl could not settle the emulated devices: "
                          << settleOutput.toStdString();
    LaunchDriver(QStringList{simulate} + extra);
    if (!HasFatalFailure()) {
        WaitForMainWindow();
    }
}

void RealXTest::LaunchDriver(const QStringList& arguments) {
    driver = std::make_unique<QProcess>();
    driver->setProcessEnvironment(environment);
    driver->setProcessChannelMode(QProcess::MergedChannels);
    // A test program that is killed takes its driver with it.
    driver->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    driver->start(stageDir + QStringLiteral("/kavix-driver"),
                  arguments + QStringList{QStringLiteral("--data-dir"), dataDir});
    ASSERT_TRUE(driver->waitForStarted(10000));
}

void RealXTest::StartDriverWithoutDevices() {
    LaunchDriver({});
    ASSERT_FALSE(HasFatalFailure());
    // Running, it answers a second copy on its socket.
    const QString socket =
        root->filePath(QStringLiteral("run/kavix-gaming-driver/instance.socket"));
    ASSERT_TRUE(WaitUntil(
        [&] { return QFileInfo::exists(socket) || driver->state() == QProcess::NotRunning; }));
    ASSERT_EQ(driver->state(), QProcess::Running) << DriverOutput().toStdString();
}

void RealXTest::WaitForMainWindow(const QString& lit) {
    const std::optional<TView> main = WaitForSkinWindow(QStringLiteral("skin_main.ini"), 20s);
    ASSERT_TRUE(main.has_value()) << "the main window did not show: "
                                  << DriverOutput().toStdString();
    mainWindow = main->window;
    // Openbox gives a new window the focus; the skin takes clicks in an active window only.
    ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == mainWindow->id; }))
        << "the main window did not get the focus";
    // The skin follows the pointer once Qt has taken the window as active, which now and then
    // comes only with a click into the window (noted in the report of this bed): the pointer
    // rests on an element (OK) until it lights up, with a click on the window's plain bottom edge
    // between tries.
    const TView mainView = MainView();
    const QImage ok = GrabElement(mainView, lit);
    bool ready = false;
    // On a loaded machine (two cores, the rest of the suite beside it) this can take seconds.
    for (int attempt = 0; attempt < 6 && !ready; ++attempt) {
        int step = 0;
        ready = WaitUntil(
            [&] {
                x->MoveTo(ElementPoint(mainView, lit) + QPoint(++step % 2, 0));
                return GrabElement(mainView, lit) != ok;
            },
            3s);
        if (!ready) {
            x->Click(mainWindow->rect.bottomLeft() + QPoint(mainWindow->rect.width() / 2, -3));
        }
    }
    ASSERT_TRUE(ready) << "the main window does not follow the pointer";
    x->MoveTo(mainWindow->rect.bottomLeft() + QPoint(mainWindow->rect.width() / 2, -3));
}

int RealXTest::RunSecondCopy(const QStringList& arguments) {
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(stageDir + QStringLiteral("/kavix-driver"), arguments);
    if (!second.waitForFinished(15000)) {
        second.kill();
        second.waitForFinished(2000);
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

bool RealXTest::EndDriver() {
    if (!driver || driver->state() == QProcess::NotRunning) {
        return driver && driver->exitStatus() == QProcess::NormalExit && driver->exitCode() == 0;
    }
    ::kill(static_cast<pid_t>(driver->processId()), SIGTERM);
    if (!driver->waitForFinished(15000)) {
        driver->kill();
        driver->waitForFinished(5000);
        return false;
    }
    return driver->exitStatus() == QProcess::NormalExit && driver->exitCode() == 0;
}

QString RealXTest::DriverOutput() {
    if (driver) {
        output += driver->readAll();
    }
    return QString::fromLocal8Bit(output);
}

QString RealXTest::Ctl(const QStringList& arguments, int* status) {
    QProcess ctl;
    ctl.setProcessEnvironment(environment);
    ctl.start(stageDir + QStringLiteral("/kavixctl"),
              QStringList{QStringLiteral("--data-dir"), dataDir} + arguments);
    const bool finished = ctl.waitForFinished(30000);
    if (status != nullptr) {
        *status = finished && ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -1;
    }
    return QString::fromUtf8(ctl.readAllStandardOutput());
}

TSkinFile RealXTest::Skin(const QString& file) const {
    std::optional<TSkinFile> skin = TSkinFile::Load(stageDir + QStringLiteral("/skins/") + file);
    EXPECT_TRUE(skin.has_value()) << "cannot read the skin " << file.toStdString();
    return skin.value_or(TSkinFile{});
}

std::optional<RealXTest::TView>
RealXTest::WaitForSkinWindow(const QString& skinFile, std::chrono::milliseconds bound) const {
    const QSize size = Skin(skinFile).Size();
    std::optional<TView> found;
    WaitUntil(
        [&] {
            for (const TXWindow& w : x->Windows()) {
                if (w.pid == DriverPid() && w.rect.size() == size && !w.overrideRedirect) {
                    found = TView{w, skinFile, {}};
                }
            }
            return found.has_value();
        },
        bound);
    return found;
}

bool RealXTest::WaitForSkinWindowGone(const QString& skinFile,
                                      std::chrono::milliseconds bound) const {
    const QSize size = Skin(skinFile).Size();
    return WaitUntil(
        [&] {
            for (const TXWindow& w : x->Windows()) {
                if (w.pid == DriverPid() && w.rect.size() == size && !w.overrideRedirect) {
                    return false;
                }
            }
            return true;
        },
        bound);
}

RealXTest::TView RealXTest::MainView() const {
    return TView{mainWindow.value_or(TXWindow{}), QStringLiteral("skin_main.ini"), {}};
}

RealXTest::TView RealXTest::PageView(const QString& pageSkin) const {
    const QRect page =
        Skin(QStringLiteral("skin_main.ini")).Element(QStringLiteral("Page Pos")).value_or(QRect());
    return TView{mainWindow.value_or(TXWindow{}), pageSkin, page.topLeft()};
}

QPoint RealXTest::ElementPoint(const TView& view, const QString& element,
                               std::optional<QPoint> offset) const {
    const std::optional<QRect> rect = Skin(view.skin).Element(element);
    EXPECT_TRUE(rect.has_value()) << "no element " << element.toStdString() << " in "
                                  << view.skin.toStdString();
    if (!rect) {
        return {};
    }
    const TXWindow now = x->Refresh(view.window).value_or(view.window);
    return now.rect.topLeft() + view.origin + (offset ? rect->topLeft() + *offset : rect->center());
}

void RealXTest::ClickElement(const TView& view, const QString& element, int button,
                             std::optional<QPoint> offset) {
    const QPoint target = ElementPoint(view, element, offset);
    using TLook = TSkinFile::TLook;
    const TSkinFile skin = Skin(view.skin);
    const QImage normal = skin.Look(element, TLook::Normal);
    const QImage over = skin.Look(element, TLook::Over);
    const QImage down = skin.Look(element, TLook::Down);
    // Onto the element first, and until it shows the pointer over it: a window just shown
    // takes a moment before it follows the pointer. An element at rest whose picture under the
    // pointer differs is sure to show it, however long a loaded machine takes; others (checked
    // ones, those drawn the same under the pointer or with a caption over them) are clicked once
    // a short bound has passed.
    const QImage before = GrabElement(view, element);
    const bool showsOver = !normal.isNull() && before == normal && over != normal;
    int step = 0;
    WaitUntil(
        [&] {
            x->MoveTo(target + QPoint(++step % 2, 0));
            return GrabElement(view, element) != before;
        },
        showsOver ? 10s : 2s);
    x->MoveTo(target);
    // The press, and then the release, are waited for until the element shows them, so that a
    // move that follows does not reach the program before the release (Qt then takes the
    // release where the pointer went). An element under the pointer shows the press for sure;
    // elements that look the same pressed pass the bound.
    const QImage lit = GrabElement(view, element);
    const bool showsDown = !over.isNull() && lit == over && down != over;
    x->Press(button);
    WaitUntil([&] { return GrabElement(view, element) != lit; }, showsDown ? 10s : 500ms);
    const QImage pressed = GrabElement(view, element);
    x->Release(button);
    WaitUntil([&] { return GrabElement(view, element) != pressed; }, 500ms);
}

QImage RealXTest::GrabElement(const TView& view, const QString& element) const {
    const std::optional<QRect> rect = Skin(view.skin).Element(element);
    if (!rect) {
        return {};
    }
    const TXWindow now = x->Refresh(view.window).value_or(view.window);
    return x->Grab(now).copy(rect->translated(view.origin));
}

bool RealXTest::WaitForChange(const TView& view, const QString& element, const QImage& before,
                              std::chrono::milliseconds bound) const {
    return WaitUntil([&] { return GrabElement(view, element) != before; }, bound);
}

bool RealXTest::ShowsLook(const TView& view, const QString& element, TSkinFile::TLook look) const {
    const QImage picture = Skin(view.skin).Look(element, look);
    return !picture.isNull() && GrabElement(view, element) == picture;
}

bool RealXTest::WaitForLook(const TView& view, const QString& element, TSkinFile::TLook look,
                            std::chrono::milliseconds bound) const {
    return WaitUntil([&] { return ShowsLook(view, element, look); }, bound);
}

void RealXTest::ConfirmMainWindow() {
    ClickElement(MainView(), QStringLiteral("Ok"));
    EXPECT_TRUE(WaitForSkinWindowGone(QStringLiteral("skin_main.ini"), 20s))
        << "OK did not close the main window";
}

void RealXTest::Shot(const TXWindow& window, const QString& name) const {
    const QString folder = qEnvironmentVariable("KAVIX_REALX_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString prefix = info != nullptr ? QString::fromLatin1(info->name()) + '-' : QString();
    x->Grab(window).save(QDir(folder).filePath(prefix + name + QStringLiteral(".png")));
}

} // namespace kavix::realx
