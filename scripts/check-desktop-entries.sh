#!/usr/bin/env bash
# Checks the menu and autostart entries as desktop-file-validate reads them: any error, warning
# or hint fails. Exits 77 (skipped) when the tool is not installed.
set -euo pipefail
if ! command -v desktop-file-validate >/dev/null 2>&1; then
    echo "desktop-file-validate is not installed (package desktop-file-utils); skipped"
    exit 77
fi
fail=0
for entry in "$@"; do
    report=$(desktop-file-validate "$entry" 2>&1) || fail=1
    if [ -n "$report" ]; then
        echo "$report"
        fail=1
    fi
done
exit "$fail"
