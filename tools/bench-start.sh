#!/usr/bin/env bash
# Times ./run.sh to the first showing of the program's main window, taking turns with the
# command it is compared to, each started with no Wine server running:
#   bench-start.sh [--rounds N] [file]          on a machine where the program has run before,
#                                               against Wine's notepad in the same prefix
#   bench-start.sh --first [--rounds N] [file]  the first start in a fresh home (no prefix
#                                               yet), against making an empty prefix alone
# The file (a picture by default) is opened as the program starts. Prints every round, the
# medians, their ratio and the machine's load. Needs a display or Xvfb, and the build done.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

first=0
rounds=5
file="$root/tests/fixtures/softwaves-80x60.png"
while [ $# -gt 0 ]; do
  case "$1" in
    --first) first=1 ;;
    --rounds) rounds=$2; shift ;;
    -*) echo "usage: $0 [--first] [--rounds N] [file]" >&2; exit 2 ;;
    *) file=$(realpath "$1") ;;
  esac
  shift
done
[ -e "$file" ] || { echo "bench-start: no such file: $file" >&2; exit 2; }
[ -f build/bin/mosaic.exe.so ] || { echo "bench-start: build the program first (tools/build.sh)" >&2; exit 2; }

. tools/wine-env.sh
work="$root/build/bench-start"
mkdir -p "$work"
cleanup() {
  stop_prefix "${WINEPREFIX:-}"
  stop_xvfb
  rm -rf "$work/fresh"
}
trap cleanup EXIT
start_xvfb_if_needed || { echo "bench-start: Xvfb did not start" >&2; exit 1; }

# The time in milliseconds in NOW, read without starting a process.
stamp_now() { NOW=$((${EPOCHREALTIME/./} / 1000)); }

# Ends every Wine program of the prefix $1 and waits for its server to be gone.
stop_prefix() {
  [ -n "$1" ] && [ -d "$1" ] || return 0
  WINEPREFIX=$1 wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$1 wineserver -w >/dev/null 2>&1 || true
}

# Whether the window $2 is a viewable one whose title ends with $1.
window_is() {
  local info
  info=$(xwininfo -id "$2" 2>/dev/null) || return 1
  [[ $info == *"$1\""* && $info == *IsViewable* ]]
}

# Milliseconds from starting "$@" (in the background) to the showing of its window whose
# title ends with $1; the prefix $2 is stopped afterwards. xev reports each window shown on
# the display, so that nothing polls it while the start is timed; a window shown otherwise
# (by a window manager) is looked for once a second without news.
time_to_window() {
  local ending=$1 prefix=$2; shift 2
  local events fd xev pid start found="" line window shown deadline id
  events=$(mktemp -u) && mkfifo "$events" || return 1
  stdbuf -oL xev -root -event substructure >"$events" 2>/dev/null &
  xev=$!
  exec {fd}<"$events"
  sleep 0.2
  stamp_now; start=$NOW; deadline=$((NOW + 180000))
  "$@" >/dev/null 2>&1 &
  pid=$!
  while [ -z "$found" ] && [ "$NOW" -lt "$deadline" ]; do
    if read -r -t 1 -u "$fd" line; then
      stamp_now
      [[ $line == MapNotify* ]] || continue
      shown=$NOW
      read -r -u "$fd" line
      [[ $line =~ window\ (0x[0-9a-f]+) ]] && window_is "$ending" "${BASH_REMATCH[1]}" && found=$shown
    else
      stamp_now
      for id in $(xwininfo -root -tree 2>/dev/null | grep -F -- "$ending\":" | awk '{print $1}'); do
        window_is "$ending" "$id" && found=$NOW
      done
    fi
  done
  kill "$xev" 2>/dev/null
  exec {fd}<&-
  rm -f "$events"
  stop_prefix "$prefix"
  wait "$pid" 2>/dev/null || true
  [ -n "$found" ] || { echo "bench-start: no window '...$ending' from: $*" >&2; return 1; }
  echo $((found - start))
}

# Milliseconds that "$@" takes to end.
time_to_end() {
  local start
  stamp_now; start=$NOW
  "$@" >/dev/null 2>&1 || { echo "bench-start: failed: $*" >&2; return 1; }
  stamp_now
  echo $((NOW - start))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

program_times=()
other_times=()
if [ "$first" -eq 0 ]; then
  other="notepad"
  export HOME="$work/home" XDG_DATA_HOME="$work/xdg"
  mkdir -p "$HOME"
  export WINEPREFIX="$XDG_DATA_HOME/mosaic/wineprefix"
  # The machine where it has run before.
  stop_prefix "$WINEPREFIX"
  time_to_window " - Mosaic" "$WINEPREFIX" ./run.sh "$file" >/dev/null
  for ((i = 1; i <= rounds; i++)); do
    for turn in $(if [ $((i % 2)) -eq 1 ]; then echo program other; else echo other program; fi); do
      if [ "$turn" = program ]; then
        t=$(time_to_window " - Mosaic" "$WINEPREFIX" ./run.sh "$file")
        program_times+=("$t")
      else
        t=$(time_to_window " - Notepad" "$WINEPREFIX" wine notepad)
        other_times+=("$t")
      fi
      echo "round $i: $turn $t ms (load $(load))"
    done
  done
else
  other="wineboot of an empty prefix"
  for ((i = 1; i <= rounds; i++)); do
    for turn in $(if [ $((i % 2)) -eq 1 ]; then echo program other; else echo other program; fi); do
      rm -rf "$work/fresh"
      mkdir -p "$work/fresh/home"
      export HOME="$work/fresh/home" XDG_DATA_HOME="$work/fresh/xdg"
      if [ "$turn" = program ]; then
        export WINEPREFIX="$XDG_DATA_HOME/mosaic/wineprefix"
        t=$(time_to_window " - Mosaic" "$WINEPREFIX" ./run.sh "$file")
        program_times+=("$t")
      else
        export WINEPREFIX="$work/fresh/empty"
        t=$(time_to_end wineboot -i)
        stop_prefix "$WINEPREFIX"
        other_times+=("$t")
      fi
      echo "round $i: $turn $t ms (load $(load))"
    done
  done
fi
p=$(printf '%s\n' "${program_times[@]}" | median)
o=$(printf '%s\n' "${other_times[@]}" | median)
echo "median: ./run.sh $p ms, $other $o ms, ratio $(awk -v p="$p" -v o="$o" 'BEGIN { printf "%.2f", p / o }') (load $(load))"
