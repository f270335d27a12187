#!/usr/bin/env bash
# Builds the Debian package in build-deb/ (installed under /usr) and checks what it holds.
#   KAVIX_JOBS=N limits the parallel compile jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
rm -f build-deb/kavix-gaming-driver*.deb build-deb/kavix-gaming-driver*.ddeb
# Debian's hardening flags (fortified functions, stack protector, read-only relocations bound
# at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DKAVIX_BUILD_TESTS=OFF -DKAVIX_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-deb -j "${KAVIX_JOBS:-$(nproc)}"
(cd build-deb && cpack -G DEB)
# The newest package, should older versions lie beside it.
package=$(find build-deb -maxdepth 1 -name 'kavix-gaming-driver_*.deb' -printf '%T@ %p\n' |
    sort -n | tail -n 1 | cut -d ' ' -f 2-)
bash scripts/check-package.sh "$package"
echo "$package"
