#!/usr/bin/env bash
# Builds the Debian package in build-deb/ (installed under /usr) and checks what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DKAVIX_BUILD_TESTS=OFF -DKAVIX_BUILD_BENCHMARKS=OFF
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)
# The newest package, should older versions lie beside it.
package=$(find build-deb -maxdepth 1 -name 'kavix-gaming-driver_*.deb' -printf '%T@ %p\n' |
    sort -n | tail -n 1 | cut -d ' ' -f 2-)
bash scripts/check-package.sh "$package"
echo "$package"
