#!/usr/bin/env bash
# clang-tidy as the lint build's compiler launcher runs it (CMake's
# CMAKE_CXX_CLANG_TIDY), on the project's own sources only: the sources
# that AUTOMOC generates into a target's _autogen folder are Qt's code, not
# ours, and are passed over.
# Usage (by CMake): scripts/tidy.sh CLANG-TIDY-ARGUMENTS... SOURCE -- COMPILE-COMMAND...
set -euo pipefail
for argument in "$@"; do
    [ "$argument" = -- ] && break
    case "$argument" in */*_autogen/*) exit 0 ;; esac
done
exec clang-tidy "$@"
