# Sourced by the scripts that run the program or the tests under Wine.
# Wine's own debug output off; no offer to install Mono or Gecko.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

MOSAIC_XVFB_PID=""

# Starts Xvfb when there is no display. Xvfb takes the first free display itself and writes
# its number once it accepts connections, so scripts started at once never share one.
start_xvfb_if_needed() {
  [ -n "${DISPLAY:-}" ] && return 0
  local out
  out=$(mktemp) || return 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out" >/dev/null 2>&1 &
  MOSAIC_XVFB_PID=$!
  local tries=0
  until [ "$(wc -l <"$out")" -ge 1 ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$MOSAIC_XVFB_PID" 2>/dev/null; then
      echo "wine-env: Xvfb did not start" >&2
      rm -f "$out"
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$out")"
  rm -f "$out"
}

stop_xvfb() {
  if [ -n "$MOSAIC_XVFB_PID" ]; then
    kill "$MOSAIC_XVFB_PID" 2>/dev/null || true
    wait "$MOSAIC_XVFB_PID" 2>/dev/null || true
    MOSAIC_XVFB_PID=""
  fi
}

# Waits until the prefix's Wine server has ended, and with it every Wine program of the
# prefix. The set-up steps need not wait for one another: each reads the registry from the
# running server.
wait_for_wine() {
  wineserver -w >/dev/null 2>&1 || true
}

# Runs a set-up step until it succeeds, three times at most: on a busy machine a Wine
# program can fail once while the server or the registry is still busy. The server is
# waited for, and a moment more each time, before the next attempt.
retry_step() {
  local attempt
  for attempt in 1 2 3; do
    "$@" && return 0
    wait_for_wine
    [ "$attempt" -lt 3 ] && sleep "$attempt"
  done
  return 1
}

# Whether the registry holds the value KEY\NAME (NAME empty: the key's default value).
registry_has_value() {
  local key=$1 name=$2
  if [ -z "$name" ]; then
    wine reg query "$key" /ve >/dev/null 2>&1
  else
    wine reg query "$key" /v "$name" >/dev/null 2>&1
  fi
}

# Wine's version, asked once (no Wine program starts for it): every set-up step is done
# again for another Wine.
MOSAIC_WINE_VERSION=""
read_wine_version() {
  [ -n "$MOSAIC_WINE_VERSION" ] || MOSAIC_WINE_VERSION=$(wine --version 2>/dev/null)
}

# Whether the stamp NAME of the prefix holds CONTENT: the step it stands for was done with
# these inputs and this Wine.
stamp_is() {
  local name=$1 content=$2 stamp=""
  read_wine_version
  # Read without a subshell: a start with everything set up runs through here often.
  [ -f "$WINEPREFIX/.mosaic-$name" ] || return 1
  IFS= read -r -d '' stamp <"$WINEPREFIX/.mosaic-$name" || true
  [ "$stamp" = "$content"$'\n'"$MOSAIC_WINE_VERSION"$'\n' ]
}

write_stamp() {
  local name=$1 content=$2
  read_wine_version
  printf '%s\n%s\n' "$content" "$MOSAIC_WINE_VERSION" >"$WINEPREFIX/.mosaic-$name"
}

# The registry parts of the set-up, queued by the functions below and imported by
# prepare_wine_prefix: each has a name (its stamp's), the lines of a registry file, and a
# value KEY\VALUE that reads back once they took; a part may name a file its settings point
# to, copied from SOURCE to TARGET under the prefix once they took.
MOSAIC_PART_NAMES=()
MOSAIC_PART_BODIES=()
MOSAIC_PART_CHECKS=()
MOSAIC_PART_FILES=()
# The parts the last prepare_wine_prefix could not set up.
MOSAIC_FAILED_PARTS=""

queue_registry_part() {
  local name=$1 body=$2 key=$3 value=$4 source=${5:-} target=${6:-}
  if [ -n "$source" ]; then
    # A changed file sets the part up again.
    local sum
    sum=$(md5sum <"$source") || return 1
    body+=$'\n'"; ${source##*/} ${sum%% *}"
  fi
  MOSAIC_PART_NAMES+=("$name")
  MOSAIC_PART_BODIES+=("$body")
  MOSAIC_PART_CHECKS+=("$key"$'\t'"$value")
  MOSAIC_PART_FILES+=("$source"$'\t'"$target")
}

# Imports the registry file whose lines are BODY and checks that the value KEY\VALUE it
# sets reads back: regedit can end without an error and still have written nothing. The
# file lies outside the prefix, which this may be the first Wine program to make.
import_registry_text() {
  local body=$1 key=$2 value=$3 file ok=0
  file=$(mktemp --suffix=.reg) || return 1
  printf 'Windows Registry Editor Version 5.00\n\n%s\n' "$body" >"$file" &&
    wine regedit /S "Z:${file//\//\\}" >/dev/null 2>&1 &&
    registry_has_value "$key" "$value" || ok=1
  rm -f "$file"
  return $ok
}

# Marks part I as set up once its file is in place.
finish_registry_part() {
  local i=$1 source target
  IFS=$'\t' read -r source target <<<"${MOSAIC_PART_FILES[$i]}"
  if [ -n "$source" ]; then
    mkdir -p "$(dirname "$WINEPREFIX/$target")" && cp "$source" "$WINEPREFIX/$target" || return 1
  fi
  write_stamp "${MOSAIC_PART_NAMES[$i]}" "${MOSAIC_PART_BODIES[$i]}"
}

# Sets up the queued parts whose stamps are not current, all in one import: the file is read
# in order, so its last value there means every part took. Fails when any part is left.
import_registry_parts_at_once() {
  local i pending=() body="" key value
  for i in "${!MOSAIC_PART_NAMES[@]}"; do
    stamp_is "${MOSAIC_PART_NAMES[$i]}" "${MOSAIC_PART_BODIES[$i]}" && continue
    pending+=("$i")
    body+="${MOSAIC_PART_BODIES[$i]}"$'\n\n'
  done
  [ ${#pending[@]} -eq 0 ] && return 0
  IFS=$'\t' read -r key value <<<"${MOSAIC_PART_CHECKS[${pending[-1]}]}"
  import_registry_text "$body" "$key" "$value" || return 1
  local ok=0
  for i in "${pending[@]}"; do finish_registry_part "$i" || ok=1; done
  return $ok
}

# Sets up the queued parts whose stamps are not current: at once, and when that fails, each
# on its own, tried again, so that one failing part keeps no other out. The names of the
# parts that failed go to MOSAIC_FAILED_PARTS; the queue is emptied.
import_registry_parts() {
  local i key value
  MOSAIC_FAILED_PARTS=""
  if ! import_registry_parts_at_once; then
    for i in "${!MOSAIC_PART_NAMES[@]}"; do
      stamp_is "${MOSAIC_PART_NAMES[$i]}" "${MOSAIC_PART_BODIES[$i]}" && continue
      IFS=$'\t' read -r key value <<<"${MOSAIC_PART_CHECKS[$i]}"
      retry_step import_registry_text "${MOSAIC_PART_BODIES[$i]}" "$key" "$value" &&
        finish_registry_part "$i" || MOSAIC_FAILED_PARTS+="${MOSAIC_PART_NAMES[$i]} "
    done
  fi
  MOSAIC_PART_NAMES=() MOSAIC_PART_BODIES=() MOSAIC_PART_CHECKS=() MOSAIC_PART_FILES=()
  MOSAIC_FAILED_PARTS=${MOSAIC_FAILED_PARTS% }
  [ -z "$MOSAIC_FAILED_PARTS" ]
}

# A new prefix made by Wine's own set-up.
boot_wine_prefix() {
  wineboot -i >/dev/null 2>&1 && [ -f "$WINEPREFIX/.update-timestamp" ]
}

# Makes the Wine prefix $1 the one used, creating it on first use, with Wine's fonts and
# the fonts that stand in for the Windows fonts the program asks for by name, and sets up
# the registry parts queued before. Fails when the prefix or its fonts cannot be set up;
# the other parts that fail are named in MOSAIC_FAILED_PARTS. The set-up leaves the Wine
# server running, so that the program started next finds Wine's services up.
prepare_wine_prefix() {
  export WINEPREFIX=$1
  queue_registry_part fonts '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Calibri"="Carlito"
"Arial Unicode MS"="DejaVu Sans"
"Segoe UI"="DejaVu Sans"' 'HKCU\Software\Wine\Fonts\Replacements' "Segoe UI"
  if [ ! -f "$WINEPREFIX/.mosaic-ready" ]; then
    mkdir -p "$WINEPREFIX"
    # A server left from a prefix of the same name that was deleted.
    wait_for_wine
    # The first Wine program started in a new prefix makes it, as wineboot would: the import
    # of the settings, and wineboot itself only when that fails.
    import_registry_parts_at_once || true
    if [ ! -f "$WINEPREFIX/.update-timestamp" ]; then
      retry_step boot_wine_prefix || { echo "wine-env: wineboot failed in $WINEPREFIX" >&2; return 1; }
    fi
    touch "$WINEPREFIX/.mosaic-ready"
  fi
  import_registry_parts
  install_wine_fonts || return 1
  case " $MOSAIC_FAILED_PARTS " in
    *" fonts "*) echo "wine-env: registering font replacements failed" >&2; return 1 ;;
  esac
  return 0
}

# Wine's own fonts (the symbols of check marks, submenu arrows and caption buttons among
# them) into the prefix's Fonts folder, where this Wine looks for them; a new prefix has
# none there.
install_wine_fonts() {
  stamp_is wine-fonts "" && return 0
  local source=/usr/share/wine/fonts
  [ -d "$source" ] || { echo "wine-env: Wine's fonts are missing (package fonts-wine)" >&2; return 1; }
  local target="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$target" && cp "$source"/* "$target"/ || return 1
  write_stamp wine-fonts ""
}

# Queues a printer NAME driven by Wine's PostScript driver with the project's PPD file,
# whose port PORT pipes each job into a shell command ("|command"), made the default
# printer. No CUPS is involved: Wine finds the printer and its driver in the prefix's
# registry.
queue_virtual_printer() {
  local name=$1 port=$2
  local ppd="${BASH_SOURCE[0]%/*}/printer/mosaic.ppd"
  # Registry strings escape backslashes and quotes.
  local reg_port=${port//'\'/'\\'}
  reg_port=${reg_port//'"'/'\"'}
  local body
  IFS= read -r -d '' body <<EOF || true
[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Environments\Windows x64\Drivers\Version-3\Mosaic File Printer]
"Driver"="wineps.drv"
"Configuration File"="wineps.drv"
"Data File"="C:\\\\windows\\\\system32\\\\spool\\\\drivers\\\\x64\\\\3\\\\MOSAIC.PPD"
"Version"=dword:00000003

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Print\Printers\\$name]
"Name"="$name"
"Port"="$reg_port"
"Printer Driver"="Mosaic File Printer"
"Print Processor"="WinPrint"
"Datatype"="RAW"

[HKEY_CURRENT_USER\Software\Microsoft\Windows NT\CurrentVersion\Windows]
"Device"="$name,WINEPS.DRV,$reg_port"

[HKEY_CURRENT_USER\Software\Microsoft\Windows NT\CurrentVersion\Devices]
"$name"="WINEPS.DRV,$reg_port"
EOF
  # The PPD file goes where a Windows system keeps its printer drivers' files.
  queue_registry_part "printer-${name//[^A-Za-z0-9]/-}" "${body%$'\n'}" \
    'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Devices' "$name" \
    "$ppd" drive_c/windows/system32/spool/drivers/x64/3/MOSAIC.PPD
}

# Queues file associations that hand the program's outputs and the files it opens for the
# user (PDF, spreadsheet tables, texts, pictures, XML) to the desktop's viewer through
# winebrowser and xdg-open, the help pages among them. A fresh prefix opens only PDF files
# that way.
queue_desktop_file_associations() {
  local body ext
  body='[HKEY_CLASSES_ROOT\Mosaic.DesktopViewer\shell\open\command]
@="\"C:\\windows\\system32\\winebrowser.exe\" \"%1\""'
  for ext in pdf csv txt xml png jpg jpeg webp tif tiff bmp htm html; do
    body+=$'\n\n'"[HKEY_CLASSES_ROOT\\.$ext]"$'\n''@="Mosaic.DesktopViewer"'
  done
  queue_registry_part associations "$body" 'HKCR\.bmp' ''
}

# Queues whether Wine leaves the program's windows to a window manager: Y or N, or when not
# given, whether the display has one. A window left to a manager that is not there (a bare
# Xvfb, say) gets no caption and is never maximized.
queue_window_management() {
  local managed=${1:-}
  if [ -z "$managed" ]; then
    managed=Y
    if command -v xprop >/dev/null; then
      [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] || managed=N
    fi
  fi
  queue_registry_part window-management '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="'"$managed"'"' 'HKCU\Software\Wine\X11 Driver' Managed
}
