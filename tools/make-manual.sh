#!/usr/bin/env bash
# Turns the manual's Markdown source of one language into its PDF: the table of keyboard
# shortcuts, written from the program's accelerators, takes the place of the line
# "<!-- accelerators -->", pandoc makes the HTML and WeasyPrint lays it out in pages.
# Usage: make-manual.sh SOURCE.md SHORTCUTS.md WORK_FOLDER OUT.pdf
set -euo pipefail
source=$1 shortcuts=$2 work=$3 out=$4
folder=$(cd "$(dirname "$source")" && pwd)
name=$(basename "$source" .md)
mkdir -p "$work" "$(dirname "$out")"
grep -qx '<!-- accelerators -->' "$source" \
  || { echo "make-manual: $source has no line <!-- accelerators -->" >&2; exit 1; }
awk -v table="$shortcuts" '
  $0 == "<!-- accelerators -->" { while ((getline line < table) > 0) print line; next }
  { print }' "$source" >"$work/$name.md"
pandoc --from markdown --to html5 --standalone --toc --toc-depth=1 \
  --output "$work/$name.html" "$work/$name.md"
# The pictures are found beside the source; the fonts through fontconfig.
weasyprint --quiet --base-url "$folder/" --stylesheet "$folder/manual.css" \
  "$work/$name.html" "$out.part"
mv "$out.part" "$out"
