#!/usr/bin/env bash
# Regenerates the README's pictures of the real window on a virtual display:
# docs/completed-run.png (the demo stick) and docs/mismatch.png (the demo
# stick with one fixture exported under another number).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${build_packages[@]}" "${display_packages[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target brantel

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in completed-run mismatch; do
    mkdir -p "$work/$name/gma2/macros"
    cp -r examples/show "$work/$name/"
    cp app/dialog.ui "$work/$name/show/"
done
sed -i 's/fixture_id="106" channel_id="106"/fixture_id="107" channel_id="107"/' "$work/mismatch/show/corrected.xml"
# The mismatch is at the end of the report: show that part.
for name in completed-run mismatch; do
    scripts/click-once.sh build/app/brantel "$work/$name/show" "docs/$name.png"
    mogrify -strip -colors 64 "docs/$name.png"
done
echo "Wrote docs/completed-run.png and docs/mismatch.png"
