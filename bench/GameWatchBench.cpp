#include "app/games/GameWatch.h"
#include "app/games/X11ClientList.h"
#include "device/mouse/ClassDevicePV21HK5.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <xcb/xcb.h>

namespace kavix::bench {
namespace {

constexpr int kProcessCount = 1000;
const QString kGame = QStringLiteral("/opt/game/run");

// A process table of 1000 processes, and the mouse class with a game path in profile 2.
struct TGameSetup {
    TGameSetup() {
        for (int pid = 1; pid <= kProcessCount; ++pid) {
            AddProcess(pid, QStringLiteral("/usr/bin/sleep"));
        }
        TDeviceContext context;
        context.programFolder = QStringLiteral(KAVIX_STAGE_DIR "/");
        context.dataFolder = dataDir.path() + QLatin1Char('/');
        classes.push_back(std::make_unique<TClassDevicePV21HK5>(context));
        auto& path = classes.back()->gamePaths[2];
        std::copy_n(kGame.utf16(), kGame.size() + 1, path.begin());
    }
    void AddProcess(int pid, const QString& executable) {
        const QString folder = processes.path() + QLatin1Char('/') + QString::number(pid);
        QDir().mkpath(folder);
        QFile::link(executable, folder + QStringLiteral("/exe"));
        QFile cmdline(folder + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::WriteOnly)) {
            cmdline.write(executable.toUtf8() + '\0');
        }
    }
    void EndProcess(int pid) {
        QDir(processes.path() + QLatin1Char('/') + QString::number(pid)).removeRecursively();
    }
    TGameWatch::TOptions Options() const {
        TGameWatch::TOptions options;
        options.processRoot = processes.path();
        options.ownPid = 1;
        return options;
    }

    QTemporaryDir processes;
    QTemporaryDir dataDir;
    std::vector<std::unique_ptr<TClassDevice>> classes;
};

// Runs start, then the event loop until done is set (5 s at most), and records the time that
// took as the iteration's and in worst; false when done was never set.
bool TimeUntil(benchmark::State& state, const std::function<void()>& start, const bool& done,
               double& worst) {
    QElapsedTimer took;
    took.start();
    start();
    while (!done && took.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const double seconds = static_cast<double>(took.nsecsElapsed()) / 1e9;
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
    return done;
}

// The scan that runs every 500 ms for as long as the program runs: 1000 processes, none new.
void BM_ProcessScan1000(benchmark::State& state) {
    TGameSetup setup;
    TGameWatch watch(setup.classes, setup.Options());
    watch.SetActive(true);
    for (auto _ : state) {
        watch.Scan();
    }
}
BENCHMARK(BM_ProcessScan1000)->Unit(benchmark::kMicrosecond);

// The same on this machine's own process table.
void BM_ProcessScanLive(benchmark::State& state) {
    std::vector<std::unique_ptr<TClassDevice>> none;
    TGameWatch watch(none, TGameWatch::TOptions{});
    watch.SetActive(true);
    for (auto _ : state) {
        watch.Scan();
    }
}
BENCHMARK(BM_ProcessScanLive)->Unit(benchmark::kMicrosecond);

// From a game's process appearing, at any moment of the scan period, to the switch, with the
// watch's own timer in the event loop. Reported as the mean; the maximum is one scan period
// plus one scan.
void BM_GameStartToSwitch(benchmark::State& state) {
    TGameSetup setup;
    TGameWatch watch(setup.classes, setup.Options());
    bool switched = false;
    watch.onSwitch = [&switched](const TProfileSwitch&, const QString&) {
        switched = true;
    };
    watch.SetActive(true);
    std::mt19937 random(7);
    int pid = kProcessCount;
    double worst = 0;
    for (auto _ : state) {
        // A random phase within the scan period.
        QElapsedTimer phase;
        phase.start();
        const int wait = static_cast<int>(random() % TGameWatch::SCAN_INTERVAL_MS);
        while (phase.elapsed() < wait) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        switched = false;
        if (!TimeUntil(
                state, [&] { setup.AddProcess(++pid, kGame); }, switched, worst)) {
            state.SkipWithError("no switch");
            break;
        }
        // The game ends, so that the next start is a new game's (a start while the game runs
        // joins the switch in force).
        state.PauseTiming();
        setup.EndProcess(pid);
        watch.Scan();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_GameStartToSwitch)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

// A game's window on the X server: a client of its own opens a top-level window that names the
// game's process in _NET_WM_PID, as toolkits do, for the window manager to list.
class TGameWindow {
public:
    TGameWindow() : connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection) != 0) {
            return;
        }
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        wmPid = reply ? reply->atom : 0;
    }
    ~TGameWindow() { xcb_disconnect(connection); }
    bool IsOpen() const { return screen != nullptr && wmPid != 0; }

    // Creates the window unmapped, so that only the map is timed.
    void Create(int pid) {
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 64, 48, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const auto value = static_cast<uint32_t>(pid);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wmPid, XCB_ATOM_CARDINAL, 32,
                            1, &value);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    void Map() {
        xcb_map_window(connection, window);
        xcb_flush(connection);
    }
    void Destroy() {
        xcb_destroy_window(connection, window);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

private:
    xcb_connection_t* connection;
    xcb_screen_t* screen = nullptr;
    uint32_t wmPid = 0;
    uint32_t window = 0;
};

// From a game's window being mapped to the switch, through the window manager's window list
// alone (the process scan is held off). Needs X11 with an EWMH window manager: run through
// bench/window-list.sh, which starts Xvfb and openbox.
void BM_GameWindowToSwitch(benchmark::State& state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs the xcb platform: run bench/window-list.sh");
        return;
    }
    std::unique_ptr<TX11ClientList> list = TX11ClientList::Attach();
    TGameWindow window;
    if (!list || !window.IsOpen()) {
        state.SkipWithError("no window manager keeps _NET_CLIENT_LIST");
        return;
    }
    TGameSetup setup;
    TGameWatch::TOptions options = setup.Options();
    options.intervalMs = 3600 * 1000;
    TGameWatch watch(setup.classes, options);
    bool switched = false;
    watch.onSwitch = [&switched](const TProfileSwitch& s, const QString&) {
        switched = switched || !s.back;
    };
    list->onWindowOpened = [&watch](int pid) {
        watch.OnWindowOpened(pid);
    };
    watch.SetActive(true);
    int pid = kProcessCount;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.AddProcess(++pid, kGame);
        window.Create(pid);
        QCoreApplication::processEvents();
        switched = false;
        state.ResumeTiming();
        if (!TimeUntil(
                state, [&] { window.Map(); }, switched, worst)) {
            state.SkipWithError("no switch");
            break;
        }
        // The game ends, so that the next window is a new game's.
        state.PauseTiming();
        window.Destroy();
        setup.EndProcess(pid);
        watch.Scan();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_GameWindowToSwitch)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// From the game's last process ending, at any moment of the scan period, to the switch back.
// Reported as the mean; the maximum is one scan period plus one scan.
void BM_GameEndToSwitchBack(benchmark::State& state) {
    TGameSetup setup;
    TGameWatch watch(setup.classes, setup.Options());
    bool back = false;
    watch.onSwitch = [&back](const TProfileSwitch& s, const QString&) {
        back = s.back;
    };
    watch.SetActive(true);
    std::mt19937 random(11);
    int pid = kProcessCount;
    double worst = 0;
    for (auto _ : state) {
        setup.AddProcess(++pid, kGame);
        watch.Scan();
        if (!watch.IsSwitchInForce(0)) {
            state.SkipWithError("no switch");
            break;
        }
        QElapsedTimer phase;
        phase.start();
        const int wait = static_cast<int>(random() % TGameWatch::SCAN_INTERVAL_MS);
        while (phase.elapsed() < wait) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        back = false;
        if (!TimeUntil(
                state, [&] { setup.EndProcess(pid); }, back, worst)) {
            state.SkipWithError("no switch back");
            break;
        }
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_GameEndToSwitchBack)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavix::bench
