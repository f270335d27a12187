#!/usr/bin/env bash
# Installs what is missing, then configures and builds. The staged program folder is
# build/stage (or build-sanitize/stage with --sanitize).
#   KAVIX_JOBS=N limits the parallel compile and test jobs (default: every core)
#   KAVIX_FUZZ=ON also builds the fuzz targets in a clang sub-build (build/fuzz), and their short
#                 runs join the tests (default OFF; not with --sanitize)
#   scripts/build.sh [--sanitize] [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVIX_FUZZ="${KAVIX_FUZZ:-OFF}")
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build_dir=build-sanitize
    # The fuzz targets carry the sanitizers already: the sanitizer build has nothing to add.
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DKAVIX_SANITIZE=ON -DKAVIX_BUILD_BENCHMARKS=OFF
        -DKAVIX_FUZZ=OFF)
fi

bash scripts/setup.sh
# Compiler caching that also hits across clones and worktrees of the repository.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" "$@" >/dev/null
# The fuzz sub-build's own build takes its job count from the environment.
export CMAKE_BUILD_PARALLEL_LEVEL="${KAVIX_JOBS:-$(nproc)}"
cmake --build "$build_dir" -j "$CMAKE_BUILD_PARALLEL_LEVEL"
