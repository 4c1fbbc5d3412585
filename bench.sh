#!/usr/bin/env bash
# Builds and runs the benchmark: the whole click and its parts at 1,000,
# 10,000 and 100,000 fixtures, against xmllint on the same files.
# Usage: ./bench.sh [fixture counts...]
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages "${build_packages[@]}" libxml2-utils
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --parallel "$(nproc)" --target bench_offset_run
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_offset_run "$@"
