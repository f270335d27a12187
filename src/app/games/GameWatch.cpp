/*
 * Turns process ids into profile switches and reports them through onSwitch. Scan finds new ids by
 * comparing two ascending lists, and LookAt turns an id into candidate paths, matches them against
 * the classes and records the result in inForce, which SwitchBackAfterEnds empties again as the
 * processes end. Classes that follow the focus take a separate path through OnWindowFocused and
 * focusInForce. An onSwitch handler may turn the watch off, so the code updates its own records
 * before it calls the handler and tests active again before going on.
 */
#include "app/games/GameWatch.h"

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
            // The stored path as typed, and as the file system knows it (a path chosen through
            // a link, such as Steam's ~/.steam/steam, names the same program).
            const QString stored = QString::fromUtf16(c->gamePaths[profile].data());
            if (stored.isEmpty()) {
                continue;
            }
            const QString canonical = CanonicalPath(stored);
            const bool matches =
                std::any_of(candidates.begin(), candidates.end(), [&](const QString& path) {
                    return c->MatchGamePath(profile, path) >= 0 ||
                           (!canonical.isEmpty() &&
                            canonical.compare(path, Qt::CaseInsensitive) == 0);
                });
            if (matches) {
                switches.push_back({index, profile});
            }
        }
    }
    return switches;
}

namespace {

// The game's name as a user knows it: the .exe for a Wine game, the script for a script.
QString GameName(const QStringList& candidates, const QString& executable) {
    // The last candidate is the most specific one: {"/usr/bin/python3", "/home/me/game.py"} gives
    // "game.py". For Wine it is a path already written with '/', so fileName() can split it.
    return QFileInfo(candidates.size() > 1 && candidates.last() != executable ? candidates.last()
                                                                              : executable)
        .fileName();
}

} // namespace

TGameWatch::TGameWatch(const std::vector<std::unique_ptr<TClassDevice>>& classes,
                       const TOptions& options, QObject* parent)
    : QObject(parent), classes(classes), table(options.processRoot),
      ownPid(options.ownPid != 0 ? options.ownPid : static_cast<int>(::getpid())) {
    if (!options.programFolder.isEmpty()) {
        // IsOwn compares this with QFileInfo::absolutePath(), which has no trailing slash, so
        // "/opt/app/" must become "/opt/app" here or it would never match.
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
        // The baseline comes before the first tick; otherwise every process already running would
        // count as a start.
        Baseline();
        timer.start();
    } else {
        timer.stop();
    }
}

// The entries in inForce stay, so a game that ended while the watch was off is still switched back
// by the next Scan.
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
    // Both lists must be ascending, as Pids returns them. With known {10, 20} and now {10, 20,
    // 35}, started is {35}.
    std::set_difference(now.begin(), now.end(), known.begin(), known.end(),
                        std::back_inserter(started));
    // Forget processes that ended, so that a reused id counts as a new start.
    for (auto it = lookedAt.begin(); it != lookedAt.end();) {
        it = std::binary_search(now.begin(), now.end(), it.key()) ? std::next(it)
                                                                  : lookedAt.erase(it);
    }
    known = std::move(now);
    // This tests pids against known, so known must be the new list by now. Switching back before
    // looking at the new starts lets a game that started in the same scan have the last word over
    // the one that ended.
    SwitchBackAfterEnds();
    if (!active) {
        return; // a switch back began a busy section
    }
    // A young process may have run another executable since it was last looked at.
    for (auto it = young.begin(); it != young.end();) {
        const int pid = it.key();
        // A count of 4 gives three more looks, at 3, 2 and 1, and the entry goes when it reaches
        // 0.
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
        // Added after the loop over young, so a new process is not counted down or looked at twice
        // in its first scan.
        young.insert(pid, YOUNG_SCANS);
        LookAt(pid);
        if (!active) {
            return;
        }
    }
}

// The id is not added to known. The next Scan still finds it as started, and LookAt then returns
// early unless its candidates have changed.
void TGameWatch::OnWindowOpened(int pid) {
    if (active && pid > 0) {
        LookAt(pid);
    }
}

bool TGameWatch::IsOwn(int pid, const QString& executable) const {
    if (pid == ownPid) {
        return true;
    }
    // Only programs directly in the folder count as own, not those in its subfolders.
    return !programFolder.isEmpty() && QFileInfo(executable).absolutePath() == programFolder;
}

TProcessView TGameWatch::View(int pid, const QString& executable) const {
    TProcessView view;
    view.executable = executable;
    view.commandLine = table.CommandLine(pid);
    // Only an interpreter needs the working folder, to make a relative script path absolute. For
    // the others the prefix is found from the process's own environment, since it may run with
    // another HOME than this program.
    if (IsScriptInterpreter(executable)) {
        view.workingFolder = table.WorkingFolder(pid);
    } else {
        view.winePrefix = table.Environment(pid, "WINEPREFIX");
        if (view.winePrefix.isEmpty()) {
            const QString home = table.Environment(pid, "HOME");
            view.winePrefix = (home.isEmpty() ? QDir::homePath() : home) + QStringLiteral("/.wine");
        }
    }
    return view;
}

void TGameWatch::LookAt(int pid) {
    const QString executable = table.Executable(pid);
    // Nothing is recorded for an unreadable executable, so a later look at the same id starts
    // afresh.
    if (executable.isEmpty()) {
        return;
    }
    const TProcessView view = View(pid, executable);
    const QStringList candidates = GamePathCandidates(view);
    // The key changes when the process runs another program: a shell that execs a game gets new
    // candidates and is matched again, while an unchanged process stops here.
    const QString key = candidates.join(QLatin1Char('\n'));
    auto seen = lookedAt.find(pid);
    if (seen != lookedAt.end() && seen.value() == key) {
        return;
    }
    lookedAt.insert(pid, key);
    if (IsOwn(pid, executable)) {
        return;
    }
    std::vector<TProfileSwitch> switches = MatchGameStart(classes, candidates);
    // The classes that follow the focus switch when the game's window takes it.
    switches.erase(
        std::remove_if(switches.begin(), switches.end(),
                       [this](const TProfileSwitch& s) { return FollowsFocus(s.index); }),
        switches.end());
    if (switches.empty()) {
        return;
    }
    const QString game = GameName(candidates, executable);
    // A further process of a game whose switch is in force (a launcher's child, a script's fork)
    // joins it without switching again.
    std::vector<TProfileSwitch> due;
    for (const TProfileSwitch& s : switches) {
        TGameInForce& entry = inForce[s.index];
        // A new entry has profile -1 and so is always due. If profile 2 is in force for pid 100,
        // pid 101 with profile 2 only joins the list. A match for profile 3 replaces the entry,
        // and the end of pid 100 then no longer switches the class back.
        if (entry.profile != s.profile || entry.pids.empty()) {
            entry = TGameInForce{s.profile, game, {}};
            due.push_back(s);
        }
        if (std::find(entry.pids.begin(), entry.pids.end(), pid) == entry.pids.end()) {
            entry.pids.push_back(pid);
        }
    }
    // When two profiles of one class match, both are sent in profile order and the entry keeps the
    // later one, so the record agrees with the last switch sent.
    for (const TProfileSwitch& s : due) {
        if (!active) {
            return; // a switch began a busy section
        }
        if (onSwitch) {
            onSwitch(s, game);
        }
    }
}

bool TGameWatch::FollowsFocus(int index) const {
    return focusKnown && index >= 0 && index < static_cast<int>(classes.size()) &&
           classes[static_cast<size_t>(index)] != nullptr &&
           classes[static_cast<size_t>(index)]->focusSwitch;
}

void TGameWatch::OnWindowFocused(int pid) {
    if (!active || !focusKnown) {
        return;
    }
    std::vector<TProfileSwitch> matches;
    QString game;
    // No process, an unreadable one and one of our own all leave matches empty, which below counts
    // as the focus having left the game.
    const QString executable = pid > 0 ? table.Executable(pid) : QString();
    if (!executable.isEmpty() && !IsOwn(pid, executable)) {
        const QStringList candidates = GamePathCandidates(View(pid, executable));
        matches = MatchGameStart(classes, candidates);
        game = GameName(candidates, executable);
    }
    std::vector<std::pair<TProfileSwitch, QString>> due;
    // Goes through the classes and not the matches, because a class without a match may have to
    // switch back.
    for (int index = 0; index < static_cast<int>(classes.size()); ++index) {
        if (!FollowsFocus(index)) {
            continue;
        }
        int profile = -1; // a later profile of the class wins, as on a start
        for (const TProfileSwitch& s : matches) {
            if (s.index == index) {
                profile = s.profile;
            }
        }
        const auto was = focusInForce.find(index);
        if (profile >= 0) {
            // Moving between windows that lead to the same profile sends nothing.
            if (was == focusInForce.end() || was->profile != profile) {
                focusInForce.insert(index, TGameInForce{profile, game, {}});
                due.push_back({{index, profile}, game});
            }
        } else if (was != focusInForce.end()) {
            // The game's name is copied into due before the entry that holds it is erased.
            due.push_back(
                {{index, classes[static_cast<size_t>(index)]->userProfile, true}, was->game});
            focusInForce.erase(was);
        }
    }
    for (const auto& [s, name] : due) {
        if (!active) {
            return; // a switch began a busy section
        }
        if (onSwitch) {
            onSwitch(s, name);
        }
    }
}

void TGameWatch::SwitchBackAfterEnds() {
    std::vector<TProfileSwitch> backs;
    std::vector<QString> games;
    for (auto it = inForce.begin(); it != inForce.end();) {
        std::vector<int>& pids = it.value().pids;
        pids.erase(std::remove_if(pids.begin(), pids.end(),
                                  [this](int pid) {
                                      return !std::binary_search(known.begin(), known.end(), pid);
                                  }),
                   pids.end());
        if (!pids.empty()) {
            ++it;
            continue;
        }
        // The class may be gone since the switch was recorded; its entry is then dropped without a
        // switch back.
        const TClassDevice* c = it.key() < static_cast<int>(classes.size())
                                    ? classes[static_cast<size_t>(it.key())].get()
                                    : nullptr;
        if (c != nullptr) {
            backs.push_back({it.key(), c->userProfile, true});
            games.push_back(it.value().game);
        }
        it = inForce.erase(it);
    }
    // Sent only after the walk over inForce, so a handler cannot disturb the iterator.
    for (size_t i = 0; i < backs.size() && active; ++i) {
        if (onSwitch) {
            onSwitch(backs[i], games[i]);
        }
    }
}

} // namespace kavix
