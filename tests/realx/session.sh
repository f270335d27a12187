#!/usr/bin/env bash
# The real X session of the end-to-end tests: Xvfb on a free display, openbox as the window
# manager and trayer as the tray host, with X's auto-repeat on. The state folder gets the
# display's name (display), the processes' ids (*.pid) and their logs.
#   session.sh start STATE-DIR PROBE    exits 77 when the X programs are not installed
#   session.sh stop STATE-DIR
#   session.sh stop-tray STATE-DIR          ends the tray host (a test starts the program first)
#   session.sh start-tray STATE-DIR PROBE   starts it again
# PROBE is the tests' helper that waits for the window manager and the tray to take their
# selections, so that the first test does not race them.
set -uo pipefail
action=${1:?start or stop} state=${2:?state folder}

# Ends the named processes: all are asked at once, then each is waited for (5 s at most).
stop_all() {
    local name file pids=()
    for name in "$@"; do
        file=$state/$name.pid
        [ -f "$file" ] || continue
        pids+=("$(cat "$file")")
        rm -f "$file"
    done
    ((${#pids[@]})) || return 0
    kill "${pids[@]}" 2>/dev/null
    local pid alive
    for _ in $(seq 50); do
        alive=()
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && alive+=("$pid")
        done
        ((${#alive[@]})) || return 0
        sleep 0.1
    done
    kill -9 "${alive[@]}" 2>/dev/null
    return 0
}

start_tray() {
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
        --expand true --transparent false >>"$state/trayer.log" 2>&1 &
    echo $! >"$state/trayer.pid"
    if ! "$probe" wait-tray; then
        echo "real X session: trayer did not start:" && cat "$state/trayer.log"
        return 1
    fi
}

if [ "$action" = stop-tray ] || [ "$action" = start-tray ]; then
    DISPLAY=$(cat "$state/display")
    export DISPLAY
    export HOME=$state/home XDG_CONFIG_HOME=$state/home/.config XDG_CACHE_HOME=$state/home/.cache
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$state/no-bus
    stop_all trayer
    [ "$action" = stop-tray ] && exit 0
    probe=${3:?probe program}
    start_tray
    exit
fi

if [ "$action" = stop ]; then
    stop_all trayer openbox xvfb
    rm -f "$state/display"
    exit 0
fi

probe=${3:?probe program}
for program in Xvfb openbox trayer xset; do
    if ! command -v "$program" >/dev/null; then
        echo "real X session: $program is not installed (scripts/setup.sh installs it); skipped"
        exit 77
    fi
done

# A session left by an interrupted run goes first.
"$0" stop "$state"
mkdir -p "$state/home"
rm -f "$state"/display*
chmod 700 "$state"

# Xvfb picks a free display itself and writes its number once it listens.
exec 3>"$state/display.number"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$state/xvfb.log" 2>&1 &
echo $! >"$state/xvfb.pid"
exec 3>&-
for _ in $(seq 100); do
    [ -s "$state/display.number" ] && break
    kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || break
    sleep 0.1
done
if ! [ -s "$state/display.number" ]; then
    echo "real X session: Xvfb did not start:" && cat "$state/xvfb.log"
    "$0" stop "$state"
    exit 1
fi
DISPLAY=":$(tr -d '\n' <"$state/display.number")"
export DISPLAY

# The session's programs get a home of their own and no session bus.
export HOME=$state/home XDG_CONFIG_HOME=$state/home/.config XDG_CACHE_HOME=$state/home/.cache
export DBUS_SESSION_BUS_ADDRESS=unix:path=$state/no-bus
unset SESSION_MANAGER

xset r on
openbox --sm-disable >"$state/openbox.log" 2>&1 &
echo $! >"$state/openbox.pid"
if ! "$probe" wait-wm; then
    echo "real X session: openbox did not start:" && cat "$state/openbox.log"
    "$0" stop "$state"
    exit 1
fi
: >"$state/trayer.log"
if ! start_tray; then
    "$0" stop "$state"
    exit 1
fi
echo "$DISPLAY" >"$state/display"
echo "real X session on $DISPLAY"
