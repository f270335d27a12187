#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS from its seed inputs, one after the other,
# printing one line per target:
#   <target name> <N> executions <M> findings
# Findings are kept in build/fuzz/findings/<target>/. Exit status 1 when any target had one.
#   scripts/fuzz.sh SECONDS
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

if [ $# -ne 1 ] || ! [ "$1" -gt 0 ] 2>/dev/null; then
    echo "usage: scripts/fuzz.sh SECONDS" >&2
    exit 2
fi
seconds=$1

KAVIX_FUZZ=ON bash scripts/build.sh >/dev/null || exit 1
fuzz=build/fuzz/tools/fuzz

status=0
for target in "$fuzz"/*_fuzz; do
    name=$(basename "$target")
    bash tools/fuzz/run-fuzz.sh "$target" "$fuzz/seeds/${name%_fuzz}" "$seconds" \
        "build/fuzz/findings/$name" || status=1
done
exit $status
