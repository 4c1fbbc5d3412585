#!/usr/bin/env bash
# Builds and runs the benchmarks: the whole click and its parts at 1,000,
# 10,000 and 100,000 fixtures, against xmllint on the same files, with a
# hover, a press and a paint on the picture of the run, and the same files
# taken from onPC beside the click on them, and the group and the layout
# for the console beside the click with the layout's size; then ~4,000
# offsets sent to a fake console on loopback that answers at once, by the
# console link and by a minimal blocking client doing the same exchange, and
# a whole send of as many offsets on top of what the console has (reads,
# restore macro, read-back) beside the minimal client sending its lines, by
# the console session alone and through the real window from the click on
# Send offsets; last, the report view against QPlainTextEdit on the reports
# of 10,000 and 100,000 fixtures.
# Usage: ./bench.sh [fixture counts...]
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages "${build_packages[@]}" libxml2-utils
ensure_pugixml_source
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --parallel "$(nproc)" --target bench_offset_run bench_console_link bench_report_view
# The window on a screen users have: 1920 x 1080, the taskbar taken off.
export QT_QPA_PLATFORM=offscreen:configfile=$PWD/app/window/tests/screens/fullhd.json
build-bench/bench/bench_offset_run "$@"
build-bench/bench/bench_console_link 4000
build-bench/bench/bench_report_view
