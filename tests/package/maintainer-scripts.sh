#!/usr/bin/env bash
# Runs the package's maintainer scripts as dpkg would, with dash, against real processes this
# test starts and stand-ins for runuser and udevadm that log how they were called.
#   maintainer-scripts.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
started=()
# The processes this test started go with it, and so does its folder.
trap 'kill "${started[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail=0
check() { # check WHAT EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
        fail=1
    fi
}

dash=$(command -v dash)
program=$work/lib/kavix-gaming-driver/kavix-driver
mkdir -p "$work/lib/kavix-gaming-driver" "$work/bin" "$work/empty" "$work/runtime"
for script in postinst prerm postrm; do
    sed "s|@KAVIX_PROGRAM_PATH@|$program|g" "$source_dir/data/debian/$script.in" >"$work/$script"
    dash -n "$work/$script" || { echo "FAIL $script does not parse"; fail=1; }
done
# The driver's stand-in: a copy of sleep where the package puts the driver.
cp "$(command -v sleep)" "$program"
log=$work/log
for tool in runuser udevadm; do
    cat >"$work/bin/$tool" <<STUB
#!/bin/sh
echo "$tool \$*" >>"$log"
exit "\${STUB_STATUS:-0}"
STUB
    chmod +x "$work/bin/$tool"
done
run() { # run SCRIPT ARGUMENT...: the log of the stand-ins and the exit status
    : >"$log"
    local status=0
    PATH=${RUN_PATH:-$work/bin:$PATH} "$dash" "$work/$1" "${@:2}" >/dev/null 2>&1 || status=$?
    cat "$log"
    echo "status $status"
}
start() { # start ENV... COMMAND...: a background process that runs until the test ends
    env "$@" &
    started+=($!)
}

user=$(id -nu)
destroy="runuser -u $user -- env XDG_RUNTIME_DIR=$work/runtime $program Destroy"

# No copy runs: nothing to stop.
start "$(command -v sleep)" 60
check "prerm remove without a running copy" "status 0" "$(run prerm remove)"

# Two copies of one user and an unrelated program: one Destroy, as that user, in its runtime folder.
start XDG_RUNTIME_DIR="$work/runtime" "$program" 60
start XDG_RUNTIME_DIR="$work/runtime" "$program" 61
sleep 0.2
check "prerm remove with two running copies" "$destroy"$'\n'"status 0" "$(run prerm remove)"
check "prerm deconfigure" "$destroy"$'\n'"status 0" "$(run prerm deconfigure)"
# An upgrade leaves the running copies alone.
check "prerm upgrade" "status 0" "$(run prerm upgrade 1.0.0.0)"
# A copy that does not answer never stops the removal.
check "prerm remove, Destroy fails" "$destroy"$'\n'"status 0" "$(STUB_STATUS=1 run prerm remove)"

reload="udevadm control --reload-rules"$'\n'"udevadm trigger --subsystem-match=hidraw"
check "postinst configure" "$reload"$'\n'"status 0" "$(run postinst configure)"
check "postrm remove" "$reload"$'\n'"status 0" "$(run postrm remove)"
check "postrm purge" "$reload"$'\n'"status 0" "$(run postrm purge)"
check "postrm upgrade" "status 0" "$(run postrm upgrade 1.0.0.0)"
check "postrm remove, udevadm fails" "$reload"$'\n'"status 0" "$(STUB_STATUS=1 run postrm remove)"
check "postrm remove without udevadm" "status 0" "$(RUN_PATH=$work/empty run postrm remove)"
check "postinst configure without udevadm" "status 0" "$(RUN_PATH=$work/empty run postinst configure)"
exit "$fail"
