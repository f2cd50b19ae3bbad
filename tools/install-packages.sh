#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  wine wine64 wine64-tools libwine-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libfreetype-dev libjpeg-dev libpng-dev libtiff-dev zlib1g-dev
  xvfb xauth x11-utils fonts-crosextra-carlito fonts-dejavu-core fonts-wine
  googletest libgtest-dev libbenchmark-dev
  poppler-utils qpdf libxml2-utils ghostscript xdg-utils locales
  pandoc weasyprint
  cmake ninja-build g++ ccache
)

# Done once for this list: a stamp in the build folder keeps the list and the states of the
# package database and the locales it was checked against, so that an edited list, a package
# installed or removed, or a locale generated or removed has it checked again.
root=$(cd "$(dirname "$0")/.." && pwd)
stamp="$root/build/.packages-installed"
state=$(printf '%s\n' "${packages[@]}"
  stat -c '%n %s %Y' /var/lib/dpkg/status /usr/lib/locale/locale-archive 2>/dev/null) || true
if [ -f "$stamp" ]; then
  IFS= read -r -d '' checked <"$stamp" || true
  [ "$checked" = "$state"$'\n' ] && exit 0
fi

missing=()
# One query for the whole list.
installed=$(dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null \
  | awk '$1 == "install" && $2 == "ok" && $3 == "installed" { print $4 }') || true
declare -A have=()
while read -r p; do [ -n "$p" ] && have[$p]=1; done <<<"$installed"
for p in "${packages[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done
command -v npm >/dev/null || { echo "install-packages: npm (Node.js) is needed to fetch PDFHummus; install Node.js with npm" >&2; exit 1; }
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-packages: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # A fresh machine has empty package lists; refresh them once before installing.
  $sudo apt-get update -q || { echo "install-packages: apt-get update failed" >&2; exit 1; }
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" \
    || { echo "install-packages: apt-get install failed" >&2; exit 1; }
fi

# The PDF tests write files under a French locale, whose decimal comma must not reach them.
if ! locale -a 2>/dev/null | grep -qx 'fr_FR.utf8'; then
  echo "install-packages: generating the locale fr_FR.UTF-8"
  grep -qx 'fr_FR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null \
    || echo 'fr_FR.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null || { echo "install-packages: locale-gen failed" >&2; exit 1; }
fi

mkdir -p "$root/build"
printf '%s\n' "$state" >"$stamp"
