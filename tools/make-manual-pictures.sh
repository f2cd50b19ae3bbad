#!/usr/bin/env bash
# Makes the manual's pictures of the program again: runs the program through the shell's test
# program under Xvfb (as the tests run it) and writes its window, dialogs, toolbar, paving
# patterns and a laying plan page into help/pictures. Run it after a change that shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export HOME="${HOME:-$root/build/home}"
build=${MOSAIC_BUILD_DIR:-build}
out="$root/help/pictures"
work=$(mktemp -d)
. tools/wine-env.sh

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

tools/build.sh
# A screen of its own, whatever display this session has, so that no other window shows.
unset DISPLAY
start_xvfb_if_needed || { echo "make-manual-pictures: Xvfb did not start" >&2; exit 1; }
queue_window_management N
prepare_wine_prefix "$root/$build/wineprefix"
MOSAIC_MANUAL_PICTURES="$work" wine "$build/tests/test_shell.exe.so" \
  --gtest_filter='NewUserRoad.DISABLED_PicturesForTheManual' --gtest_also_run_disabled_tests \
  --gtest_brief=1

mkdir -p "$out/en" "$out/fr"
cp "$work"/*.png "$out/"
for language in en fr; do
  cp "$work/$language"/*.png "$out/$language/"
  # The first laying page of the plan, after its picture page.
  pdftoppm -png -r 60 -f 2 -l 2 -singlefile "$work/$language/plan.pdf" "$out/$language/plan-page"
done
echo "make-manual-pictures: pictures written into help/pictures"
