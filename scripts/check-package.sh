#!/usr/bin/env bash
# Unpacks a Debian package into a temporary root and checks that a user gets a program that
# starts from the menu and at log-in, with its udev rule, its manual pages and its
# dependencies; that the programs are stripped, the package small, the autostart entry a
# conffile; and that lintian finds nothing to report.
set -euo pipefail
package=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
fail=0
complain() {
    echo "$*"
    fail=1
}
need() {
    if [ ! -e "$root/$1" ] && [ ! -L "$root/$1" ]; then
        complain "missing: /$1"
    fi
}
need usr/bin/kavix-driver
need usr/bin/kavixctl
# The program folder is where the links in /usr/bin point, relative to /usr/bin.
program=
for name in kavix-driver kavixctl; do
    target=$(readlink "$root/usr/bin/$name" || true)
    case "$target" in
    ../lib/*/kavix-gaming-driver/"$name" | ../lib/kavix-gaming-driver/"$name")
        program=usr/${target#../}
        program=${program%/*}
        ;;
    *) complain "usr/bin/$name points to '$target', not relatively into /usr/lib" ;;
    esac
done
need "$program/kavix-driver"
need "$program/kavixctl"
need "$program/main_config-set.ini"
need "$program/skins/skin_main.ini"
need "$program/skins/skin_profile_manager.ini"
need "$program/Icon.ico"
if [ -e "$root/$program/kavix-skin" ]; then
    complain "the build tool kavix-skin is in the package"
fi
for binary in "$root/$program/kavix-driver" "$root/$program/kavixctl"; do
    if [ -f "$binary" ] && readelf -S "$binary" | grep -q '\.debug_info\|\.symtab'; then
        complain "not stripped: ${binary#"$root"}"
    fi
done
need usr/share/applications/com.kavix.GamingDriver.desktop
need usr/share/metainfo/com.kavix.GamingDriver.metainfo.xml
need usr/share/icons/hicolor/128x128/apps/kavix-gaming-driver.png
need usr/share/man/man1/kavix-driver.1.gz
need usr/share/man/man1/kavixctl.1.gz
need usr/share/doc/kavix-gaming-driver/copyright
need usr/share/doc/kavix-gaming-driver/changelog.gz
need etc/xdg/autostart/com.kavix.GamingDriver.desktop
need usr/lib/udev/rules.d/70-kavix-gaming-driver.rules
rule="$root/usr/lib/udev/rules.d/70-kavix-gaming-driver.rules"
metainfo="$root/usr/share/metainfo/com.kavix.GamingDriver.metainfo.xml"
for id in 4b50 4b51; do
    grep -q "ATTRS{idProduct}==\"$id\"" "$rule" || complain "the udev rule lacks product $id"
    grep -qi "<modalias>usb:v1209p${id}d\*</modalias>" "$metainfo" ||
        complain "the AppStream file does not offer the program for product $id"
done
# The program has no public site: a placeholder address would send software centres to nothing.
if grep -q '\.invalid' "$metainfo"; then
    complain "the AppStream file names a placeholder address"
fi
autostart=etc/xdg/autostart/com.kavix.GamingDriver.desktop
grep -q '^Exec=kavix-driver Hide$' "$root/$autostart" ||
    complain "the autostart entry does not start kavix-driver Hide"
# A conffile: a user who deletes or edits it keeps that through upgrades.
conffiles=$(dpkg-deb -I "$package" conffiles 2>/dev/null || true)
grep -qx "/$autostart" <<<"$conffiles" || complain "/$autostart is not a conffile"
for script in postinst prerm postrm; do
    dpkg-deb -I "$package" "$script" >/dev/null 2>&1 || complain "no $script"
done
depends=$(dpkg-deb -f "$package" Depends)
for lib in libqt6widgets6 libudev1 libjpeg62-turbo libxcb1 libglib2.0-0; do
    grep -q "$lib" <<<"$depends" || complain "Depends lacks $lib: $depends"
done
size=$(stat -c %s "$package")
if [ "$size" -ge $((10 * 1024 * 1024)) ]; then
    complain "the package has $size bytes, not under 10 MiB"
fi
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/com.kavix.GamingDriver.desktop" || fail=1
fi
appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null || fail=1
# Every error and warning counts; informational tags are printed only.
lintian --fail-on error,warning --display-level '>=info' "$package" || fail=1
if [ "$fail" -ne 0 ]; then
    echo "package check failed: $package"
    exit 1
fi
echo "package check passed: $package ($size bytes)"
