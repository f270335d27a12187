/*
 * Runs the driver's shell inside the test process, on simulated devices and temporary folders, and
 * checks how it starts, declines to start, answers other copies and cleans up. Start reports
 * Running, NotStarted, Failed or Closed, and the tests compare that with the files left in the
 * data folder. The other side is played by the test itself, which holds the instance guard or the
 * data folder lock, or sends messages to the running copy. Messages are taken in by the event
 * loop, so a test has to pump it before looking at their effect. The termination state is shared
 * by the whole process and is cleared before a shell is built.
 */
#include "app/startup/DriverShell.h"

#include "app/bridges/UpdateWindowShell.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MessageBox.h"
#include "app/window/TrayIcon.h"
#include "core/CoreFixture.h"
#include "desktop/SleepInhibitor.h"
#include "shell/ShellFixture.h"
#include "sim/VirtualMouse.h"
#include "support/DeviceFixture.h"
#include "support/HexWriter.h"
#include "update/window/UpdateWindow.h"
#include "util/UnixSignals.h"

#include <QDirIterator>
#include <QLocalSocket>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix::test {
namespace {

// Every file below a folder, relative, so a test can tell that nothing was written.
QStringList Listing(const QString& folder) {
    QStringList files;
    // Folders and hidden entries are listed as well, so an empty "config" left behind or a
    // remaining ".kavix.lock" makes the list non-empty. A folder that does not exist gives an
    // empty list.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// Adds a shell factory and a runtime folder to CoreFixture. RunFolder names a path below runDir
// that is not created here, so a test can first put a file, a link or a folder of its own in that
// place.
class DriverShellTest : public CoreFixture {
protected:
    // Empty data or run means the fixture's own folder. The caller's words come first: {"Destroy"}
    // becomes Destroy --data-dir FOLDER --simulate. The shell is only built here; nothing starts
    // before the caller calls Start.
    std::unique_ptr<TDriverShell> MakeShell(QStringList arguments, QString data = QString(),
                                            QString run = QString()) {
        // An earlier test may have ended with the process marked as terminating. Left in place,
        // that mark would satisfy the IsTerminating checks before this shell had done anything.
        ClearTermination();
        TDriverShell::TOptions options;
        arguments << "--data-dir" << (data.isEmpty() ? dataDir.path() : data) << "--simulate";
        options.arguments = arguments;
        options.programFolder = programDir.path();
        options.instanceFolder = run.isEmpty() ? RunFolder() : run;
        options.useHidraw = false;
        return std::make_unique<TDriverShell>(options);
    }

    // Starts a shell and returns what it said on stderr.
    static QString StartSaying(TDriverShell& shell, TDriverShell::TStartResult& result) {
        // The result goes out by reference because the return value is the captured text. Nothing
        // may leave between the two capture calls, as googletest allows just one stderr capture at
        // a time.
        testing::internal::CaptureStderr();
        result = shell.Start();
        return QString::fromStdString(testing::internal::GetCapturedStderr());
    }

    QString RunFolder() const { return runDir.path() + "/run"; }

    QTemporaryDir runDir;
};

TEST_F(DriverShellTest, SecondCopyShowsTheFirstAndTouchesNoFile) {
    // Plays the running copy within the same process, on the folder that MakeShell hands to the
    // shell by default.
    TSingleInstance first(runDir.path() + "/run");
    ASSERT_EQ(first.Acquire(), TSingleInstance::TAcquire::Owner);
    int shows = 0;
    first.onPeerMessage = [&](TInstanceAction a) {
        shows += a == TInstanceAction::Show;
    };

    auto shell = MakeShell({});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::NotStarted);
    shell->Shutdown();
    EXPECT_EQ(shell->Core(), nullptr) << "no device classes";
    EXPECT_TRUE(Listing(dataDir.path()).isEmpty());
    // The show message has been sent by now, but the first copy's handler runs from the event
    // loop. Counting before this pump could miss it.
    Pump(20);
    EXPECT_EQ(shows, 1);
}

TEST_F(DriverShellTest, DestroyWithNoCopyRunningWritesNothing) {
    auto shell = MakeShell({"Destroy"});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::NotStarted);
    shell->Shutdown();
    EXPECT_TRUE(Listing(dataDir.path()).isEmpty());
}

// Deleting takes both words: without Destroy, the word DestroyDelete neither stops the start nor
// removes a file, even after an orderly exit.
TEST_F(DriverShellTest, DestroyDeleteAloneStartsNormallyAndDeletesNothing) {
    auto shell = MakeShell({"DestroyDelete"});
    ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    EXPECT_TRUE(shell->Core()->registry.At(1)->IsPresent());
    shell->Exit();
    shell->Shutdown();
    EXPECT_TRUE(QFile::exists(DataFile("main_config.ini")));
    EXPECT_TRUE(QFile::exists(DataFile("config/lightSyncData.bin")));
    EXPECT_TRUE(QFile::exists(DataFile("PV21HK5_config.ini")));
}

TEST_F(DriverShellTest, DestroyDestroyDeleteWithNoCopyRunningCleansUp) {
    {
        // A real run fills the data folder with the program's own files. The inner scope destroys
        // this shell before the next one starts; otherwise the second would find a running copy
        // and take another path.
        auto shell = MakeShell({});
        ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    }
    // A Destroy copy creates no classes, yet it removes the same set as a running copy: the
    // profile files and model inis too, with damaged copies and torn temporary files.
    ASSERT_TRUE(QFile::exists(DataFile("config/Default5.QK408RB")));
    WriteAll(DataFile("config/lightSyncData.bin"), "x");
    WriteAll(DataFile("config/macro.qor"), "x");
    WriteAll(DataFile("config/customDefineColor.txt"), "x");
    WriteAll(DataFile("config/lightSyncData.bin.corrupt"), "x");
    WriteAll(DataFile("config/Default2.PV21HK5.corrupt"), "x");
    WriteAll(DataFile("config/Default3.PV21HK5.k2Lm9Q"), "x");
    WriteAll(DataFile("PV21HK5_config.ini.corrupt"), "x");
    WriteAll(DataFile("simulated/PV21HK5.bin"), "x");
    ASSERT_TRUE(QFile::exists(DataFile("main_config.ini")));

    auto shell = MakeShell({"Destroy", "DestroyDelete"});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::NotStarted);
    shell->Shutdown();
    // Since Listing reports folders and hidden files, an empty list means that "config",
    // "simulated" and the lock file are gone too.
    EXPECT_EQ(Listing(dataDir.path()), QStringList());
}

// A write killed between creating its temporary file and the rename leaves "NAME.XXXXXX"; the
// next start removes those of the program's own files, and nothing of the user's.
TEST_F(DriverShellTest, StartUpRemovesTemporaryFilesOfKilledWrites) {
    WriteAll(DataFile("config/macro.qor.Ab12Cd"), "torn");
    WriteAll(DataFile("config/Default1.QK408RB.zZ0099"), "torn");
    WriteAll(DataFile("PV21HK5_config.ini.x1y2z3"), "torn");
    WriteAll(DataFile("main_config.ini.Q9q9Q9"), "torn");
    WriteAll(DataFile("simulated/QK408RB.mem.a0b1c2"), "torn");
    // Two near misses that must survive. The first has a temporary-looking ending on a name that
    // is not the program's. The second has the program's own name and an ending of six letters, as
    // long as a torn one, so name and length together are not enough to remove a file.
    WriteAll(DataFile("config/notes.txt.Ab12Cd"), "the user's");
    WriteAll(DataFile("config/macro.qor.backup"), "the user's");

    auto shell = MakeShell({});
    ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    shell->Exit();
    shell->Shutdown();
    const QStringList files = Listing(dataDir.path());
    EXPECT_TRUE(files.contains("config/notes.txt.Ab12Cd"));
    EXPECT_TRUE(files.contains("config/macro.qor.backup"));
    for (const char* torn :
         {"config/macro.qor.Ab12Cd", "config/Default1.QK408RB.zZ0099", "PV21HK5_config.ini.x1y2z3",
          "main_config.ini.Q9q9Q9", "simulated/QK408RB.mem.a0b1c2"}) {
        EXPECT_FALSE(files.contains(torn)) << torn;
    }
}

TEST_F(DriverShellTest, UninstallCleanUpRemovesTheProgramsOwnDataFolderAndOnlyThat) {
    QTemporaryDir dataHome;
    const QString own = dataHome.path() + "/kavix-gaming-driver";
    struct TCase {
        const char* what;
        bool holdLock; // kavixctl works on the folder meanwhile
        bool extraFile;
        bool folderRemains;
    };
    const TCase cases[] = {
        {"our files only", false, false, false},
        {"a file of the user's in it", false, true, true},
        {"another program holds the lock", true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(own + "/main_config.ini", "x");
        WriteAll(own + "/config/macro.qor", "x");
        WriteAll(own + "/simulated/PV21HK5.bin", "x");
        WriteAll(own + "/.kavix.lock", "");
        if (c.extraFile) {
            WriteAll(own + "/notes.txt", "mine");
        }
        // Creating the object takes no lock; just the third case calls TryLock. The object lives
        // to the end of the loop body, so the lock is held during the whole clean-up.
        TDataFolderLock other(own + '/');
        if (c.holdLock) {
            ASSERT_EQ(other.TryLock(), TDataFolderLock::TLock::Locked);
        }
        // MakeShell is not used here because it passes --data-dir, and this test is about the
        // folder found through the environment. The variable belongs to the whole process, so it
        // is removed again right after the shell has finished.
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        ClearTermination();
        TDriverShell::TOptions options;
        options.arguments = {"Destroy", "DestroyDelete"};
        // A program folder that cannot be written sends the data to $XDG_DATA_HOME.
        options.programFolder = programDir.path() + "/not-there";
        options.instanceFolder = RunFolder();
        options.useHidraw = false;
        TDriverShell shell(options);
        EXPECT_EQ(shell.Start(), TDriverShell::TStartResult::NotStarted);
        shell.Shutdown();
        qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(QFileInfo::exists(own), c.folderRemains);
        // The lock file stays exactly when somebody holds it. Deleting it under its holder would
        // let another program create and lock a new file of the same name while the first still
        // works. The program's other files go in all three cases; with "notes.txt" present, the
        // folder remains but the lock file does not.
        EXPECT_EQ(QFileInfo::exists(own + "/.kavix.lock"), c.holdLock);
        EXPECT_FALSE(QFileInfo::exists(own + "/simulated"));
        EXPECT_FALSE(QFileInfo::exists(own + "/config"));
        // Clears what the second and third cases leave, so that each case starts from the files
        // written above.
        QDir(own).removeRecursively();
    }
}

TEST_F(DriverShellTest, CloseAndDeleteRequestFromAPeerEndsTheCopyAndCleansUp) {
    auto shell = MakeShell({});
    ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    WriteAll(DataFile("config/Default1.PV21HK5"), "x");
    const TInstanceMessage close{InstanceMessage::CLOSE_REQUEST, InstanceMessage::CLOSE_DELETE_CODE,
                                 InstanceMessage::GUARD};
    ASSERT_TRUE(ContactRunningCopy(runDir.path() + "/run", &close).found);
    // Sending does not wait for the shell to act. The loop pumps up to 50 times and stops at the
    // first sign of termination, so a request that is never handled fails the test and does not
    // hang it.
    for (int i = 0; i < 50 && !IsTerminating(); ++i) {
        Pump();
    }
    EXPECT_TRUE(IsTerminating());
    EXPECT_TRUE(shell->State().exitMark);
    shell->Shutdown();
    EXPECT_EQ(Listing(dataDir.path()), QStringList()) << "nothing left, the lock file neither";
}

// A close request from a peer (kavix-driver Destroy), SIGTERM and the tray's Exit during an
// update started from the update window: the update runs to its end, and the requests are
// answered afterwards. Meanwhile the shell holds off sleep and shutdown, disables the tray's
// Exit and leaves the marker that tells a Destroy copy to wait.
TEST_F(DriverShellTest, CloseRequestsDuringAFirmwareUpdateWaitForItsEnd) {
    // The windows load their skins from the program folder, which is a temporary one here, so the
    // staged skins are linked into it before the start.
    QFile::link(QStringLiteral(KAVIX_STAGE_DIR "/skins"), ProgramFile("skins"));
    ClearTermination();
    TDriverShell::TOptions options;
    options.arguments = {"--data-dir", dataDir.path(), "--simulate=mouse"};
    options.programFolder = programDir.path();
    options.instanceFolder = RunFolder();
    options.useHidraw = false;
    options.windows = true;
    auto shell = std::make_unique<TDriverShell>(options);
    ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    TDriverCore& core = *shell->Core();
    TMainWindow& window = *shell->Window();
    // The window opened on the mouse being read; the update is offered once it has been.
    for (int i = 0; i < 200 && core.AttachWorkDue(); ++i) {
        PumpMessagesOnce(10);
    }
    // Shared with the core, so the test can read whether sleep is being held off at a given moment
    // and how often that was asked for.
    auto inhibitor = std::make_shared<TMemorySleepInhibitor>();
    core.SetSleepInhibitor(inhibitor);
    // Must be in place before the SIGTERM raised below: without a handler the signal's default
    // action would end the test process.
    TUnixSignals signalsSeen([&shell](int) { shell->Exit(); }); // as the driver's main has it

    TFirmwareImage image = PatternImage(0xC000, 0xF7FF, 0x31);
    // The version is stored low byte first: 0x31 followed by 0x01 reads as 0x0131, the value in
    // the file name and the one expected from the registry afterwards.
    image.bytes[TVirtualMouse::VERSION_ADDRESS] = 0x31;
    image.bytes[TVirtualMouse::VERSION_ADDRESS + 1] = 0x01;
    // Comes after the version bytes, because the sum covers the finished image and is part of the
    // file name built next.
    image.ComputeSum();
    const QString file =
        runDir.filePath(FirmwareFileName(QStringLiteral("PV21HK5"), 0x0131, image.sum));
    WriteAll(file, HexText(image, 0xC000, 0xF7FF));
    // Stands in for the file dialog and returns the prepared image at once, so the browse click
    // goes on without a user.
    window.Host().platform.getOpenFileName = [&](QWidget*, const TFileDialogRequest&) {
        return file;
    };
    // The confirmation is answered once it is up.
    std::function<void()> confirm = [&] {
        TMessageBox& box = window.MessageBox();
        if (box.Running() && box.Skin()) {
            ClickElement(*box.Skin(), "BUTTON_OK");
        } else {
            // Tries again every 10 ms until the box is running and has its skin. The timers call
            // confirm through a reference, so it has to outlive them.
            QTimer::singleShot(10, confirm);
        }
    };
    QTimer::singleShot(10, confirm);

    struct TDuring {
        // Each default is the opposite of what is expected below. If the 1200th report never came,
        // the checks would fail on these values and not pass unnoticed.
        bool terminating = true;
        bool marker = false;
        bool held = false;
        bool trayExit = true;
    } during;
    int writes = 0;
    core.Controller().OnTrace = [&](THidDevice*, char direction, const uint8_t*, size_t) {
        if (direction != 'o') {
            return;
        }
        // The requests come at the 300th report; the transfer's waits take them in, and
        // at the 1200th (of about 1500) the update still runs.
        if (++writes == 300) {
            // All three requests are made from inside the transfer, between two reports: a peer's
            // close, a signal and the tray's Exit.
            const TInstanceMessage close{InstanceMessage::CLOSE_REQUEST,
                                         InstanceMessage::CLOSE_CODE, InstanceMessage::GUARD};
            EXPECT_TRUE(ContactRunningCopy(RunFolder(), &close).found);
            ::raise(SIGTERM);
            window.Tray().ChooseExit();
        } else if (writes == 1200) {
            // Records the state without checking it here; the values are compared once the update
            // is over.
            during = {IsTerminating(), QFile::exists(RunFolder() + "/firmware-update"),
                      inhibitor->held, window.Tray().State().exitEnabled};
        }
    };
    QString state;
    // Queued before the click on "Update Tool", because that click does not return while the
    // update window is open. The timer fires in the window's own event loop, and closing the
    // window at the end lets the click return.
    QTimer::singleShot(0, &window, [&] {
        TUpdateWindow* w = window.Host().UpdateWindow().Existing();
        ASSERT_TRUE(w && w->Running());
        ClickElement(*w->LocalPage(), "Borwse");
        // The browse click comes back after the transfer has ended, so the caption already holds
        // the final result.
        state = w->LocalPage()->GetCaption("Caption State");
        w->CloseWindow();
    });
    ClickElement(*window.Skin(), "Update Tool");
    // The trace function refers to local variables and would go on counting reports sent later, so
    // it is taken out as soon as the update is done.
    core.Controller().OnTrace = nullptr;

    EXPECT_EQ(state, "Firmware update is successful.");
    EXPECT_EQ(core.registry.FindModel(QStringLiteral("PV21HK5"))->firmwareVersion, 0x0131);
    EXPECT_FALSE(during.terminating);
    EXPECT_TRUE(during.marker);
    EXPECT_TRUE(during.held);
    EXPECT_FALSE(during.trayExit);
    // One acquisition covers the whole update; the inhibitor is not taken anew for separate parts
    // of the transfer.
    EXPECT_EQ(inhibitor->acquired, 1);
    EXPECT_FALSE(inhibitor->held);
    EXPECT_FALSE(QFile::exists(RunFolder() + "/firmware-update"));
    EXPECT_TRUE(window.Tray().State().exitEnabled);
    // The requests are answered now.
    for (int i = 0; i < 50 && !IsTerminating(); ++i) {
        Pump();
    }
    EXPECT_TRUE(IsTerminating());
    shell->Shutdown();
}

TEST_F(DriverShellTest, ADataFolderInUseStopsTheStart) {
    // The test's own lock stands for another program at work on the folder. The instance guard is
    // free, so the result must be Failed and not the NotStarted of a second copy.
    TDataFolderLock other(dataDir.path() + '/');
    ASSERT_EQ(other.TryLock(), TDataFolderLock::TLock::Locked);
    auto shell = MakeShell({});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::Failed);
}

// Only a copy that answers counts as running: any other trouble with the single-instance guard
// ends the start with a failure that says where, never silently as if another copy ran.
TEST_F(DriverShellTest, GuardTroubleIsAFailureThatNamesTheFolder) {
    const QString run = RunFolder();
    struct TCase {
        const char* name;
        std::function<void()> prepare;
        QString named;
    } const cases[] = {
        {"a file in its place", [&] { WriteAll(run, "x"); }, run},
        {"a link in its place",
         [&] {
             // The target is a proper folder with mode 0700, so the link itself is the only thing
             // the guard can object to.
             ASSERT_TRUE(QDir().mkpath(run + "-real"));
             ::chmod(QFile::encodeName(run + "-real").constData(), 0700);
             ASSERT_TRUE(QFile::link(run + "-real", run));
         },
         run},
        {"open to others",
         [&] {
             // The mode is set by a separate chmod because the umask would take bits away from a
             // mode given at creation.
             ASSERT_TRUE(QDir().mkpath(run));
             ::chmod(QFile::encodeName(run).constData(), 0777);
         },
         run},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left a file, link or folder at the same path. Removing runDir deletes
        // the folder itself as well, so it is made again before prepare runs.
        QDir(runDir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(runDir.path()));
        c.prepare();
        auto shell = MakeShell({});
        TDriverShell::TStartResult result{};
        const QString said = StartSaying(*shell, result);
        EXPECT_EQ(result, TDriverShell::TStartResult::Failed);
        EXPECT_TRUE(said.contains(c.named)) << said.toStdString();
        shell->Shutdown();
        // The guard comes before the data folder: when it fails, not even a lock file may have
        // been written there.
        EXPECT_TRUE(Listing(dataDir.path()).isEmpty());
    }
}

TEST_F(DriverShellTest, ALockHeldWithoutACopyThatAnswersIsAFailure) {
    // A private folder passes the guard's check, which leaves the held lock as the only trouble.
    ASSERT_EQ(::mkdir(QFile::encodeName(RunFolder()).constData(), 0700), 0);
    const QString lockPath = RunFolder() + "/instance.lock";
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, so it conflicts with a second open of
    // the file even within one process. Nothing listens on a socket here, so the shell finds the
    // lock taken and gets no answer.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    auto shell = MakeShell({});
    TDriverShell::TStartResult result{};
    const QString said = StartSaying(*shell, result);
    ::close(fd);
    EXPECT_EQ(result, TDriverShell::TStartResult::Failed);
    EXPECT_TRUE(said.contains(lockPath)) << said.toStdString();
}

// A data folder that cannot be made or written is reported as such, with the place and the
// system's reason; only a lock that is really held means that another program works on it.
TEST_F(DriverShellTest, ADataFolderThatCannotBeUsedIsSaidAsSuch) {
    // A plain file used as a parent: creating "file/sub" below it fails with ENOTDIR. In the
    // second case a folder bears the lock file's name, and opening that for writing fails with
    // EISDIR.
    WriteAll(DataFile("file"), "x");
    struct TCase {
        const char* name;
        QString data;
        std::function<void()> prepare;
        const char* reason;
    } const cases[] = {
        {"below a file", DataFile("file/sub"), [] {}, "Not a directory"},
        {"its lock file a folder", DataFile("used"),
         [this] { ASSERT_TRUE(QDir().mkpath(DataFile("used/.kavix.lock"))); }, "Is a directory"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        auto shell = MakeShell({}, c.data);
        TDriverShell::TStartResult result{};
        const QString said = StartSaying(*shell, result);
        EXPECT_EQ(result, TDriverShell::TStartResult::Failed);
        EXPECT_TRUE(said.contains(c.data)) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << said.toStdString();
        EXPECT_FALSE(said.contains("Another program")) << said.toStdString();
    }
}

// A close request that comes while start-up waits on a device that does not answer ends the
// start at once, well before the closing copy would kill this one; a show request that comes
// with it does not undo it.
TEST_F(DriverShellTest, ACloseDuringStartUpEndsItAtOnceAndInOrder) {
    using namespace InstanceMessage;
    const TInstanceMessage close{CLOSE_REQUEST, CLOSE_CODE, GUARD};
    const TInstanceMessage closeAndDelete{CLOSE_REQUEST, CLOSE_DELETE_CODE, GUARD};
    const TInstanceMessage show{SHOW_REQUEST, CLOSE_CODE, GUARD};
    struct TCase {
        const char* name;
        std::vector<TInstanceMessage> messages;
        bool cleansUp;
    } const cases[] = {
        {"close", {close}, false},
        {"close and delete", {closeAndDelete}, true},
        {"close, then show", {close, show}, false},
        {"show, then close and delete", {show, closeAndDelete}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        TFakeTick tick(1000, 1);
        // Zero means that nothing was sent. A failed ASSERT inside the timer's lambda leaves just
        // that lambda, so the check after Start is what catches messages that never went out.
        uint32_t sentAt = 0;
        int shows = 0;
        auto shell = MakeShell({}, data.path());
        shell->onShowRequest = [&] {
            ++shows;
        };
        // Runs inside Start, once the core exists. With the reply dropped, start-up has to wait
        // for the device, and that wait runs the event loop in which the zero timer fires.
        shell->onCoreCreated = [&](TDriverCore& core) {
            core.Emulated()->Find("PV21HK5")->SetFault(TEmulatedFault::DropReply);
            // Sent from the first wait of start-up, all in one go.
            QTimer::singleShot(0, [&] {
                QLocalSocket peer;
                peer.connectToServer(shell->Instance().SocketPath());
                ASSERT_TRUE(peer.waitForConnected(1000));
                // Written back to back without returning to the event loop, so the shell cannot
                // finish with the first message before the second is on its way.
                for (const TInstanceMessage& m : c.messages) {
                    peer.write(EncodeInstanceMessage(m));
                }
                peer.flush();
                sentAt = GetTickCount();
            });
        };
        const TDriverShell::TStartResult result = shell->Start();
        const uint32_t endedAfter = TicksSince(sentAt);
        ASSERT_NE(sentAt, 0u) << "the messages were sent during start-up";
        // Less than one reply timeout from sending to the return of Start shows that the wait was
        // broken off and did not simply run out.
        EXPECT_LT(endedAfter, TClassDevice::REPLY_TIMEOUT_MS);
        EXPECT_EQ(result, TDriverShell::TStartResult::Closed);
        EXPECT_TRUE(IsTerminating());
        EXPECT_TRUE(shell->State().exitMark);
        shell->Shutdown();
        // Holds for both orders: a show request sent ahead of the close must not bring up a window
        // either.
        EXPECT_EQ(shows, 0);
        // A plain close keeps the files that start-up has written, while a close with delete
        // removes them. For "show, then close and delete" cleansUp is true, so both files must be
        // missing.
        EXPECT_EQ(QFile::exists(data.path() + "/main_config.ini"), !c.cleansUp);
        EXPECT_EQ(QFile::exists(data.path() + "/PV21HK5_config.ini"), !c.cleansUp);
    }
}

} // namespace
} // namespace kavix::test
