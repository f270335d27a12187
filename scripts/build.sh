#!/usr/bin/env bash
# Installs what is missing, then configures and builds. The staged program folder is
# build/stage (or build-sanitize/stage with --sanitize).
#   KAVIX_JOBS=N limits the parallel compile and test jobs (default: every core)
#   scripts/build.sh [--sanitize] [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    build_dir=build-sanitize
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DKAVIX_SANITIZE=ON -DKAVIX_BUILD_BENCHMARKS=OFF)
fi

bash scripts/setup.sh
# Compiler caching that also hits across clones and worktrees of the repository.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" "$@" >/dev/null
cmake --build "$build_dir" -j "${KAVIX_JOBS:-$(nproc)}"
