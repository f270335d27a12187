#!/usr/bin/env bash
# A game's start seen through the X11 window list: Xvfb on a free display with openbox as the
# window manager, and the benchmark of the time from the game's window being mapped to the
# switch (target: 50 ms at worst, the worst_ms counter).
#   bench/window-list.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench=$build/bench/kavix_bench
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 1; }
for program in Xvfb openbox xprop; do
    command -v "$program" >/dev/null || { echo "$program is not installed" >&2; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    ((${#pids[@]})) && kill "${pids[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 640x480x24 >"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'WINDOW' && break
    sleep 0.1
done
QT_QPA_PLATFORM=xcb "$bench" --benchmark_filter=BM_GameWindowToSwitch
