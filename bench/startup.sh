#!/usr/bin/env bash
# Start-up of kavix-driver with an emulated mouse and keyboard: time until the main window is shown
# (it opens before the devices are read, busy on the first), time until every device has been read
# and its page is ready, and the peak resident memory of start-up (until then). The emulated
# devices' memory lives in the data folder, so a first start meets a factory keyboard, whose keys
# carry function code 0 as shipped: it is named and written back once (about 80 reports), which
# its page waits for; a keyboard identified before is only read, as on a later start. The
# first start (a fresh data folder each run: the settings files are made) is checked against the
# targets, under 300 ms and under 80 MB; later starts (one data folder that already holds them)
# are reported beside it. The window is shown on the offscreen platform; --screenshot makes the
# program report these figures, then open every tab of every device, the macro manager and the
# profile manager for its pictures and end; the peak of that whole run is reported too.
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
mkdir -m 700 "$XDG_RUNTIME_DIR"

shown=()
ready=()
rss=()
whole=()
# One start in the data folder; appends its figures to shown, rss (start-up) and whole (the run).
measure() {
    local data=$1 n=$2
    /usr/bin/time -v "$driver" --simulate=mouse,keyboard --data-dir "$data" \
        --screenshot "$work/shots$n" >"$work/out" 2>"$work/err$n" || {
        cat "$work/err$n" >&2
        exit 1
    }
    shown+=("$(sed -n 's/^window shown \([0-9]*\) ms.*/\1/p' "$work/err$n")")
    ready+=("$(sed -n 's/^every device read and repaired \([0-9]*\) ms.*/\1/p' "$work/err$n")")
    rss+=("$(sed -n 's/^start-up peak resident memory \([0-9]*\) kB.*/\1/p' "$work/err$n")")
    whole+=("$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/err$n")")
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

for i in $(seq "$runs"); do
    measure "$work/data$i" "$i"
done
first_ms=$(median "${shown[@]}")
first_mb=$(( $(median "${rss[@]}") / 1024 ))
echo "runs: $runs"
echo "first start, window shown after: ${shown[*]} ms (median $first_ms ms, target < 300 ms)"
echo "first start, every page ready after: ${ready[*]} ms (median $(median "${ready[@]}") ms)"
echo "first start, peak resident memory: $first_mb MB median (target < 80 MB)"
echo "first start, whole run with every tab's picture: $(( $(median "${whole[@]}") / 1024 )) MB median"

shown=()
ready=()
rss=()
whole=()
for i in $(seq "$runs"); do
    measure "$work/data1" "later$i"
done
echo "later starts, window shown after: ${shown[*]} ms (median $(median "${shown[@]}") ms)"
echo "later starts, every page ready after: ${ready[*]} ms (median $(median "${ready[@]}") ms)"
echo "later starts, peak resident memory: $(( $(median "${rss[@]}") / 1024 )) MB median"
echo "later starts, whole run with every tab's picture: $(( $(median "${whole[@]}") / 1024 )) MB median"

[ "$first_ms" -lt 300 ] && [ "$first_mb" -lt 80 ]
