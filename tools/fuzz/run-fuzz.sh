#!/usr/bin/env bash
# Runs one fuzz target from its seed folder for a number of seconds and prints
#   <target name> <N> executions <M> findings
# A finding (crash, sanitizer report, leak, input slower than the time limit, memory limit) is
# written to the findings folder and the target is started again from its corpus until the
# time is used. Exit status 1 when there was any finding.
#   run-fuzz.sh TARGET SEED_FOLDER SECONDS [FINDINGS_FOLDER]
set -uo pipefail

target=$1
seeds=$2
seconds=$3
name=$(basename "$target")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=${4:-$work/findings}
mkdir -p "$work/corpus" "$findings"

# Seconds per input before it counts as a finding.
timeout=10
executions=0
found=0
start=$(date +%s)
while :; do
    left=$((seconds - ($(date +%s) - start)))
    [ "$left" -gt 0 ] || break
    "$target" -max_total_time="$left" -timeout="$timeout" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work/corpus" "$seeds" >"$work/log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$work/log" | tail -1)
    executions=$((executions + ${runs:-0}))
    if [ "$status" -ne 0 ]; then
        found=$((found + 1))
        grep -E 'ERROR|runtime error|Test unit written|SUMMARY|Check failed' "$work/log" |
            head -20 >&2
        # A seed that fails fails again at every start.
        grep -q INITED "$work/log" || break
    else
        break
    fi
done
echo "$name $executions executions $found findings"
[ "$found" -eq 0 ]
