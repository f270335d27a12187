/*
 * Checks how a running program is matched to the game path stored in a device profile, and how its
 * start, focus and end lead to profile switches. The path functions are tested on literal values;
 * the watch runs over a fake /proc tree or over real child processes; the last group drives the
 * main window, where a switch arrives as a posted event. A watch test changes the processes, calls
 * Scan or a window callback, and compares the switches that onSwitch collected. Their first number
 * is the index in the class list, so the order in which a fixture fills that list matters.
 */
#include "app/games/GameWatch.h"

#include "ShellFixture.h"
#include "app/games/GamePaths.h"
#include "app/games/ProcessTable.h"
#include "app/games/ProfileSwitchEvent.h"
#include "app/window/TrayIcon.h"
#include "device/ModelDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// A folder laid out like /proc: a numbered folder per process with its exe link and cmdline.
class TFakeProcesses {
public:
    QString Root() const { return dir.path(); }

    // Creates the entry of PID or rewrites it in place, so a second call with the same id models
    // an exec: same process, new program. A failed ASSERT_TRUE leaves only this helper; the
    // calling test records the failure and goes on.
    void Start(int pid, const QString& executable, const QStringList& commandLine = {}) {
        const QString folder = dir.path() + '/' + QString::number(pid);
        QDir().mkpath(folder);
        // Linking does not overwrite an existing entry, so a second Start of the same id would
        // fail without this.
        QFile::remove(folder + "/exe");
        // The link may dangle: tests name programs such as /opt/game/run that they never create.
        ASSERT_TRUE(QFile::link(executable, folder + "/exe"));
        QFile cmdline(folder + "/cmdline");
        ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Without a command line the executable stands as its only argument, as when a program is
        // started by its path.
        for (const QString& argument :
             commandLine.isEmpty() ? QStringList{executable} : commandLine) {
            // As in /proc, a zero byte ends every argument, the last one included: "bash", "-x" is
            // written as "bash\0-x\0".
            cmdline.write(argument.toUtf8() + '\0');
        }
    }
    // An ended process is a missing folder. The removal takes the exe link itself and does not
    // follow it to the program.
    void End(int pid) { QDir(dir.path() + '/' + QString::number(pid)).removeRecursively(); }

private:
    QTemporaryDir dir;
};

// A device class that only keeps game paths.
class TGameClass : public TClassDevice {
public:
    TGameClass() : TClassDevice(TDeviceContext{}) {}
    // Stores PATH as UTF-16 in the fixed array of PROFILE, which must be a valid index. The fill
    // wipes what a longer earlier path left behind, so an empty PATH clears the entry. Anything
    // beyond GAME_PATH_CHARS units is cut off.
    void SetGamePath(int profile, const QString& path) {
        auto& stored = gamePaths[static_cast<size_t>(profile)];
        stored.fill(0);
        std::copy_n(path.utf16(), std::min<qsizetype>(path.size(), GAME_PATH_CHARS),
                    stored.begin());
    }
    // The tests assert nothing about the fixed answers from here on; they only need an object of
    // the class.
    QString GetModelCode() const override { return "GAME"; }
    uint8_t GetOutputReportId() const override { return 1; }
    void DeleteModelFiles() override {}
    QString GetDeviceImageName() const override { return {}; }
    int GetNameStringIndex() const override { return 85; }
    int GetKindMask() const override { return 4; }
    uint16_t GetMinFirmwareVersion() const override { return 1; }
    uint16_t GetMaxFirmwareVersion() const override { return 2; }
    QString GetProfileFileExt() const override { return ".G"; }
    QString GetProfileFileDescription() const override { return "G"; }
    bool CanUpdateFirmware() const override { return false; }
    int GetFirmwareUpdateMethod() const override { return 0; }
    QString GetFirmwareFileMask() const override { return {}; }
    QString GetFirmwareFileNamePattern() const override { return {}; }
    QString GetBootloaderName() const override { return {}; }
};

// Compares whole lists, so the order counts as well as the content: the executable first, then a
// script or the Windows path from the command line, then that Windows path in Unix form.
TEST(GamePaths, WineScriptAndNativeProgramsAreKnownByEveryPathAProfileMayName) {
    struct TCase {
        const char* what;
        // Filled by position: executable, command line, working folder. The "-c" case gives a
        // folder too, so that taking its text for a script would show as an extra /srv/g/game.sh.
        TProcessView process;
        QStringList candidates;
    };
    // The 7z case shows that an argument ending in .exe does not make a Wine program by itself.
    // Without a prefix, Z: becomes the root folder while C: keeps its letter and only has its
    // backslashes turned: C:\Games\Doom.EXE gives C:/Games/Doom.EXE.
    const TCase cases[] = {
        {"a native game", {"/usr/games/quake", {"/usr/games/quake", "+map"}}, {"/usr/games/quake"}},
        {"a native program with an .exe argument",
         {"/usr/bin/7z", {"7z", "x", "/opt/tool/setup.exe"}},
         {"/usr/bin/7z"}},
        {"a shell script by its absolute path",
         {"/usr/bin/dash", {"/bin/sh", "/opt/game/start.sh", "--fast"}},
         {"/usr/bin/dash", "/opt/game/start.sh"}},
        {"a relative script, from the process's folder",
         {"/usr/bin/bash", {"bash", "-x", "./run/../start.sh"}, "/opt/game"},
         {"/usr/bin/bash", "/opt/game/start.sh"}},
        {"python's script after its options",
         {"/usr/bin/python3.11", {"python3", "-u", "game.py"}, "/srv/g"},
         {"/usr/bin/python3.11", "/srv/g/game.py"}},
        {"program text on the command line is no script",
         {"/usr/bin/bash", {"bash", "-c", "game.sh"}, "/srv/g"},
         {"/usr/bin/bash"}},
        {"Wine on the Z: drive without a prefix",
         {"/usr/lib/wine/wine64-preloader", {"Z:\\home\\me\\Games\\quake\\quake.exe", "-window"}},
         {"/usr/lib/wine/wine64-preloader", "Z:\\home\\me\\Games\\quake\\quake.exe",
          "/home/me/Games/quake/quake.exe"}},
        {"Wine on the C: drive without a prefix",
         {"/usr/bin/wine", {"wine", "C:\\Games\\Doom.EXE"}},
         {"/usr/bin/wine", "C:\\Games\\Doom.EXE", "C:/Games/Doom.EXE"}},
        {"Proton's loader under another name, shown by its .exe",
         {"/home/me/.steam/proton/files/bin/x64-loader", {"z:\\srv\\game.exe"}},
         {"/home/me/.steam/proton/files/bin/x64-loader", "z:\\srv\\game.exe", "/srv/game.exe"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(GamePathCandidates(c.process), c.candidates) << c.what;
    }
}

// A Wine prefix as Wine lays it out: drive_c, and dosdevices with a link per drive letter.
TEST(GamePaths, WineDriveLettersGoThroughThePrefixsLinks) {
    QTemporaryDir dir;
    const QString prefix = dir.path() + "/prefix";
    const QString games = dir.path() + "/games";
    ASSERT_TRUE(QDir().mkpath(prefix + "/dosdevices"));
    ASSERT_TRUE(QDir().mkpath(prefix + "/drive_c/Program Files/Game"));
    ASSERT_TRUE(QDir().mkpath(games));
    // The relative link text counts from dosdevices, so it leads to prefix/drive_c.
    ASSERT_TRUE(QFile::link("../drive_c", prefix + "/dosdevices/c:"));
    ASSERT_TRUE(QFile::link(games, prefix + "/dosdevices/d:"));
    // Expected paths are built from the canonical folder, because the temporary folder may itself
    // lie behind a link and the result has its links resolved.
    const QString drive = QFileInfo(prefix + "/drive_c").canonicalFilePath();
    struct TCase {
        const char* what;
        QString windows;
        QString prefix;
        QString unix;
    };
    // The .exe files are never created; only the drive link and its folder exist. With c: linked
    // to ../drive_c, c:\x.exe becomes the canonical drive_c folder plus /x.exe.
    const TCase cases[] = {
        {"C: through ../drive_c", "C:\\Program Files\\Game\\game.exe", prefix,
         drive + "/Program Files/Game/game.exe"},
        {"a lower-case letter", "c:\\x.exe", prefix, drive + "/x.exe"},
        {"D: to a folder elsewhere", "D:\\run.exe", prefix,
         QFileInfo(games).canonicalFilePath() + "/run.exe"},
        {"a letter the prefix lacks keeps it", "E:\\run.exe", prefix, "E:/run.exe"},
        {"Z: without a link is the root folder", "Z:\\srv\\run.exe", prefix, "/srv/run.exe"},
        {"no prefix folder", "C:\\run.exe", dir.path() + "/none", "C:/run.exe"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(WindowsToUnixPath(c.windows, c.prefix), c.unix) << c.what;
    }
}

// The watch over a fake process table and a fake window list, with classes that keep paths.
class GameWatchTest : public ::testing::Test {
protected:
    // Builds a watch that is already active when the test body starts. The keyboard is added
    // first, so in the expected switches 0 is the keyboard and 1 the mouse.
    void SetUp() override {
        mouse = new TGameClass;
        keyboard = new TGameClass;
        // The vector owns both objects from here on; the raw pointers only give the tests access
        // to TGameClass members.
        classes.emplace_back(keyboard);
        classes.emplace_back(mouse);
        TGameWatch::TOptions options;
        // The watch reads this folder in place of the machine's /proc, so programs that happen to
        // run there cannot disturb the results.
        options.processRoot = processes.Root();
        // Programs below this folder count as our own and must not switch, even when a profile
        // names them.
        options.programFolder = programDir.path();
        options.ownPid = kOwnPid;
        watch = std::make_unique<TGameWatch>(classes, options);
        watch->onSwitch = [this](const TProfileSwitch& s, const QString&) {
            switches.push_back(s);
        };
        processes.Start(1, "/sbin/init");
        // Activation comes after process 1 exists, because what runs at this moment is taken as
        // running already and not as a start.
        watch->SetActive(true);
    }

    static constexpr int kOwnPid = 4242;
    TFakeProcesses processes;
    QTemporaryDir programDir;
    std::vector<std::unique_ptr<TClassDevice>> classes;
    TGameClass* mouse = nullptr;
    TGameClass* keyboard = nullptr;
    // Declared after the classes and the process folder, so it is destroyed before them.
    std::unique_ptr<TGameWatch> watch;
    std::vector<TProfileSwitch> switches;
};

// Each case stores a path in some profiles, starts one program and expects a switch per matching
// profile, in class order and then profile order. {1, 3} reads as class 1, the mouse, to profile
// 3.
TEST_F(GameWatchTest, AGameStartingSwitchesEveryProfileThatNamesIt) {
    struct TCase {
        const char* what;
        std::vector<std::pair<TGameClass*, int>> stored; // class, profile with the path
        QString storedPath;
        QString executable;
        QStringList commandLine;
        std::vector<TProfileSwitch> expected;
    };
    const QString game = "/home/me/Games/quake/quake";
    const QString own = programDir.path() + "/kavixctl";
    const TCase cases[] = {
        {"two profiles of one class: both, in order",
         {{mouse, 1}, {mouse, 3}},
         game,
         game,
         {},
         {{1, 1}, {1, 3}}},
        {"a mouse and a keyboard profile: both devices",
         {{keyboard, 2}, {mouse, 0}},
         game,
         game,
         {},
         {{0, 2}, {1, 0}}},
        {"case is ignored", {{mouse, 4}}, game.toUpper(), game, {}, {{1, 4}}},
        {"Wine: the stored Linux path of the .exe",
         {{mouse, 2}},
         "/home/me/Games/quake/quake.exe",
         "/usr/lib/wine/wine64-preloader",
         {"Z:\\home\\me\\Games\\quake\\quake.exe"},
         {{1, 2}}},
        {"Wine: the stored Windows path",
         {{keyboard, 1}},
         "Z:\\HOME\\me\\Games\\quake\\quake.exe",
         "/usr/bin/wine64",
         {"Z:\\home\\me\\Games\\quake\\quake.exe"},
         {{0, 1}}},
        {"another program", {{mouse, 0}}, game, "/usr/bin/true", {}, {}},
        {"a program of our own folder", {{mouse, 0}}, own, own, {}, {}},
    };
    int pid = 100;
    for (const TCase& c : cases) {
        // Clears all profiles of both classes, so a path from the case before cannot add a switch.
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            mouse->SetGamePath(p, {});
            keyboard->SetGamePath(p, {});
        }
        for (const auto& [device, profile] : c.stored) {
            device->SetGamePath(profile, c.storedPath);
        }
        switches.clear();
        // Every case needs a new id, from 101 up, because the earlier processes stay in the tree.
        // In "another program" the quake processes of earlier cases still run, and the path stored
        // afterwards must not make them switch.
        processes.Start(++pid, c.executable, c.commandLine);
        watch->Scan();
        EXPECT_EQ(switches, c.expected) << c.what;
    }
}

// All three processes run the program that profile 0 names; they differ only in whose they are and
// when they started. Only 51 may give {1, 0}.
TEST_F(GameWatchTest, OurOwnProcessAndProgramsRunningBeforeNeverSwitch) {
    const QString game = "/opt/game/run";
    mouse->SetGamePath(0, game);
    processes.Start(kOwnPid, game);
    processes.Start(50, game);
    // Turning the watch off and on makes it take the present processes as its starting point.
    // Without this pair, 50 would be a new start in the next scan.
    watch->SetActive(false);
    watch->SetActive(true); // both run already now
    processes.Start(51, game);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 0}})) << "only the start after it";

    switches.clear();
    watch->OnWindowOpened(kOwnPid);
    EXPECT_TRUE(switches.empty()) << "a window of our own";
}

// Both sources, the scan and the opened window, are tried while the watch is inactive and must
// stay silent. Process 60 is then part of what runs at activation, so only 61 counts as a start.
TEST_F(GameWatchTest, NothingSwitchesWhileInactiveAndTheNextStartSwitchesAfter) {
    const QString game = "/opt/game/run";
    mouse->SetGamePath(3, game);
    watch->SetActive(false); // a busy section
    processes.Start(60, game);
    watch->Scan();
    watch->OnWindowOpened(60);
    watch->SetActive(true);
    watch->Scan();
    EXPECT_TRUE(switches.empty()) << "what started while busy never switches";

    processes.Start(61, game);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 3}}));
}

// A start may be reported by the window list and by the process scan in either order, and the
// second report must add nothing. Both orders are played, with an end between them.
TEST_F(GameWatchTest, OneStartSeenByBothSourcesSwitchesOnce) {
    const QString game = "/opt/game/run";
    mouse->SetGamePath(2, game);
    // The window list first, then the process scan, then a second window of the same process.
    processes.Start(70, game);
    // This call already gives {1, 2}; the scan and the second window after it find process 70
    // known.
    watch->OnWindowOpened(70);
    watch->Scan();
    watch->OnWindowOpened(70);
    // The game ends (its switch back); the next start is seen by the process scan first, then
    // by its window.
    processes.End(70);
    // Needed before 71 starts: it sees 70 gone and gives the switch back, the middle entry of the
    // expected list.
    watch->Scan();
    processes.Start(71, game);
    watch->Scan();
    watch->OnWindowOpened(71);
    watch->Scan();
    EXPECT_EQ(switches,
              (std::vector<TProfileSwitch>{{1, 2}, {1, mouse->userProfile, true}, {1, 2}}));
}

// An id alone does not identify a program: process 80 first runs a shell and then, under the same
// id, the game. The change of its executable has to count like a start.
TEST_F(GameWatchTest, AProcessThatRunsTheGameAfterItStartedSwitches) {
    const QString game = "/opt/game/run";
    mouse->SetGamePath(1, game);
    processes.Start(80, "/bin/sh"); // forked by a launcher, not yet running the game
    watch->Scan();
    EXPECT_TRUE(switches.empty());
    processes.Start(80, game); // exec
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 1}}));

    // An id used again after its process ended is a new start.
    switches.clear();
    processes.End(80);
    // This scan must lie between the end and the new start. Without it the next scan would meet
    // the same id, executable and command line as before and could not tell that the process had
    // ended.
    watch->Scan();
    processes.Start(80, game);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, mouse->userProfile, true}, {1, 1}}));
}

// A class whose option is on follows the focus where the desktop tells it: its game's window
// taking the focus switches it, another window switches it back; starts do not switch it. A
// class without the option, and every class where the focus is not known, switch on starts.
TEST_F(GameWatchTest, WithTheOptionAGameSwitchesWhileItsWindowHasTheFocus) {
    const QString game = "/opt/game/run";
    const QString other = "/opt/other/run";
    mouse->SetGamePath(2, game);
    mouse->SetGamePath(4, other);
    // The keyboard keeps the option off, so the same start shows both behaviours side by side.
    keyboard->SetGamePath(1, game);
    mouse->focusSwitch = true;
    // The profile that a switch back returns to, seen as {1, 0, true} in the steps; true marks a
    // switch back.
    mouse->userProfile = 0;
    watch->SetFocusKnown(true);
    processes.Start(90, game);
    processes.Start(91, other);
    processes.Start(92, "/usr/bin/xterm");
    struct TStep {
        const char* what;
        int focused; // the pid whose window takes the focus; -1: a scan instead
        std::vector<TProfileSwitch> expected;
    };
    // The steps build on one another and cannot be reordered. From 90 to 91 the mouse goes
    // straight from profile 2 to 4, with no switch back between; 92 then brings it to 0. Pid 0, no
    // window, is tried while the mouse is already back on the user's profile.
    const TStep steps[] = {
        {"the start switches only the keyboard", -1, {{0, 1}}},
        {"the game's window takes the focus", 90, {{1, 2}}},
        {"a second window of the same game", 90, {}},
        {"another game's window", 91, {{1, 4}}},
        {"a window of no game", 92, {{1, 0, true}}},
        {"no window", 0, {}},
        {"the game again", 90, {{1, 2}}},
        {"our own window", kOwnPid, {{1, 0, true}}},
    };
    // Started before the loop, so the first scan already meets our own process. Its window in the
    // last step counts as a window of no game.
    processes.Start(kOwnPid, programDir.path() + "/kavix-driver");
    for (const TStep& step : steps) {
        switches.clear();
        if (step.focused < 0) {
            watch->Scan();
        } else {
            watch->OnWindowFocused(step.focused);
        }
        EXPECT_EQ(switches, step.expected) << step.what;
    }

    // While inactive nothing follows the focus; where the focus is not known, the option has
    // no effect and a start switches the class.
    watch->SetActive(false);
    switches.clear();
    watch->OnWindowFocused(90);
    EXPECT_TRUE(switches.empty()) << "inactive";
    watch->SetActive(true);
    watch->SetFocusKnown(false);
    watch->OnWindowFocused(90);
    EXPECT_TRUE(switches.empty()) << "the focus is not known";
    // A new id is needed, since 90 still runs and counts as running already after the activation
    // above.
    processes.Start(93, game);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 2}}))
        << "a start, as before (the keyboard's switch is in force already)";
}

// A switch stays in force until the last process behind it has ended, and an end only switches
// back the classes on which that game's switch is still the current one.
TEST_F(GameWatchTest, TheLastEndOfAGameSwitchesBackToTheUsersProfile) {
    const QString game = "/opt/game/run";
    const QString other = "/opt/other/run";
    mouse->SetGamePath(1, game);
    mouse->SetGamePath(3, other);
    keyboard->SetGamePath(2, game);
    mouse->userProfile = 4;
    keyboard->userProfile = 0;
    // In class order: the keyboard back to its user profile 0, the mouse back to 4. The values
    // differ, so mixing up the classes would show.
    const std::vector<TProfileSwitch> backs = {{0, 0, true}, {1, 4, true}};

    // Two processes of the game: the first end changes nothing, the last switches both back.
    processes.Start(50, game);
    processes.Start(51, game);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{0, 2}, {1, 1}}))
        << "the second process joins the switch in force without switching again";
    switches.clear();
    processes.End(50);
    watch->Scan();
    EXPECT_TRUE(switches.empty());
    // The game profile must still hold for the mouse, class 1, because 51 still runs.
    EXPECT_TRUE(watch->IsSwitchInForce(1));
    processes.End(51);
    watch->Scan();
    EXPECT_EQ(switches, backs);
    EXPECT_FALSE(watch->IsSwitchInForce(1));
    switches.clear();
    watch->Scan();
    EXPECT_TRUE(switches.empty()) << "one switch back per game";

    // Another game's switch replaced the first one on the mouse: the first game's end switches
    // back only the keyboard; the other game's end then the mouse.
    processes.Start(60, game);
    watch->Scan();
    // The other path is stored only on the mouse, which goes from profile 1 to 3, while the
    // keyboard stays on 2 for process 60.
    processes.Start(61, other);
    watch->Scan();
    switches.clear();
    processes.End(60);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{0, 0, true}}));
    switches.clear();
    processes.End(61);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 4, true}}));

    // An end while inactive (a busy section) switches back once the watch is active again.
    processes.Start(70, game);
    watch->Scan();
    switches.clear();
    watch->SetActive(false);
    processes.End(70);
    // Scans while inactive on purpose: the end must not be reported yet, nor be lost for later.
    watch->Scan();
    EXPECT_TRUE(switches.empty());
    watch->SetActive(true);
    // The expectation below covers the activation and this scan together, so it leaves open which
    // of the two reports the switch back.
    watch->Scan();
    EXPECT_EQ(switches, backs);
}

// Real processes this test starts, on the machine's own /proc.
class RealGameTest : public ::testing::Test {
protected:
    // Uses default options, so the watch reads the machine's real /proc. The mouse is the only
    // class here and therefore has index 0. Activation takes everything running on the machine as
    // known before the test starts its own programs.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        mouse = new TGameClass;
        classes.emplace_back(mouse);
        watch = std::make_unique<TGameWatch>(classes, TGameWatch::TOptions{});
        watch->onSwitch = [this](const TProfileSwitch& s, const QString& name) {
            switches.push_back(s);
            names << name;
        };
        watch->SetActive(true);
    }
    // Runs even when an ASSERT ended the test early, so no child process is left over. Killing a
    // process that has already ended does nothing, so finished games may stay in the list.
    void TearDown() override {
        for (QProcess* p : started) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
    }
    // Starts PROGRAM and waits until the process shows the command line it will keep (an exec
    // of bash's own comes after the start).
    QProcess* Run(const QString& program, const QStringList& arguments,
                  const QStringList& environment, const QString& folder,
                  const QString& firstArgument) {
        auto* process = new QProcess;
        // Registered before the start, so TearDown frees the object even if the program cannot be
        // started.
        started.push_back(process);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : environment) {
            // Splits at the first equals sign only: "A=b=c" sets A to "b=c".
            env.insert(entry.section('=', 0, 0), entry.section('=', 1));
        }
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(folder);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted());
        TProcessTable table;
        // Waits up to 1000 times 5 ms, about five seconds, for the expected first argument. If it
        // does not appear the loop just ends, and the caller's expectations show the failure.
        for (int i = 0; i < 1000; ++i) {
            const QStringList line = table.CommandLine(static_cast<int>(process->processId()));
            if (!line.isEmpty() && line.first() == firstArgument) {
                break;
            }
            QThread::msleep(5);
        }
        return process;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<TClassDevice>> classes;
    TGameClass* mouse = nullptr;
    std::unique_ptr<TGameWatch> watch;
    std::vector<TProfileSwitch> switches;
    QStringList names;
    std::vector<QProcess*> started;
};

// Starts each program for real, scans once for the switch and once more after its end. The cases
// differ in how the stored path relates to the process: through a link, as a script argument, or
// as a Windows path.
TEST_F(RealGameTest, RealLaunchFormsSwitchAndTheirEndSwitchesBack) {
    const QString root = dir.path();
    const QString sleep = QStandardPaths::findExecutable("sleep");
    const QString bash = QStandardPaths::findExecutable("bash");
    ASSERT_FALSE(sleep.isEmpty());
    ASSERT_FALSE(bash.isEmpty());
    // A copy of a small program in a folder that a profile names through a link.
    ASSERT_TRUE(QDir().mkpath(root + "/real/bin"));
    // The copy keeps the execute permission, so it can be started under its new name.
    ASSERT_TRUE(QFile::copy(sleep, root + "/real/bin/game"));
    // The profile names /steam/bin/game while the process runs from /real/bin/game, so the two
    // match only once the link is resolved.
    ASSERT_TRUE(QFile::link(root + "/real", root + "/steam"));
    // A shell script that runs for a while.
    QFile script(root + "/start.sh");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // QProcess keeps the input pipe open and sends nothing, so the script blocks here until the
    // test kills it. It needs no execute permission, since /bin/sh gets it as an argument.
    script.write("#!/bin/sh\nread line\n"); // waits on its input without a child
    script.close();
    // A Wine prefix whose C: drive holds the game.
    ASSERT_TRUE(QDir().mkpath(root + "/prefix/dosdevices"));
    ASSERT_TRUE(QDir().mkpath(root + "/prefix/drive_c/Games/Race"));
    ASSERT_TRUE(QFile::link("../drive_c", root + "/prefix/dosdevices/c:"));
    QFile exe(root + "/prefix/drive_c/Games/Race/race.exe");
    // An empty file is enough, because it is never run; only its path matters.
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    const QString windows = "C:\\Games\\Race\\race.exe";

    struct TCase {
        const char* what;
        QString stored;
        QString program;
        QStringList arguments;
        QStringList environment;
        // What Run waits for. For the Wine case it is the Windows path, which appears only after
        // bash has replaced itself.
        QString firstArgument;
        QString name;
    };
    // The Wine case needs no Wine: bash replaces itself with sleep and passes
    // C:\Games\Race\race.exe as the first argument, with single quotes keeping the backslashes.
    // WINEPREFIX leads to the prefix, its c: link to drive_c, and so to the stored path.
    const TCase cases[] = {
        {"a copy of a program, chosen through a link",
         root + "/steam/bin/game",
         root + "/real/bin/game",
         {"60"},
         {},
         root + "/real/bin/game",
         "game"},
        {"a shell script started from its folder",
         root + "/start.sh",
         "/bin/sh",
         {"./start.sh"},
         {},
         "/bin/sh",
         "start.sh"},
        {"a Wine game named by its C: path",
         root + "/prefix/drive_c/Games/Race/race.exe",
         bash,
         {"-c", "exec -a '" + windows + "' " + sleep + " 60"},
         {"WINEPREFIX=" + root + "/prefix"},
         windows,
         "race.exe"},
    };
    mouse->userProfile = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        mouse->SetGamePath(2, c.stored);
        switches.clear();
        names.clear();
        QProcess* game = Run(c.program, c.arguments, c.environment, root, c.firstArgument);
        watch->Scan();
        EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{0, 2}}));
        EXPECT_EQ(names, QStringList{c.name});
        switches.clear();
        game->kill();
        // Waiting also collects the ended child. Until then it would keep its /proc entry as a
        // zombie, and the scan could still find it.
        ASSERT_TRUE(game->waitForFinished());
        watch->Scan();
        EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{0, 0, true}}));
    }
}

// The main window's end of the switch: message 1136 and its guard.
class GameSwitchWindowTest : public ShellFixture {
protected:
    // The fake root is set here because the test bodies call the fixture's Start only afterwards,
    // and the window's watch has to find the fake processes.
    void SetUp() override {
        ShellFixture::SetUp();
        processRoot = processes.Root();
        processes.Start(1, "/sbin/init");
    }
    TFakeProcesses processes;
};

// Follows a switch from the scan through the event queue to the device, the notice and the tray
// hint. Pump is needed after each scan, because the switch is delivered as a posted event.
TEST_F(GameSwitchWindowTest, AGameStartSwitchesTheMouseThroughTheGuardedMessage) {
    Start({.simulate = {"mouse"}});
    ASSERT_TRUE(window->ShellHook().active);
    const QString game = "/opt/game/run";
    char16_t* path = nullptr;
    Mouse()->GetProfileRecord(3, &path);
    ASSERT_NE(path, nullptr);
    // The path is written straight into the profile record; the additional unit copies the
    // terminating zero that utf16() provides.
    std::copy_n(game.utf16(), game.size() + 1, path);
    Mouse()->ApplySettings(true); // the stored paths take effect
    Pump();
    ASSERT_EQ(Mouse()->MatchGamePath(3, game), Mouse()->userProfile);
    const int user = Mouse()->userProfile;

    // A message with another guard, as anyone else could post it, does nothing.
    QCoreApplication::postEvent(window.get(),
                                new TProfileSwitchEvent(1 * 256 + 3, window->SwitchGuard() + 1));
    Pump();
    EXPECT_NE(Mouse()->currentProfile, 3);

    // A busy section: nothing switches; after it the next start does.
    window->BeginBusy();
    processes.Start(90, game);
    window->GameWatch().Scan();
    Pump();
    EXPECT_NE(Mouse()->currentProfile, 3);
    window->EndBusy();
    // A second id is needed, since 90 started in the busy section and no longer counts as a start.
    processes.Start(91, game);
    window->GameWatch().Scan();
    Pump();
    EXPECT_EQ(Mouse()->currentProfile, 3);
    EXPECT_EQ(Mouse()->userProfile, user) << "a game switch keeps the user's profile";
    const QString profile3 = ProfileName(Mouse()->GetProfileRecord(3, nullptr));
    EXPECT_EQ(notices, QStringList{"Kavix Gaming Driver: " + profile3 + " for run"});
    EXPECT_EQ(window->Tray().State().hint, "Kavix Gaming Driver\n" + profile3 + " for run");

    // The game's end switches back to the user's profile.
    processes.End(91);
    // Process 90 still runs the same game, yet the mouse goes back: 90 never took part in the
    // switch, so 91 was the last process behind it.
    window->GameWatch().Scan();
    Pump();
    EXPECT_EQ(Mouse()->currentProfile, user);
    EXPECT_EQ(notices.size(), 1) << "a switch back pops nothing up";
    EXPECT_EQ(window->Tray().State().hint,
              "Kavix Gaming Driver\n" + ProfileName(Mouse()->GetProfileRecord(user, nullptr)));
}

// Compares the profile file and the record in memory separately: the switch to profile 3 must
// neither write the edit to the file nor drop it from the record.
TEST_F(GameSwitchWindowTest, AGameSwitchLeavesTheWindowsUnconfirmedEditsPending) {
    Start({.simulate = {"mouse"}});
    const QString game = "/opt/game/run";
    char16_t* path = nullptr;
    Mouse()->GetProfileRecord(3, &path);
    std::copy_n(game.utf16(), game.size() + 1, path);
    // Apply makes the stored path take effect. It comes before the file is read, so the saved
    // bytes already include whatever it writes.
    ClickElement(Main(), "Apply");
    const int edited = Mouse()->currentProfile;
    // The edited profile must differ from the game's, or the test would not show an edit surviving
    // a change of profile.
    ASSERT_NE(edited, 3);
    auto* model = dynamic_cast<TModelDevice*>(Mouse());
    ASSERT_NE(model, nullptr);
    QFile file(model->ProfileFilePath(edited));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    const uint8_t before = Mouse()->GetProfileRecord(edited, nullptr)[0];

    // An edit without OK, then a game starts.
    Mouse()->GetProfileRecord(edited, nullptr)[0] = 'X';
    processes.Start(95, game);
    window->GameWatch().Scan();
    Pump();
    ASSERT_EQ(Mouse()->currentProfile, 3);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved) << "the switch saved the unconfirmed edit";
    file.close();
    EXPECT_EQ(Mouse()->GetProfileRecord(edited, nullptr)[0], 'X') << "the edit is still pending";

    // CANCEL drops it: the window opens again on the saved profiles.
    ClickElement(Main(), "Cancel");
    window->Tray().ChooseConfig();
    Pump();
    EXPECT_EQ(Mouse()->GetProfileRecord(edited, nullptr)[0], before);
}

} // namespace
} // namespace kavix::test
