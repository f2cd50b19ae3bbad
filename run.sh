#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on this display in a Wine prefix
# of its own, kept between runs. Usage: ./run.sh [file]
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no display. Start the program under a virtual one with: xvfb-run -a ./run.sh [file]" >&2
  exit 1
fi
args=()
if [ $# -gt 0 ]; then
  [ -e "$1" ] || { echo "run: no such file: $1" >&2; exit 1; }
  path=$(realpath "$1")
  case "$path" in
    *'\'*) echo "run: a Windows path cannot hold the backslash in: $1" >&2; exit 1 ;;
  esac
  # Wine's drive Z: is the root of the file system; no Wine program is needed to say so.
  args+=("Z:${path//\//\\}")
fi
# Wine comes with the packages; the program is then built while the prefix is set up, which
# on a first start takes the longer.
tools/install-packages.sh || { echo "run: step 'install packages' failed" >&2; exit 1; }
tools/build.sh &
build=$!
. tools/wine-env.sh
prefix="${XDG_DATA_HOME:-$HOME/.local/share}/mosaic/wineprefix"
[ -f "$prefix/.mosaic-ready" ] ||
  echo "run: preparing the program's Wine prefix; the first start takes about 8 seconds"
# The printer, the associations and the window management are conveniences: the program
# starts without them, and the next start tries again.
# The default printer makes a PDF of each job in the folder Documents/Mosaic of the home.
queue_virtual_printer "Mosaic PDF" \
  '|d="$HOME/Documents/Mosaic"; mkdir -p "$d" && ps2pdf - "$d/Impression-$(date +%Y%m%d-%H%M%S).pdf"'
queue_desktop_file_associations
queue_window_management
prepare_wine_prefix "$prefix" \
  || { wait "$build" || true; echo "run: step 'prepare Wine prefix' failed" >&2; exit 1; }
for part in $MOSAIC_FAILED_PARTS; do
  case "$part" in
    printer-*) echo "run: the printer 'Mosaic PDF' could not be set up: printing will not work until a later start sets it up" >&2 ;;
    associations) echo "run: the file associations could not be set up: files the program writes may not open in their viewer until a later start sets them up" >&2 ;;
    window-management) echo "run: the window management could not be matched to the display: the window may lack its caption" >&2 ;;
  esac
done
wait "$build"
exec wine "$root/build/bin/mosaic.exe.so" "${args[@]}"
