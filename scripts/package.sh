#!/usr/bin/env bash
# Builds the Debian package in build-deb/ (installed under /usr) and checks what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DKAVIX_BUILD_TESTS=OFF -DKAVIX_BUILD_BENCHMARKS=OFF
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB)
package=$(ls -t build-deb/kavix-gaming-driver_*.deb | head -n 1)
bash scripts/check-package.sh "$package"
echo "$package"
