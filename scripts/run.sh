#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kavix Gaming Driver from the staged program
# folder. Without a supported device plugged in, it plugs emulated ones. Extra arguments go to
# the program (for example Hide, Demo, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
stage=build/stage

# The ids the model templates name, as sysfs writes them.
ids=()
for model in PV21HK5 QK408RB; do
    vid=$(sed -n 's/^VID=\([0-9A-Fa-f]*\).*/\1/p' "$stage/${model}_config-set.ini" | tr 'A-F' 'a-f')
    pid=$(sed -n 's/^PID=\([0-9A-Fa-f]*\).*/\1/p' "$stage/${model}_config-set.ini" | tr 'A-F' 'a-f')
    ids+=("$(printf '%08s:%08s' "$vid" "$pid" | tr ' ' '0')")
done

hardware=no
for uevent in /sys/class/hidraw/*/device/uevent; do
    [ -r "$uevent" ] || continue
    id=$(sed -n 's/^HID_ID=[0-9A-Fa-f]*:\([0-9A-Fa-f]*\):\([0-9A-Fa-f]*\)$/\1:\2/p' "$uevent" | tr 'A-F' 'a-f')
    for want in "${ids[@]}"; do
        [ "$id" = "$want" ] && hardware=yes
    done
done

args=()
if [ "$hardware" = no ]; then
    echo "No supported device found: starting with emulated devices."
    args+=(--simulate)
fi
exec "$stage/kavix-driver" "${args[@]}" "$@"
