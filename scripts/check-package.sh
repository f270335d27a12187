#!/usr/bin/env bash
# Unpacks a Debian package into a temporary root and checks that a user gets a program that
# starts from the menu and at log-in, with its udev rule and its dependencies.
set -euo pipefail
package=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"
fail=0
need() {
    if [ ! -e "$root/$1" ] && [ ! -L "$root/$1" ]; then
        echo "missing: /$1"
        fail=1
    fi
}
need usr/bin/kavix-driver
need usr/bin/kavixctl
# The program folder is where the link in /usr/bin points.
target=$(readlink "$root/usr/bin/kavix-driver" || true)
case "$target" in
/usr/lib/kavix-gaming-driver/kavix-driver | /usr/lib/*/kavix-gaming-driver/kavix-driver) ;;
*)
    echo "usr/bin/kavix-driver points to '$target', not into /usr/lib"
    fail=1
    ;;
esac
program=$(dirname "${target#/}")
need "$program/kavix-driver"
need "$program/kavixctl"
need "$program/main_config-set.ini"
need "$program/skins/skin_main.ini"
need "$program/skins/skin_profile_manager.ini"
need "$program/Icon.ico"
need usr/share/applications/com.kavix.GamingDriver.desktop
need usr/share/metainfo/com.kavix.GamingDriver.metainfo.xml
need usr/share/icons/hicolor/128x128/apps/kavix-gaming-driver.png
need etc/xdg/autostart/com.kavix.GamingDriver.desktop
need usr/lib/udev/rules.d/70-kavix-gaming-driver.rules
rule="$root/usr/lib/udev/rules.d/70-kavix-gaming-driver.rules"
for id in 4b50 4b51; do
    if ! grep -q "ATTRS{idProduct}==\"$id\"" "$rule"; then
        echo "the udev rule lacks product $id"
        fail=1
    fi
done
if ! grep -q '^Exec=kavix-driver Hide$' "$root/etc/xdg/autostart/com.kavix.GamingDriver.desktop"; then
    echo "the autostart entry does not start kavix-driver Hide"
    fail=1
fi
depends=$(dpkg-deb -f "$package" Depends)
for lib in libqt6widgets6 libudev1 libjpeg62-turbo libxcb1 libglib2.0-0; do
    if ! grep -q "$lib" <<<"$depends"; then
        echo "Depends lacks $lib: $depends"
        fail=1
    fi
done
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/com.kavix.GamingDriver.desktop" || fail=1
fi
appstreamcli validate --no-net "$root/usr/share/metainfo/com.kavix.GamingDriver.metainfo.xml" \
    >/dev/null || fail=1
if [ "$fail" -ne 0 ]; then
    echo "package check failed: $package"
    exit 1
fi
echo "package check passed: $package"
