#!/usr/bin/env bash
# ./run.sh's set-up steps against a Wine that fails as a busy machine makes it fail: a step
# that fails once is tried again, a printer or associations that cannot be set up are
# reported and the program still starts, and a prefix that cannot be made stops the start.
# A start where everything is set up starts no Wine program but the program itself, and a
# first start imports its settings in one go; a changed Wine or PPD file, or a deleted
# prefix, has its steps done again.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "setup-selftest: $1"; exit 1; }

# The launcher and its scripts, with a build that is already done (or fails while
# STUBS/build-fails exists).
root="$dir/root"
mkdir -p "$root/tools/printer" "$root/build/bin" "$dir/stubs"
cp "$here/../run.sh" "$root/"
cp "$here/wine-env.sh" "$root/tools/"
cp "$here/printer/mosaic.ppd" "$root/tools/printer/"
printf '#!/bin/sh\n[ ! -f "$STUBS/build-fails" ]\n' >"$root/tools/build.sh"
printf '#!/bin/sh\nexit 0\n' >"$root/tools/install-packages.sh"
chmod +x "$root/tools/build.sh" "$root/tools/install-packages.sh"
touch "$root/build/bin/mosaic.exe.so"

# Wine's commands. Each Wine program started is logged in STUBS/starts; the first one in a
# new prefix makes it. STUBS/<command>-fails holds how many more times that command fails
# (boot: making a prefix); an import whose file holds a line of STUBS/regedit-refuses fails,
# one with a line of STUBS/regedit-ignores ends well and writes nothing. The prefix's
# registry is the file stub-registry in it.
stubs="$dir/stubs"
cat >"$stubs/failing" <<'EOF'
f="$STUBS/$1-fails"
n=$(cat "$f" 2>/dev/null || echo 0)
[ "$n" -gt 0 ] || exit 1
echo $((n - 1)) >"$f"
EOF
cat >"$stubs/wine" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = --version ]; then cat "$STUBS/version"; exit 0; fi
echo "$*" >>"$STUBS/starts"
if [ ! -f "$WINEPREFIX/.update-timestamp" ]; then
  bash "$STUBS/failing" boot && exit 1
  mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/.update-timestamp"
fi
registry="$WINEPREFIX/stub-registry"
case "$1" in
  regedit)
    file=${3#Z:}
    file=${file//\\//}
    bash "$STUBS/failing" regedit && exit 1
    [ -f "$STUBS/regedit-refuses" ] && grep -qF -f "$STUBS/regedit-refuses" "$file" && exit 1
    [ -f "$STUBS/regedit-ignores" ] && grep -qF -f "$STUBS/regedit-ignores" "$file" && exit 0
    cat "$file" >>"$registry"
    exit 0 ;;
  reg)
    [ "$2" = query ] || exit 1
    if [ "$4" = /ve ]; then grep -qF "${3#*\\}]" "$registry"; else grep -qF "\"$5\"=" "$registry"; fi
    exit $? ;;
  *) exit 0 ;;
esac
EOF
cat >"$stubs/wineboot" <<'EOF'
#!/usr/bin/env bash
echo "wineboot $*" >>"$STUBS/starts"
bash "$STUBS/failing" boot && exit 1
mkdir -p "$WINEPREFIX" && touch "$WINEPREFIX/.update-timestamp"
EOF
printf '#!/bin/sh\nexit 0\n' >"$stubs/wineserver"
printf '#!/bin/sh\necho "winepath $*" >>"$STUBS/starts"\n' >"$stubs/winepath"
chmod +x "$stubs"/*
echo "wine-8.0 (stub)" >"$stubs/version"

# One start of the program by a user whose home is HOME_NAME, with the arguments that
# follow: its exit code, and what it said in $dir/said.
start() {
  local home="$dir/$1"; shift
  mkdir -p "$home"
  rm -f "$stubs/starts"
  env -u XDG_DATA_HOME -u WINEPREFIX HOME="$home" DISPLAY=:0 STUBS="$stubs" \
    PATH="$stubs:$PATH" "$root/run.sh" "$@" >"$dir/said" 2>&1
}
started() { grep -q "mosaic.exe.so" "$stubs/starts" 2>/dev/null; }
count() { grep -c "$1" "$stubs/starts" 2>/dev/null; }
prefix_of() { echo "$dir/$1/.local/share/mosaic/wineprefix"; }
has_setting() { grep -qF "$2" "$(prefix_of "$1")/stub-registry" 2>/dev/null; }

# A first start, then one where everything is done: only the program starts, with the file
# named by its path on Wine's drive Z:.
start fresh || fail "a first start failed: $(cat "$dir/said")"
started || fail "the program did not start on a first start"
[ "$(wc -l <"$stubs/starts")" -eq 3 ] && [ "$(count '^regedit')" -eq 1 ] \
  || fail "a first start did more than import its settings in one go and start: $(cat "$stubs/starts")"
for setting in '"Segoe UI"="DejaVu Sans"' '"Mosaic PDF"="WINEPS.DRV' '[HKEY_CLASSES_ROOT\.bmp]' '"Managed"="N"'; do
  has_setting fresh "$setting" || fail "a first start did not set $setting"
done
[ -f "$(prefix_of fresh)/drive_c/windows/system32/spool/drivers/x64/3/MOSAIC.PPD" ] || fail "the PPD file was not copied"
mkdir -p "$dir/pictures/été 2024"
touch "$dir/pictures/été 2024/photo.png"
start fresh "$dir/pictures/été 2024/photo.png" || fail "a second start failed: $(cat "$dir/said")"
[ "$(wc -l <"$stubs/starts")" -eq 1 ] || fail "a start with everything set up started more than the program: $(cat "$stubs/starts")"
expected="mosaic.exe.so Z:${dir//\//\\}\\pictures\\été 2024\\photo.png"
grep -qF "$expected" "$stubs/starts" || fail "the file was not handed over as $expected: $(cat "$stubs/starts")"
grep -q "first start" "$dir/said" && fail "a second start said it was a first one: $(cat "$dir/said")"
touch "$dir/pictures/back\\slash.png"
start fresh "$dir/pictures/back\\slash.png" && fail "a path no Windows path can hold was handed over"
grep -q "backslash" "$dir/said" || fail "a path with a backslash was not explained: $(cat "$dir/said")"

# What a stamp stands for changes: the steps are done again.
echo "wine-9.0 (stub)" >"$stubs/version"
start fresh || fail "the start after a Wine upgrade failed: $(cat "$dir/said")"
[ "$(count '^regedit')" -eq 1 ] || fail "a new Wine did not have the settings imported again: $(cat "$stubs/starts")"
echo "*ModelName: \"Changed\"" >>"$root/tools/printer/mosaic.ppd"
start fresh || fail "the start after a PPD change failed"
[ "$(count '^regedit')" -eq 1 ] || fail "a changed PPD file did not set the printer up again"
cmp -s "$root/tools/printer/mosaic.ppd" "$(prefix_of fresh)/drive_c/windows/system32/spool/drivers/x64/3/MOSAIC.PPD" \
  || fail "the changed PPD file was not copied"
rm -rf "$(prefix_of fresh)"
start fresh || fail "the start after the prefix was deleted failed"
has_setting fresh '"Segoe UI"="DejaVu Sans"' || fail "a deleted prefix was not set up again"

# Busy: every import fails once, and one at a time they all go through.
echo 1 >"$stubs/regedit-fails"
start once || fail "a step that failed once stopped the start: $(cat "$dir/said")"
started || fail "the program did not start after a step failed once"
grep -q "could not be set up" "$dir/said" && fail "a step that failed once was reported: $(cat "$dir/said")"
has_setting once '"Mosaic PDF"="WINEPS.DRV' || fail "the printer was not set up on the second try"

# A printer and associations that cannot be set up: said, and the program starts.
printf '%s\n' 'Print\Printers' 'Mosaic.DesktopViewer' >"$stubs/regedit-refuses"
start busy || fail "a failing printer stopped the start: $(cat "$dir/said")"
started || fail "the program did not start without its printer"
grep -q "printer 'Mosaic PDF' could not be set up" "$dir/said" || fail "the printer's failure was not reported: $(cat "$dir/said")"
grep -q "file associations could not be set up" "$dir/said" || fail "the associations' failure was not reported: $(cat "$dir/said")"
has_setting busy '"Segoe UI"="DejaVu Sans"' || fail "a failing printer kept the fonts out"
has_setting busy '"Mosaic PDF"="WINEPS.DRV' && fail "a printer that failed was set up"
rm "$stubs/regedit-refuses"
start busy || fail "the start after a failed printer failed: $(cat "$dir/said")"
has_setting busy '"Mosaic PDF"="WINEPS.DRV' || fail "the next start did not set the printer up"
has_setting busy '[HKEY_CLASSES_ROOT\.htm]' || fail "the next start did not set the associations up"
[ "$(count '^regedit')" -eq 1 ] || fail "the next start imported more than what was missing"

echo 'Print\Printers' >"$stubs/regedit-ignores"
start silent || fail "an import that wrote nothing stopped the start"
grep -q "printer 'Mosaic PDF' could not be set up" "$dir/said" || fail "an import that wrote nothing passed for a printer: $(cat "$dir/said")"
rm "$stubs/regedit-ignores"

# A build that fails stops the start, the prefix set up meanwhile.
touch "$stubs/build-fails"
start nobuild && fail "a start whose build failed went on"
started && fail "the program started though its build failed"
has_setting nobuild '"Segoe UI"="DejaVu Sans"' || fail "the prefix was not set up beside the build"
rm "$stubs/build-fails"

# The fonts the program asks for are not optional.
echo 'Fonts\Replacements' >"$stubs/regedit-refuses"
start nofonts && fail "a start without its fonts went on: $(cat "$dir/said")"
started && fail "the program started without its fonts"
rm "$stubs/regedit-refuses"

echo 99 >"$stubs/boot-fails"
start noprefix && fail "a start without a prefix went on: $(cat "$dir/said")"
started && fail "the program started without a prefix"
grep -q "step 'prepare Wine prefix' failed" "$dir/said" || fail "the prefix's failure was not said: $(cat "$dir/said")"
echo 1 >"$stubs/boot-fails"
start bootonce || fail "a prefix that failed to be made once stopped the start: $(cat "$dir/said")"
started || fail "the program did not start after its prefix failed to be made once"
has_setting bootonce '"Mosaic PDF"="WINEPS.DRV' || fail "a prefix made the second time was not set up"
echo "setup-selftest: ok"
