#!/usr/bin/env bash
# Runs the soak for MINUTES under AddressSanitizer and UndefinedBehaviorSanitizer (the
# sanitizer build, build-sanitize). It prints its seed first; replay a run with
#   build-sanitize/tests/kavix-soak --seconds N --seed S
#   scripts/soak.sh MINUTES [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [ "$1" -gt 0 ] 2>/dev/null; then
    echo "usage: scripts/soak.sh MINUTES [SEED]" >&2
    exit 2
fi
seconds=$(($1 * 60))
seed=()
if [ $# -ge 2 ]; then
    seed=(--seed "$2")
fi

bash scripts/build.sh --sanitize >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:verify_asan_link_order=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
build-sanitize/tests/kavix-soak --seconds "$seconds" "${seed[@]}"
