#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two looks of vexo-pdf2html side by side, beside MuPDF: the layout look (text-free
# backgrounds, the default) and the exact look (backgrounds with their text, the text
# invisible over them), each at pixel density 1 and 2, PNG backgrounds at 100 %, against
# `mutool draw -r 100` (text drawn, as the exact look draws it) plus `mutool convert -F html`.
# All run alternately in one run, median of three. Documents: the five LaTeX manuals of the
# peer benchmark (Debian's texlive-latex-base-doc) and the project's generated mixed and
# graphics documents of 100 pages. Prints pages per second, each against the layout look at
# density 1, and the output's size.
# Usage: bench/peer/looks.sh [runs]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-3}
source bench/common/converter-bench.sh
source bench/peer/documents.sh

for kind in mixed graphics; do "$make" "$kind" 100 "$work/$kind-100.pdf"; done

# seconds OUT COMMAND...: the command's wall-clock seconds, run with an empty folder OUT.
seconds() {
  local out=$1
  shift
  rm -rf "$out"
  mkdir -p "$out"
  /usr/bin/time -o "$work/time" -f "%e" "$@" > /dev/null 2> "$work/stderr" ||
    { echo "failed: $*" >&2; cat "$work/stderr" >&2; return 1; }
  cat "$work/time"
}

peer() {
  local f name
  for f in "$@"; do
    name=$(basename "${f%.pdf}")
    mutool draw -q -r 100 -o "$work/out/$name-%d.png" "$f" 2> /dev/null
    mutool convert -F html -o "$work/out/$name.html" "$f" 2> /dev/null
  done
}
export -f peer
export work


variants=("layout 1" "exact 1" "layout 2" "exact 2" "peer")

# compare LABEL PAGES FILE...: alternating runs of every variant, then one line of figures.
compare() {
  local label=$1 pages=$2
  shift 2
  local v look density
  for v in "${variants[@]}"; do : > "$work/${v// /-}"; done
  for _ in $(seq 1 "$runs"); do
    for v in "${variants[@]}"; do
      if [[ $v == peer ]]; then
        seconds "$work/out" bash -c 'peer "$@"' _ "$@" >> "$work/peer"
      else
        read -r look density <<< "$v"
        seconds "$work/out" "$cli" -q --format png --zoom 100 --look "$look" \
          --density "$density" -o "$work/out" "$@" >> "$work/${v// /-}"
        du -sk "$work/out" | cut -f1 > "$work/${v// /-}.size"
      fi
    done
  done
  local line base s
  base=$(median < "$work/layout-1")
  line=$(printf "%-22s %5d" "$label" "$pages")
  for v in "${variants[@]}"; do
    s=$(median < "$work/${v// /-}")
    line+=$(awk -v p="$pages" -v s="$s" -v b="$base" 'BEGIN { printf " %7.1f %5.2f", p / s, b / s }')
  done
  for v in "layout 1" "exact 1" "exact 2"; do
    line+=$(awk -v k="$(cat "$work/${v// /-}.size")" 'BEGIN { printf " %7.1f", k / 1024 }')
  done
  echo "$line"
}

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "median of $runs alternating runs; pages/s, each followed by its ratio to the layout look"
echo "at density 1 (higher is faster); output size in MB"
printf "%-22s %5s %13s %13s %13s %13s %13s %7s %7s %7s\n" document pages "layout 1x" \
  "exact 1x" "layout 2x" "exact 2x" "mutool" "MB lay" "MB ex" "MB ex2"
compare "manuals (5 files)" 176 "${manuals[@]}"
for kind in mixed graphics; do compare "generated $kind" 100 "$work/$kind-100.pdf"; done
