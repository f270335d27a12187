// kavix-soak --seconds N [--seed S] [--steps N]: a random run of the driver core and the
// main window (offscreen) against the emulated mouse and keyboard. It prints the seed first, so
// that a failing run can be replayed, and ends with one line "steps N, faults N, writes N,
// kills N (N in a write), violations N"; the status is 1 when an invariant was broken.
#include "Soak.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace kavix {
namespace {

// A kill comes at a random command within this many steps, or after them.
constexpr int kCrashSteps = 60;

} // namespace

bool TSoak::Run(int seconds, int maxSteps) {
    if (!StartProgram() && !StartAfterIniRefused()) {
        return false;
    }
    CheckFiles();
    QElapsedTimer elapsed;
    elapsed.start();
    int nextRestart = 100 + Random(200);
    int nextCrash = 50 + Random(100);
    while (elapsed.elapsed() < qint64{seconds} * 1000 && (maxSteps < 0 || steps < maxSteps)) {
        if (--nextCrash == 0) {
            if (fullDiskSteps == 0) {
                ArmCrash();
            } else {
                nextCrash = 1; // a kill on a full disk could keep nothing: after it
            }
        }
        Step();
        if (crash.armed && (crash.struck || nextCrash < -kCrashSteps)) {
            // The program was killed at a command of the last steps, or now, and starts again
            // from what it left.
            if (!RestartAfterCrash()) {
                return false;
            }
            nextCrash = 50 + Random(100);
        } else if (--nextRestart == 0) {
            // The program ends and starts again, with some of its files damaged in between.
            currentAction = QStringLiteral("restart");
            EndFullDisk();
            StopProgram();
            if (Chance(60)) {
                DamageFiles();
            }
            if (!StartProgram() && !StartAfterIniRefused()) {
                return false;
            }
            CheckFiles();
            nextRestart = 100 + Random(200);
        }
    }
    EndFullDisk();
    StopProgram();
    return true;
}

// A settings file whose values are no numbers stops the start with a message, as it should;
// the user then removes it, and the program starts with the factory file.
bool TSoak::StartAfterIniRefused() {
    bool removed = false;
    for (auto it = damaged.begin(); it != damaged.end();) {
        if (it.key().endsWith(QLatin1String(".ini"))) {
            QFile::remove(it.key());
            it = damaged.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    StopProgram();
    if (!removed) {
        Violation(QStringLiteral("the program does not start: ") + startFailure);
        return false;
    }
    if (!StartProgram()) {
        Violation(QStringLiteral("the program does not start with factory settings files: ") +
                  startFailure);
        return false;
    }
    return true;
}

} // namespace kavix

int main(int argc, char** argv) {
    int seconds = -1;
    int maxSteps = -1; // no limit but the time
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            seconds = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--steps") == 0) {
            maxSteps = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = std::stoull(argv[i + 1]);
        } else {
            seconds = -1;
            break;
        }
    }
    if (seconds < 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: kavix-soak --seconds N [--seed S] [--steps N]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The offscreen platform says so for every window shape and raise; nothing else is dropped.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support"))) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    QApplication app(argc, argv);
    std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    kavix::TSoak soak(seed);
    const bool started = soak.Run(seconds, maxSteps);
    std::printf("steps %d, faults %d, writes %d, full disks %d, kills %d (%d in a write), "
                "violations %d\n",
                soak.steps, soak.faults, soak.writes, soak.fullDisks, soak.kills,
                soak.killedInWrite, soak.violations);
    return started && soak.violations == 0 ? 0 : 1;
}
