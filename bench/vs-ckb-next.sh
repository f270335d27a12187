#!/usr/bin/env bash
# Start-up of kavix-driver side by side with ckb-next (Debian's package), the program a Linux user
# of these devices would otherwise pick. Both run under one Xvfb with a private session bus, as
# the same normal user, one after the other in rounds whose order is rotated: a warm-up round,
# then RUNS rounds. Each run is timed by kavix-map-watch from the exec to the first top-level
# window of at least 600x400 mapped on the display; 2 s later it reads the peak resident memory
# (VmHWM) and ends the program (kavix-driver with SIGTERM, ckb-next with SIGKILL: it ignores
# SIGTERM while its window is up). Prints each median and its ratio to ckb-next's.
#
# Kavix runs three ways: with the emulated mouse and keyboard on a fresh data folder each run
# (first start), on one data folder that already holds the settings files (later start), and
# Demo (no device I/O).
#
#   bench/vs-ckb-next.sh [build folder] [runs]
#
# It installs nothing: without ckb-next, Xvfb or dbus-daemon it says so and ends with status 0
# (`scripts/setup.sh --bench` installs them). Run as root, it runs everything as the user
# KAVIX_BENCH_USER (default: nobody) through runuser, in a temporary folder of that user's;
# the build folder must be readable by that user.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-7}
driver=$build/stage/kavix-driver
watch=$build/bench/kavix-map-watch
if [ ! -x "$driver" ] || [ ! -x "$watch" ]; then
    echo "build $driver and $watch first" >&2
    exit 1
fi
for tool in ckb-next Xvfb dbus-daemon; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/setup.sh --bench installs it)"
        exit 0
    fi
done

if [ "$(id -u)" -eq 0 ]; then
    user=${KAVIX_BENCH_USER:-nobody}
    exec runuser -u "$user" -- env -i PATH="$PATH" LANG=C.UTF-8 \
        bash "$PWD/bench/vs-ckb-next.sh" "$build" "$runs"
fi

work=$(mktemp -d)
xvfb_pid=
bus_pid=
cleanup() {
    # Both were started here as children; each is ended by its own id.
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM SESSION_MANAGER

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

# A private session bus: without one, ckb-next autolaunches a bus whose processes outlive it.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" 2>"$work/bus.log" &
bus_pid=$!
for _ in $(seq 100); do [ -S "$work/bus" ] && break; sleep 0.05; done
[ -S "$work/bus" ] || { cat "$work/bus.log" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus

names=(ckb-next first later demo)
declare -A map_ms hwm_kb repeated
# One run of the named program; appends its figures unless it is the warm-up.
run() {
    local name=$1 round=$2 cmd signal=15
    case $name in
    ckb-next) cmd=(ckb-next) signal=9 ;;
    first) cmd=("$driver" "--simulate=mouse,keyboard" --data-dir "$work/first$round") ;;
    later) cmd=("$driver" "--simulate=mouse,keyboard" --data-dir "$work/later") ;;
    demo) cmd=("$driver" Demo --data-dir "$work/demo") ;;
    esac
    local line attempt
    # A run whose program ended before it was measured (ckb-next now and then loses its X
    # connection under load) is run again, at most twice, and counted.
    for attempt in 1 2 3; do
        if line=$("$watch" -k "$signal" -- "${cmd[@]}" 2>"$work/err"); then
            break
        fi
        if [ "$attempt" -eq 3 ]; then
            echo "$name failed three times:" >&2
            cat "$work/err" >&2
            exit 1
        fi
        repeated[$name]=$((${repeated[$name]:-0} + 1))
        [ "$name" = first ] && rm -rf "$work/first$round"
    done
    if [ "$round" -gt 0 ]; then
        map_ms[$name]+="$(sed -n 's/.*map_ms=\([0-9.]*\).*/\1/p' <<<"$line") "
        hwm_kb[$name]+="$(sed -n 's/.*hwm_kb=\([0-9]*\).*/\1/p' <<<"$line") "
    fi
}
# The median of a space-separated list.
median() {
    local values
    read -ra values <<<"$1"
    printf '%s\n' "${values[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for round in $(seq 0 "$runs"); do
    for k in "${!names[@]}"; do
        run "${names[$(((k + round) % ${#names[@]}))]}" "$round"
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo "runs: $runs each after a warm-up round, order rotated; user $(id -un)"
echo "load average before: $load_before, after: $load_after ($(nproc) cores)"
ckb_ms=$(median "${map_ms[ckb-next]}")
ckb_mb=$(awk -v k="$(median "${hwm_kb[ckb-next]}")" 'BEGIN {printf "%.1f", k / 1024}')
printf '%-34s %9s %7s %9s %7s\n' "program" "window" "ratio" "VmHWM" "ratio"
for name in "${names[@]}"; do
    ms=$(median "${map_ms[$name]}")
    mb=$(awk -v k="$(median "${hwm_kb[$name]}")" 'BEGIN {printf "%.1f", k / 1024}')
    case $name in
    ckb-next) label="ckb-next $(dpkg-query -W -f='${Version}' ckb-next 2>/dev/null)" ;;
    first) label="kavix, first start (fresh folder)" ;;
    later) label="kavix, later start" ;;
    demo) label="kavix Demo (no device I/O)" ;;
    esac
    printf '%-34s %6.1f ms %7.2f %6s MB %7.2f\n' "$label" "$ms" \
        "$(awk -v a="$ms" -v b="$ckb_ms" 'BEGIN {print a / b}')" "$mb" \
        "$(awk -v a="$mb" -v b="$ckb_mb" 'BEGIN {print a / b}')"
    echo "    window: ${map_ms[$name]}ms${repeated[$name]:+ (${repeated[$name]} runs repeated)}"
done
