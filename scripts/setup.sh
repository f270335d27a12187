#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need. Installs only what
# is missing, so running it again does nothing.
#   scripts/setup.sh [--bench]
# --bench adds what only bench/vs-ckb-next.sh needs (the program it is compared with, and a
# session bus); the build, the tests and the package never use them.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev libgl-dev
    libudev-dev libusb-1.0-0-dev libjpeg62-turbo-dev libglib2.0-dev gsettings-desktop-schemas
    libxcb1-dev libx11-dev libxi-dev libxkbcommon-dev libxkbcommon-x11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    umockdev libumockdev-dev
    fonts-liberation2 fonts-noto-cjk xvfb xauth desktop-file-utils lintian appstream
    at-spi2-core python3-pyatspi dbus-daemon libglib2.0-bin
    openbox trayer x11-xserver-utils libxtst-dev
    clang libclang-rt-14-dev
    clang-format shellcheck
)
for arg in "$@"; do
    case $arg in
    --bench) packages+=(ckb-next dbus-daemon) ;;
    *)
        echo "usage: scripts/setup.sh [--bench]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
