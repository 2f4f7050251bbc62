#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole converter, vexo-pdf2html, at 100 dpi with PNG backgrounds: pages per second and
# peak memory (the converter and its children) on generated documents of 100 and 1000 pages,
# converted into a new folder and again over that result, and on a batch of copies of the
# examples with --jobs 1 against --jobs 2. Ghostscript rendering the same files
# (gs -sDEVICE=png16m -r100) runs beside it as the peer.
# Usage: bench/cli/run.sh [batch copies]   (default 16)
set -euo pipefail
cd "$(dirname "$0")/../.."

copies=${1:-16}
source bench/common/converter-bench.sh

# measure LABEL PAGES COMMAND...: runs the command once and prints its figures.
measure() {
  local label=$1 pages=$2
  shift 2
  /usr/bin/time -o "$work/time" -f "%e %M" "$@" > /dev/null 2> "$work/stderr" || {
    echo "$label: failed"; cat "$work/stderr"; return 1; }
  read -r seconds memory < "$work/time"
  awk -v l="$label" -v p="$pages" -v s="$seconds" -v m="$memory" \
    'BEGIN { printf "%-44s %5d pages %7.2f s %7.1f pages/s   peak %6.1f MB\n", l, p, s, p / s, m / 1024 }'
}

echo "== One document, vexo-pdf2html -q --format png --zoom 100 (frame-less page files)"
for kind in styled mixed; do
  for pages in 100 1000; do
    "$make" "$kind" "$pages" "$work/$kind-$pages.pdf"
    measure "vexo-pdf2html $kind text, $pages pages" "$pages" \
      "$cli" -q --format png --zoom 100 --mode page -o "$work/out" "$work/$kind-$pages.pdf"
    # Again over that result: the new one is staged beside it and replaces it whole.
    measure "  again over the earlier result" "$pages" \
      "$cli" -q --format png --zoom 100 --mode page -o "$work/out" "$work/$kind-$pages.pdf"
    rm -rf "$work/out"
  done
  mkdir -p "$work/gs"
  measure "peer: gs png16m -r100, $kind text, 100 pages" 100 \
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r100 -sOutputFile="$work/gs/p%04d.png" \
    "$work/$kind-100.pdf"
  rm -rf "$work/gs"
done

echo
echo "== Batch: $copies copies of the examples"
mkdir -p "$work/batch"
files=()
for i in $(seq 1 "$copies"); do
  for example in examples/*.pdf; do
    copy="$work/batch/$(basename "${example%.pdf}")-$i.pdf"
    cp "$example" "$copy"
    files+=("$copy")
  done
done
pages=$(( ${#files[@]} * 3 ))
for jobs in 1 2; do
  measure "vexo-pdf2html --jobs $jobs, ${#files[@]} files" "$pages" \
    "$cli" -q --jobs "$jobs" --format png --zoom 100 -o "$work/batch-out" "${files[@]}"
  rm -rf "$work/batch-out"
done
mkdir -p "$work/gs"
measure "peer: gs png16m -r100, one file at a time" "$pages" \
  bash -c 'for f in "$@"; do gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r100 \
    -sOutputFile="'"$work"'/gs/$(basename "$f")-%d.png" "$f" || exit 1; done' _ "${files[@]}"
