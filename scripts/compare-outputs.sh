#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Converts the same PDF files with two builds of the converter over a matrix of options and
# compares every file they write, byte for byte. For changes that must not change the output:
#   scripts/compare-outputs.sh OLD_CONVERTER NEW_CONVERTER [PDF...]
# Without PDFs it takes examples/*.pdf and the PDF seeds under fuzz/seeds/. Exits 1 and names
# the first differences when any output differs.
set -euo pipefail
if (($# < 2)); then
  echo "usage: $0 OLD_CONVERTER NEW_CONVERTER [PDF...]" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
cd "$(dirname "$0")/.."
pdfs=("$@")
if ((${#pdfs[@]} == 0)); then
  mapfile -t pdfs < <(ls examples/*.pdf fuzz/seeds/*/*.pdf)
fi
pdfs=("${pdfs[@]/#/$PWD/}")
pdfs=("${pdfs[@]/#$PWD\/\//\/}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each row: one set of options, covering every layout, image format, both looks and a few
# encodings, zooms and densities.
matrix=(
  "--mode frame --format png --zoom 100"
  "--mode page --format jpg --zoom 150 --jpg-quality 80"
  "--mode single --format gif --zoom 50"
  "--mode frame --format bmp --zoom 60 --encoding Latin2"
  "--mode single --format jpg --gray --zoom 200 --encoding ASCII"
  "--mode page --format png --zoom 90 --encoding Shift-JIS"
  "--mode page --format png --zoom 100 --look exact"
  "--mode single --format jpg --zoom 80 --look exact --density 2 --encoding UTF-8"
)
status=0
for i in "${!matrix[@]}"; do
  for side in old new; do
    converter=$old
    [[ $side == new ]] && converter=$new
    # Both write into the same folder, as a page without a title names its own path.
    # shellcheck disable=SC2086
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
      "$converter" --no-settings -q ${matrix[$i]} -o "$work/out" "${pdfs[@]}" \
      > /dev/null 2> "$work/$side-$i.err" || true
    mkdir -p "$work/$side"
    mv "$work/out" "$work/$side/$i"
  done
  if ! diff -r -q "$work/old/$i" "$work/new/$i" > "$work/diff-$i"; then
    echo "Options ${matrix[$i]}: the outputs differ:" >&2
    head -5 "$work/diff-$i" >&2
    for side in old new; do
      [[ -s "$work/$side-$i.err" ]] && { echo "$side said:" && head -5 "$work/$side-$i.err"; } >&2
    done
    status=1
  fi
done
files=$(find "$work/new" -type f | wc -l)
if ((status == 0)); then
  echo "The same bytes in all $files files of ${#pdfs[@]} PDFs under ${#matrix[@]} sets of options."
fi
exit $status
