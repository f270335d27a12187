#!/usr/bin/env bash
# Start-up of kavix-driver with an emulated mouse: time until the main window is shown and the
# peak resident memory, over several runs in fresh data folders. Targets: under 300 ms and under
# 80 MB. The window is shown on the offscreen platform; --screenshot makes the program report
# the moment it is up and end after writing its pictures.
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
driver=$build/stage/kavix-driver
[ -x "$driver" ] || { echo "build $driver first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

shown=()
rss=()
for i in $(seq "$runs"); do
    /usr/bin/time -v "$driver" --simulate=mouse --data-dir "$work/data$i" \
        --screenshot "$work/shots$i" >"$work/out" 2>"$work/err$i" || {
        cat "$work/err$i" >&2
        exit 1
    }
    shown+=("$(sed -n 's/^window shown \([0-9]*\) ms.*/\1/p' "$work/err$i")")
    rss+=("$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/err$i")")
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
shown_ms=$(median "${shown[@]}")
rss_mb=$(( $(median "${rss[@]}") / 1024 ))
echo "runs: $runs"
echo "window shown after: ${shown[*]} ms (median $shown_ms ms, target < 300 ms)"
echo "peak resident memory: $rss_mb MB median (target < 80 MB)"
[ "$shown_ms" -lt 300 ] && [ "$rss_mb" -lt 80 ]
