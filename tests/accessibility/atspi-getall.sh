#!/bin/bash
# A screen reader's property queries leave the driver running: the driver runs on a display and
# a session bus of its own with the accessibility bus, and is asked for all properties of its
# objects (org.freedesktop.DBus.Properties.GetAll), as clients that cache properties ask.
# With --tree the main window's accessible tree is read as a screen reader reads it (pyatspi,
# atspi-tree.py): every element to act on has a name and a role, and each of them asked for all
# its properties leaves the driver running; without python3-pyatspi that run is skipped.
# Usage: atspi-getall.sh KAVIX_DRIVER [--tree]
set -u
driver=$1
tree=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if [ "$tree" = --tree ] && ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    echo "python3-pyatspi is missing (scripts/setup.sh installs it)"
    exit 77
fi
for tool in Xvfb dbus-run-session gdbus /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 77; }
done

if [ -z "${KAVIX_PRIVATE_BUS:-}" ]; then
    KAVIX_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CACHE_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

if [ -n "${KAVIX_REALX_SESSION:-}" ] && [ -s "$KAVIX_REALX_SESSION/display" ]; then
    # The end-to-end tests' session: its display, window manager and tray.
    DISPLAY=$(cat "$KAVIX_REALX_SESSION/display")
    export DISPLAY
else
    # A display nobody else uses: Xvfb picks a free one itself and writes its number once it
    # accepts clients; -noreset, since the server would otherwise reset (and turn clients away
    # for a moment) when the accessibility launcher, its first client, disconnects.
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    n=
    for _ in $(seq 300); do
        n=$(tr -dc 0-9 <"$work/display")
        [ -n "$n" ] && break
        kill -0 "${pids[0]}" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$n" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$n"
fi
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
address=
for _ in $(seq 50); do
    address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p")
    [ -n "$address" ] && break
    sleep 0.1
done
[ -n "$address" ] || { echo "FAIL: no accessibility bus"; cat "$work/launcher.log"; exit 1; }

"$driver" --simulate --data-dir "$work/data" >"$work/driver.log" 2>&1 &
driverPid=$!
pids+=("$driverPid")

call() { # call DEST PATH METHOD ARGS...
    local dest=$1 path=$2 method=$3
    shift 3
    timeout 10 gdbus call --address "$address" --dest "$dest" --object-path "$path" \
        --method "$method" "$@" 2>&1
}
alive() {
    kill -0 "$driverPid" 2>/dev/null && return 0
    wait "$driverPid"
    echo "FAIL: the driver ended (status $?) after $1"
    cat "$work/driver.log"
    exit 1
}

# The driver's connection on the accessibility bus, once its objects answer.
root=/org/a11y/atspi/accessible/root
name=
for _ in $(seq 100); do
    alive "start-up"
    for candidate in $(call org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.ListNames | grep -o "':1\.[0-9]*'" | tr -d "'"); do
        pid=$(call org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "$candidate" | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
        if [ "$pid" = "$driverPid" ] && call "$candidate" "$root" \
                org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name |
                grep -q kavix; then
            name=$candidate
        fi
    done
    [ -n "$name" ] && break
    sleep 0.1
done
[ -n "$name" ] || { echo "FAIL: the driver's objects never answered on the accessibility bus"; exit 1; }

status=0
expect() { # expect WHAT PATTERN REPLY
    if ! grep -q "$2" <<<"$3"; then
        echo "FAIL: $1 answered: $3"
        status=1
    fi
}
reply=$(call "$name" "$root" org.freedesktop.DBus.Properties.GetAll org.a11y.atspi.Accessible)
alive "GetAll on the application"
expect "GetAll on the application" "'Name': <'kavix-gaming-driver'>" "$reply"
expect "GetAll on the application" "'ChildCount'" "$reply"

reply=$(call "$name" "$root" org.freedesktop.DBus.Properties.GetAll org.a11y.atspi.Application)
alive "GetAll of the application interface"
expect "GetAll of the application interface" "'ToolkitName': <'Qt'>" "$reply"

# The main window, the application's first child once it is shown.
window=
for _ in $(seq 100); do
    window=$(call "$name" "$root" org.a11y.atspi.Accessible.GetChildAtIndex 0 |
        grep -o "'/org/a11y/atspi/accessible/[0-9]*'" | tr -d "'")
    [ -n "$window" ] && break
    alive "waiting for the window"
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window under the application"; exit 1; }
reply=$(call "$name" "$window" org.freedesktop.DBus.Properties.GetAll org.a11y.atspi.Accessible)
alive "GetAll on the window"
expect "GetAll on the window" "'Name': <'Kavix Gaming Driver'>" "$reply"

# Property calls without their arguments are refused, and the program goes on.
reply=$(call "$name" "$window" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible)
alive "Get without a property name"
expect "Get without a property name" "InvalidArgs" "$reply"
reply=$(call "$name" /org/a11y/atspi/accessible/4000000000 \
    org.freedesktop.DBus.Properties.GetAll org.a11y.atspi.Accessible)
alive "GetAll on an object that does not exist"

# Everything else still reaches Qt's bridge.
reply=$(call "$name" "$window" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name)
alive "Get"
expect "Get of the window's name" "Kavix Gaming Driver" "$reply"

if [ "$tree" = --tree ]; then
    # As a screen reader reads the window: names and roles, then every element's properties.
    treeOut=$(AT_SPI_BUS_ADDRESS=$address timeout 60 /usr/bin/python3 "$here/atspi-tree.py" \
        kavix-gaming-driver "Kavix Gaming Driver" 2>&1)
    treeStatus=$?
    alive "reading the window's tree"
    sed '/^PATHS$/,$d' <<<"$treeOut"
    [ "$treeStatus" = 0 ] || status=1
    asked=0
    while read -r path; do
        [ -n "$path" ] || continue
        reply=$(call "$name" "$path" org.freedesktop.DBus.Properties.GetAll org.a11y.atspi.Accessible)
        alive "GetAll on the element $path"
        expect "GetAll on the element $path" "'Name': <'[^']" "$reply"
        asked=$((asked + 1))
    done < <(sed '1,/^PATHS$/d' <<<"$treeOut")
    [ "$asked" -gt 0 ] || { echo "FAIL: no element was asked for its properties"; status=1; }
fi

[ "$status" = 0 ] && echo "the driver answered every query and runs on"
exit "$status"
