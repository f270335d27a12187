#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
#   scripts/test.sh              the normal build
#   scripts/test.sh --sanitize   the unit tests under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
ctest_args=()
if [ "${1:-}" = "--sanitize" ]; then
    build_dir=build-sanitize
    # The end-to-end tests in a real X session drive the program as it ships; they run in the
    # normal build, and under the sanitizers they would only be slower.
    ctest_args=(-E '^realx')
    bash scripts/build.sh --sanitize
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:verify_asan_link_order=0"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
else
    bash scripts/build.sh
fi

export QT_QPA_PLATFORM=offscreen
# Tests must not meet a driver the developer has running.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# Nor the developer's session bus: the tests that need one start their own.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-session-bus"
ctest --test-dir "$build_dir" --output-on-failure -j "${KAVIX_JOBS:-$(nproc)}" --timeout 300 "${ctest_args[@]}"
