#!/usr/bin/env bash
# Checks the tracked C++ files against .clang-format, and the tracked shell scripts with the
# shell script linter, printing every difference and finding. Exit status 1 when there is any.
#   scripts/check-style.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
status=0
echo "clang-format: $(clang-format --version)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror || status=1
echo "shellcheck: $(shellcheck --version | sed -n 's/^version: //p')"
git ls-files -z '*.sh' .ci/run | xargs -0 shellcheck || status=1
if [ "$status" -ne 0 ]; then
    echo "style check failed: clang-format -i the files above, and fix the shellcheck findings"
else
    echo "style check passed"
fi
exit "$status"
