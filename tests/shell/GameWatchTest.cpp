#include "app/games/GameWatch.h"

#include "ShellFixture.h"
#include "app/games/GamePaths.h"
#include "app/games/ProfileSwitchEvent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// A folder laid out like /proc: a numbered folder per process with its exe link and cmdline.
class TFakeProcesses {
public:
    QString Root() const { return dir.path(); }

    void Start(int pid, const QString& executable, const QStringList& commandLine = {}) {
        const QString folder = dir.path() + '/' + QString::number(pid);
        QDir().mkpath(folder);
        QFile::remove(folder + "/exe");
        ASSERT_TRUE(QFile::link(executable, folder + "/exe"));
        QFile cmdline(folder + "/cmdline");
        ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& argument :
             commandLine.isEmpty() ? QStringList{executable} : commandLine) {
            cmdline.write(argument.toUtf8() + '\0');
        }
    }
    void End(int pid) { QDir(dir.path() + '/' + QString::number(pid)).removeRecursively(); }

private:
    QTemporaryDir dir;
};

// A device class that only keeps game paths.
class TGameClass : public TClassDevice {
public:
    TGameClass() : TClassDevice(TDeviceContext{}) {}
    void SetGamePath(int profile, const QString& path) {
        auto& stored = gamePaths[static_cast<size_t>(profile)];
        stored.fill(0);
        std::copy_n(path.utf16(), std::min<qsizetype>(path.size(), GAME_PATH_CHARS),
                    stored.begin());
    }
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

TEST(GamePaths, WineAndNativeProgramsAreKnownByEveryPathAProfileMayName) {
    struct TCase {
        const char* what;
        QString executable;
        QStringList commandLine;
        QStringList candidates;
    };
    const TCase cases[] = {
        {"a native game", "/usr/games/quake", {"/usr/games/quake", "+map"}, {"/usr/games/quake"}},
        {"a native program with an .exe argument",
         "/usr/bin/python3",
         {"python3", "/opt/tool/setup.exe"},
         {"/usr/bin/python3"}},
        {"Wine on the Z: drive",
         "/usr/lib/wine/wine64-preloader",
         {"Z:\\home\\me\\Games\\quake\\quake.exe", "-window"},
         {"/usr/lib/wine/wine64-preloader", "Z:\\home\\me\\Games\\quake\\quake.exe",
          "/home/me/Games/quake/quake.exe"}},
        {"Wine on the C: drive",
         "/usr/bin/wine",
         {"wine", "C:\\Games\\Doom.EXE"},
         {"/usr/bin/wine", "C:\\Games\\Doom.EXE", "C:/Games/Doom.EXE"}},
        {"Proton's loader under another name, shown by its .exe",
         "/home/me/.steam/proton/files/bin/x64-loader",
         {"z:\\srv\\game.exe"},
         {"/home/me/.steam/proton/files/bin/x64-loader", "z:\\srv\\game.exe", "/srv/game.exe"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(GamePathCandidates(c.executable, c.commandLine), c.candidates) << c.what;
    }
}

// The watch over a fake process table and a fake window list, with classes that keep paths.
class GameWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        mouse = new TGameClass;
        keyboard = new TGameClass;
        classes.emplace_back(keyboard);
        classes.emplace_back(mouse);
        TGameWatch::TOptions options;
        options.processRoot = processes.Root();
        options.programFolder = programDir.path();
        options.ownPid = kOwnPid;
        watch = std::make_unique<TGameWatch>(classes, options);
        watch->onSwitch = [this](const TProfileSwitch& s) {
            switches.push_back(s);
        };
        processes.Start(1, "/sbin/init");
        watch->SetActive(true);
    }

    static constexpr int kOwnPid = 4242;
    TFakeProcesses processes;
    QTemporaryDir programDir;
    std::vector<std::unique_ptr<TClassDevice>> classes;
    TGameClass* mouse = nullptr;
    TGameClass* keyboard = nullptr;
    std::unique_ptr<TGameWatch> watch;
    std::vector<TProfileSwitch> switches;
};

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
        for (int p = 0; p < PROFILE_COUNT; ++p) {
            mouse->SetGamePath(p, {});
            keyboard->SetGamePath(p, {});
        }
        for (const auto& [device, profile] : c.stored) {
            device->SetGamePath(profile, c.storedPath);
        }
        switches.clear();
        processes.Start(++pid, c.executable, c.commandLine);
        watch->Scan();
        EXPECT_EQ(switches, c.expected) << c.what;
    }
}

TEST_F(GameWatchTest, OurOwnProcessAndProgramsRunningBeforeNeverSwitch) {
    const QString game = "/opt/game/run";
    mouse->SetGamePath(0, game);
    processes.Start(kOwnPid, game);
    processes.Start(50, game);
    watch->SetActive(false);
    watch->SetActive(true); // both run already now
    processes.Start(51, game);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 0}})) << "only the start after it";

    switches.clear();
    watch->OnWindowOpened(kOwnPid);
    EXPECT_TRUE(switches.empty()) << "a window of our own";
}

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

TEST_F(GameWatchTest, OneStartSeenByBothSourcesSwitchesOnce) {
    const QString game = "/opt/game/run";
    mouse->SetGamePath(2, game);
    // The window list first, then the process scan, then a second window of the same process.
    processes.Start(70, game);
    watch->OnWindowOpened(70);
    watch->Scan();
    watch->OnWindowOpened(70);
    // The process scan first, then its window.
    processes.Start(71, game);
    watch->Scan();
    watch->OnWindowOpened(71);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 2}, {1, 2}}));
}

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
    watch->Scan();
    processes.Start(80, game);
    watch->Scan();
    EXPECT_EQ(switches, (std::vector<TProfileSwitch>{{1, 1}}));
}

// The main window's end of the switch: message 1136 and its guard.
class GameSwitchWindowTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        processRoot = processes.Root();
        processes.Start(1, "/sbin/init");
    }
    TFakeProcesses processes;
};

TEST_F(GameSwitchWindowTest, AGameStartSwitchesTheMouseThroughTheGuardedMessage) {
    Start({.simulate = {"mouse"}});
    ASSERT_TRUE(window->ShellHook().active);
    const QString game = "/opt/game/run";
    char16_t* path = nullptr;
    Mouse()->GetProfileRecord(3, &path);
    ASSERT_NE(path, nullptr);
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
    processes.Start(91, game);
    window->GameWatch().Scan();
    Pump();
    EXPECT_EQ(Mouse()->currentProfile, 3);
    EXPECT_EQ(Mouse()->userProfile, user) << "a game switch keeps the user's profile";
}

} // namespace
} // namespace kavix::test
