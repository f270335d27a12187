#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS from its seed inputs, one after the other,
# printing one line per target:
#   <target name> <N> executions <M> findings
# Findings are kept in build/fuzz/findings/<target>/. Exit status 1 when any target had one.
#   scripts/fuzz.sh SECONDS
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ] || ! [ "$1" -gt 0 ] 2>/dev/null; then
    echo "usage: scripts/fuzz.sh SECONDS" >&2
    exit 2
fi
seconds=$1

bash scripts/build.sh >/dev/null || exit 1
fuzz=build/fuzz/tools/fuzz
if ! ls "$fuzz"/*_fuzz >/dev/null 2>&1; then
    echo "no fuzz targets were built (they need clang)" >&2
    exit 1
fi

status=0
for target in "$fuzz"/*_fuzz; do
    name=$(basename "$target")
    bash tools/fuzz/run-fuzz.sh "$target" "$fuzz/seeds/${name%_fuzz}" "$seconds" \
        "build/fuzz/findings/$name" || status=1
done
# The skin descriptions and pictures, and firmware files, have their targets in the main build.
if [ -x build/tools/skin_fuzz ]; then
    bash tools/fuzz/run-fuzz.sh build/tools/skin_fuzz build/skin-fuzz-seeds "$seconds" \
        build/fuzz/findings/skin_fuzz || status=1
fi
if [ -x build/tools/firmware_hex_fuzz ]; then
    bash tools/fuzz/run-fuzz.sh build/tools/firmware_hex_fuzz build/hex-fuzz-seeds "$seconds" \
        build/fuzz/findings/firmware_hex_fuzz || status=1
fi
exit $status
