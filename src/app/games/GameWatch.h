#pragma once

#include "app/games/GamePaths.h"
#include "app/games/ProcessTable.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace kavix {

class TClassDevice;

// One profile a started game switches to: the class's registry index and its profile 0-4. A
// switch back, when the game has ended, names the class's userProfile.
struct TProfileSwitch {
    int index = -1;
    int profile = -1;
    bool back = false;
    bool operator==(const TProfileSwitch&) const = default;
};

// Every (class, profile) whose game path names one of the candidates, in registry order and
// profile order; a later profile of one class wins when the switches run in order.
std::vector<TProfileSwitch>
MatchGameStart(const std::vector<std::unique_ptr<TClassDevice>>& classes,
               const QStringList& candidates);

// The game-profile switch's eyes. Two sources report programs starting: the process watcher,
// which scans the process table every 500 ms for processes it has not seen, and, where the
// desktop keeps a window list (X11 with an EWMH window manager), each new top-level window
// with its process. A program start is looked at once, whichever source sees it first; a
// process that runs another executable soon after it started (a fork, then exec) is looked at
// again. While inactive (no device, a busy section) nothing is looked at, and what starts then
// never switches.
//
// A switch stays in force while a process of the game runs: when the last one has ended (seen by
// the next scan, also after an inactive while), the class switches back to its userProfile,
// unless another game's switch has replaced it meanwhile. A further process of a game whose
// switch is in force joins it without switching again.
class TGameWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int SCAN_INTERVAL_MS = 500;
    // Scans during which a new process's executable is read again.
    static constexpr int YOUNG_SCANS = 4;

    struct TOptions {
        QString processRoot = QStringLiteral("/proc");
        QString programFolder; // programs from here are our own and never switch
        int ownPid = 0;        // 0: this process
        int intervalMs = SCAN_INTERVAL_MS;
    };

    TGameWatch(const std::vector<std::unique_ptr<TClassDevice>>& classes, const TOptions& options,
               QObject* parent = nullptr);

    // Activating takes the processes running now as known, so that only later starts switch.
    void SetActive(bool active);
    bool IsActive() const { return active; }

    // One pass of the process watcher (the timer calls it).
    void Scan();
    // A window list reported a new top-level window of this process.
    void OnWindowOpened(int pid);

    // Whether the desktop says which window has the focus (X11 with an EWMH window manager).
    // Then the classes whose focusSwitch is on follow the focus instead of the program starts:
    // a game's window taking the focus switches them to its profile, and another window taking
    // it switches them back to their userProfile. Elsewhere (Wayland) they switch on starts.
    void SetFocusKnown(bool known) { focusKnown = known; }
    // The window that took the focus belongs to this process (0: none, or not known).
    void OnWindowFocused(int pid);

    // Receives every switch and switch back with the game's program name; the main window posts
    // it as message 1136.
    std::function<void(const TProfileSwitch&, const QString& game)> onSwitch;

    // The classes whose game switch is in force (a process of the game still runs).
    bool IsSwitchInForce(int index) const { return inForce.contains(index); }

private:
    void Baseline();
    void LookAt(int pid);
    bool IsOwn(int pid, const QString& executable) const;
    TProcessView View(int pid, const QString& executable) const;
    void SwitchBackAfterEnds();
    bool FollowsFocus(int index) const;

    const std::vector<std::unique_ptr<TClassDevice>>& classes;
    TProcessTable table;
    QString programFolder;
    int ownPid = 0;
    bool active = false;
    QTimer timer;
    std::vector<int> known; // ascending
    // What each process was last looked at as (its candidates, joined), so that both sources
    // and the repeated looks at a young process switch once per program start.
    QHash<int, QString> lookedAt;
    QHash<int, int> young; // pid -> scans left
    // A class's switch in force: the game's profile, its name and the processes that run it.
    struct TGameInForce {
        int profile = -1;
        QString game;
        std::vector<int> pids;
    };
    QMap<int, TGameInForce> inForce; // registry index -> the game, in registry order
    bool focusKnown = false;
    // The classes following the focus that a focused game has switched: the game's profile and
    // name.
    QMap<int, TGameInForce> focusInForce;
};

} // namespace kavix
