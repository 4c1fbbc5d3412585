#!/usr/bin/env bash
# The code's own lint: every source in the project's clang-format style, and
# clang-tidy's focused checks (.clang-tidy) with no finding.
# Usage: scripts/lint.sh BUILD_FOLDER   (a built tree with compile_commands.json,
#        as test.sh's build-sanitize, which also holds the fuzz targets)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages clang-format clang-tidy
build=${1:?the build folder with compile_commands.json}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"
mapfile -t units < <(git ls-files '*.cpp')
run-clang-tidy -quiet -p "$build" "${units[@]}" >"$build/clang-tidy.log" 2>&1 || {
    grep -E 'warning:|error:' "$build/clang-tidy.log" >&2 || cat "$build/clang-tidy.log" >&2
    exit 1
}
echo "lint: clean"
