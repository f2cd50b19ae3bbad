#!/usr/bin/env bash
# Checks the manual of each language as the build lays it out beside the program: a sound PDF
# (qpdf, pdfinfo) in its language, holding every chapter of its source in its contents and in
# its text, and every picture the source shows.
# Usage: check-manual.sh PROGRAM_FOLDER HELP_SOURCE_FOLDER
set -uo pipefail
program=$1 sources=$2
status=0
fail() { echo "check-manual: $*" >&2; status=1; }

for entry in "en:ManualMosaic_2.9.pdf" "fr:ManuelVitrolan_2.9.pdf"; do
  language=${entry%%:*}
  pdf="$program/Doc/${entry#*:}"
  source="$sources/manual-$language.md"
  [ -f "$pdf" ] || { fail "$pdf is missing"; continue; }
  qpdf --check "$pdf" >/dev/null 2>&1 || fail "$pdf: qpdf --check finds faults"
  info=$(pdfinfo "$pdf" 2>&1) || fail "$pdf: pdfinfo cannot read it"
  pages=$(echo "$info" | awk '/^Pages:/ { print $2 }')
  chapters=$(grep -c '^# ' "$source")
  [ "${pages:-0}" -gt "$chapters" ] || fail "$pdf: $pages pages for $chapters chapters"
  echo "$info" | grep -q '^Title: *Mosaic$' || fail "$pdf: no title"
  grep -aq "/Lang ($language)" "$pdf" || fail "$pdf: not marked as written in $language"
  # Typeset apostrophes read as the source's.
  text=$(pdftotext -layout "$pdf" - 2>/dev/null | sed "s/\xe2\x80\x99/'/g")
  # A long heading may wrap onto two lines.
  flat=$(tr -s ' \n' '  ' <<<"$text")
  # Each chapter once in the contents, with its page number, and once as a heading.
  while IFS= read -r heading; do
    title=${heading#\# }
    count=$(grep -oF -- "$title" <<<"$flat" | wc -l)
    [ "$count" -ge 2 ] || fail "$pdf: chapter \"$title\" found $count times"
    grep -qE -- "$(printf '%s' "$title" | sed 's/[][\.*^$()+?{}|/]/\\&/g')[ .]+[0-9]+\$" <<<"$text" \
      || fail "$pdf: chapter \"$title\" has no page in the contents"
  done < <(grep '^# ' "$source")
  # The shortcuts table comes from the program's accelerators.
  grep -q 'Ctrl+Z' <<<"$text" || fail "$pdf: the shortcuts table is missing"
  pictures=$(grep -o '](pictures/[^)]*)' "$source" | sort -u | wc -l)
  images=$(pdfimages -list "$pdf" 2>/dev/null | tail -n +3 | wc -l)
  [ "$images" -ge "$pictures" ] || fail "$pdf: $images pictures for the $pictures of its source"
done
[ $status -eq 0 ] && echo "check-manual: both manuals are sound"
exit $status
