#include "app/games/GameWatch.h"

#include "app/games/GamePaths.h"
#include "device/ClassDevice.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <unistd.h>

namespace kavix {

std::vector<TProfileSwitch>
MatchGameStart(const std::vector<std::unique_ptr<TClassDevice>>& classes,
               const QStringList& candidates) {
    std::vector<TProfileSwitch> switches;
    for (int index = 0; index < static_cast<int>(classes.size()); ++index) {
        const TClassDevice* c = classes[index].get();
        if (c == nullptr) {
            continue;
        }
        for (int profile = 0; profile < PROFILE_COUNT; ++profile) {
            const bool matches =
                std::any_of(candidates.begin(), candidates.end(), [&](const QString& path) {
                    return c->MatchGamePath(profile, path) >= 0;
                });
            if (matches) {
                switches.push_back({index, profile});
            }
        }
    }
    return switches;
}

TGameWatch::TGameWatch(const std::vector<std::unique_ptr<TClassDevice>>& classes,
                       const TOptions& options, QObject* parent)
    : QObject(parent), classes(classes), table(options.processRoot),
      ownPid(options.ownPid != 0 ? options.ownPid : static_cast<int>(::getpid())) {
    if (!options.programFolder.isEmpty()) {
        programFolder = QDir::cleanPath(QFileInfo(options.programFolder).absoluteFilePath());
    }
    timer.setInterval(options.intervalMs);
    connect(&timer, &QTimer::timeout, this, &TGameWatch::Scan);
}

void TGameWatch::SetActive(bool on) {
    if (on == active) {
        return;
    }
    active = on;
    if (active) {
        Baseline();
        timer.start();
    } else {
        timer.stop();
    }
}

void TGameWatch::Baseline() {
    known = table.Pids();
    lookedAt.clear();
    young.clear();
}

void TGameWatch::Scan() {
    if (!active) {
        return;
    }
    std::vector<int> now = table.Pids();
    std::vector<int> started;
    std::set_difference(now.begin(), now.end(), known.begin(), known.end(),
                        std::back_inserter(started));
    // Forget processes that ended, so that a reused id counts as a new start.
    for (auto it = lookedAt.begin(); it != lookedAt.end();) {
        it = std::binary_search(now.begin(), now.end(), it.key()) ? std::next(it)
                                                                  : lookedAt.erase(it);
    }
    known = std::move(now);
    // A young process may have run another executable since it was last looked at.
    for (auto it = young.begin(); it != young.end();) {
        const int pid = it.key();
        if (--it.value() <= 0 || !std::binary_search(known.begin(), known.end(), pid)) {
            it = young.erase(it);
            continue;
        }
        LookAt(pid);
        if (!active) {
            return;
        }
        ++it;
    }
    for (const int pid : started) {
        young.insert(pid, YOUNG_SCANS);
        LookAt(pid);
        if (!active) {
            return;
        }
    }
}

void TGameWatch::OnWindowOpened(int pid) {
    if (active && pid > 0) {
        LookAt(pid);
    }
}

bool TGameWatch::IsOwn(int pid, const QString& executable) const {
    if (pid == ownPid) {
        return true;
    }
    return !programFolder.isEmpty() && QFileInfo(executable).absolutePath() == programFolder;
}

void TGameWatch::LookAt(int pid) {
    const QString executable = table.Executable(pid);
    if (executable.isEmpty()) {
        return;
    }
    const QStringList candidates = GamePathCandidates(executable, table.CommandLine(pid));
    const QString key = candidates.join(QLatin1Char('\n'));
    auto seen = lookedAt.find(pid);
    if (seen != lookedAt.end() && seen.value() == key) {
        return;
    }
    lookedAt.insert(pid, key);
    if (IsOwn(pid, executable)) {
        return;
    }
    for (const TProfileSwitch& s : MatchGameStart(classes, candidates)) {
        if (!active) {
            return; // a switch began a busy section
        }
        if (onSwitch) {
            onSwitch(s);
        }
    }
}

} // namespace kavix
