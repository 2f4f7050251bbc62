#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# vexo-pdf2html beside MuPDF (the peer): our whole conversion (HTML pages over text-free PNG
# backgrounds at 100 %) against `mutool draw -K -r 100` to PNG plus `mutool convert -F html`
# on the same files, run alternately, median of the runs. Sections:
#   documents  five LaTeX manuals from Debian's texlive-latex-base-doc, one converter
#              process per file as the peer has, with the default threads; the 1221-page
#              LaTeX source listing (the first 1000 pages, as a batch run converts); the
#              project's generated mixed and graphics documents at 100 and 1000 pages
#   slow       the two kinds of page that cost most: very large pictures drawn small, and a
#              content stream of megabytes, one core each (taskset)
#   small      many small files: 250 generated documents of one to three pages of mixed
#              content and 250 pieces of one to three pages cut from the LaTeX manuals, all in
#              one run of ours (-j 1) against the peer file by file, one core each
#   one-page   the fixed cost of a file: one page, wall time of each run (median), with the
#              default threads and on one core
#   memory     one converting child over 1000 files (the small set twice): its resident
#              memory along the way and its peak
# Prints pages (or files) per second, the ratio (ours / peer; above 1 we are faster), peak
# memory and, for documents, the peak disk use in the output folder beside the final size.
# Usage: bench/peer/run.sh [runs] [runs of the 1000-page documents] [sections]
#        (default 3, 3 and all sections; sections as a comma list, e.g. small,one-page)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-3}
long_runs=${2:-$runs}
sections=${3:-documents,slow,small,one-page,memory}
source bench/common/converter-bench.sh
source bench/peer/documents.sh

wanted() { [[ ",$sections," == *",$1,"* ]]; }

one_core=(taskset -c 0)

# run OUT COMMAND...: runs the command with the output folder OUT, sampling the folder's
# size; prints "seconds peak-memory-KB peak-disk-KB final-disk-KB".
run() {
  local out=$1
  shift
  rm -rf "$out"
  mkdir -p "$out"
  /usr/bin/time -o "$work/time" -f "%e %M" "$@" > /dev/null 2> "$work/stderr" &
  local pid=$! peak=0 size
  while kill -0 "$pid" 2> /dev/null; do
    # Files come and go while du walks the folder: take what it counted.
    size=$( (du -sk "$out" 2> /dev/null || true) | cut -f1)
    if ((${size:-0} > peak)); then peak=$size; fi
    sleep 0.05
  done
  wait "$pid" || { echo "failed: $*" >&2; cat "$work/stderr" >&2; return 1; }
  size=$(du -sk "$out" | cut -f1)
  if ((size > peak)); then peak=$size; fi
  echo "$(cat "$work/time") $peak $size"
}

# peer LAST FILE...: mutool on each file, pages 1 to LAST (0: all pages).
peer() {
  local last=$1
  shift
  local f name range=()
  ((last > 0)) && range=("1-$last")
  for f in "$@"; do
    name=$(basename "${f%.pdf}")
    mutool draw -q -K -r 100 -o "$work/peer-out/$name-%d.png" "$f" "${range[@]}" 2> /dev/null
    mutool convert -F html -o "$work/peer-out/$name.html" "$f" "${range[@]}" 2> /dev/null
  done
}
# ours FILE...: one converter process for each file.
ours() {
  local f
  for f in "$@"; do "$cli" -q --format png --zoom 100 -o "$work/our-out" "$f"; done
}
export -f peer ours
export work cli

# compare RUNS LABEL PAGES LAST HOW FILE...: alternating runs, then one line of figures. HOW
# is "together" (one run of ours for all files), "each" (one per file), or either with
# "-one-core" (both sides on one core).
compare() {
  local n=$1 label=$2 pages=$3 last=$4 how=$5
  shift 5
  local pin=()
  [[ $how == *-one-core ]] && pin=("${one_core[@]}")
  : > "$work/ours" && : > "$work/peers"
  for _ in $(seq 1 "$n"); do
    if [[ $how == together* ]]; then
      run "$work/our-out" "${pin[@]}" "$cli" -q --format png --zoom 100 -o "$work/our-out" "$@" \
        >> "$work/ours"
    else
      run "$work/our-out" "${pin[@]}" bash -c 'ours "$@"' _ "$@" >> "$work/ours"
    fi
    run "$work/peer-out" "${pin[@]}" bash -c 'peer "$@"' _ "$last" "$@" >> "$work/peers"
  done
  local ours peers
  ours=$(cut -d' ' -f1 "$work/ours" | median)
  peers=$(cut -d' ' -f1 "$work/peers" | median)
  awk -v l="$label" -v p="$pages" -v o="$ours" -v q="$peers" \
    -v om="$(cut -d' ' -f2 "$work/ours" | sort -n | tail -1)" \
    -v qm="$(cut -d' ' -f2 "$work/peers" | sort -n | tail -1)" \
    -v od="$(cut -d' ' -f3 "$work/ours" | sort -n | tail -1)" \
    -v of="$(cut -d' ' -f4 "$work/ours" | tail -1)" \
    'BEGIN { printf "%-30s %5d %8.1f %8.1f %6.2f %8.1f %8.1f %9.1f %9.1f\n",
             l, p, p / o, p / q, q / o, om / 1024, qm / 1024, od / 1024, of / 1024 }'
}

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "median of $runs alternating runs ($long_runs at 1000 pages); pages/s; ratio = peer time /"
echo "our time (above 1: we are faster); peak memory and peak disk use in the output folder"
echo "during the run, final output size, in MB"
printf "%-30s %5s %8s %8s %6s %8s %8s %9s %9s\n" document pages ours peer ratio \
  "our mem" "peer mem" "our disk" "final"

if wanted documents; then
  for kind in mixed graphics; do
    for pages in 100 1000; do "$make" "$kind" "$pages" "$work/$kind-$pages.pdf"; done
  done
  compare "$runs" "manuals (5 files, 1 run each)" "$(pages_of "${manuals[@]}")" 0 each \
    "${manuals[@]}"
  for kind in mixed graphics; do
    compare "$runs" "generated $kind" 100 100 together "$work/$kind-100.pdf"
  done
  compare "$long_runs" "LaTeX source2e (first 1000)" 1000 1000 together "$source2e"
  for kind in mixed graphics; do
    compare "$long_runs" "generated $kind" 1000 1000 together "$work/$kind-1000.pdf"
  done
fi

if wanted slow; then
  "$make" large-image 2 "$work/large-image.pdf"
  "$make" long-content 1 "$work/long-content.pdf"
  compare "$runs" "large pictures (1 core)" 2 0 together-one-core "$work/large-image.pdf"
  compare "$runs" "long content (1 core)" 1 0 together-one-core "$work/long-content.pdf"
fi

if wanted small; then
  small_set
  small=("$work"/small/*.pdf)
  pages=$(pages_of "${small[@]}")
  compare "$runs" "${#small[@]} small files (1 core)" "$pages" 0 together-one-core "${small[@]}"
  echo "  (${#small[@]} files of $pages pages: multiply pages/s by $(awk -v f="${#small[@]}" \
    -v p="$pages" 'BEGIN { printf "%.2f", f / p }') for files/s)"
fi

if wanted one-page; then
  echo
  echo "one-page file (generated mixed content), 21 runs: median wall time and mean CPU time"
  "$make" mixed 1 "$work/one.pdf"
  # timed NAME COMMAND...: appends the command's wall and CPU seconds to $work/NAME.
  timed() {
    local start=$EPOCHREALTIME
    /usr/bin/time -f "%U %S" -o "$work/cpu" "${@:2}" > /dev/null 2>&1
    awk -v a="$start" -v b="$EPOCHREALTIME" '{ printf "%.4f %.2f\n", b - a, $1 + $2 }' \
      "$work/cpu" >> "$work/$1"
  }
  for name in ours ours-1 draw html; do : > "$work/$name"; done
  for _ in $(seq 1 21); do
    rm -rf "$work/our-out" "$work/peer-out" && mkdir -p "$work/peer-out"
    timed ours "$cli" -q --format png --zoom 100 -o "$work/our-out" "$work/one.pdf"
    rm -rf "$work/our-out"
    timed ours-1 "${one_core[@]}" "$cli" -q --format png --zoom 100 -o "$work/our-out" \
      "$work/one.pdf"
    timed draw "${one_core[@]}" mutool draw -q -K -r 100 -o "$work/peer-out/one-%d.png" \
      "$work/one.pdf"
    timed html "${one_core[@]}" mutool convert -F html -o "$work/peer-out/one.html" \
      "$work/one.pdf"
  done
  for name in ours ours-1 draw html; do
    read -r "wall_${name//-/_}" < <(cut -d' ' -f1 "$work/$name" | median)
    read -r "cpu_${name//-/_}" < <(awk '{ s += $2 } END { print s / NR }' "$work/$name")
  done
  awk -v o="$wall_ours" -v o1="$wall_ours_1" -v d="$wall_draw" -v h="$wall_html" \
    -v co="$cpu_ours" -v co1="$cpu_ours_1" -v cd="$cpu_draw" -v ch="$cpu_html" 'BEGIN {
    printf "  ours %.0f ms, CPU %.0f ms (on one core: %.0f ms, CPU %.0f ms)\n", o * 1000, co * 1000,
           o1 * 1000, co1 * 1000
    printf "  peer %.0f ms, CPU %.0f ms (draw %.0f ms + convert %.0f ms, one core)\n",
           (d + h) * 1000, (cd + ch) * 1000, d * 1000, h * 1000 }'
fi

if wanted memory; then
  echo
  small_set
  small=("$work"/small/*.pdf)
  mkdir -p "$work/memory-out"
  "$childmemory" "$cli" "$work/memory-out" $((2 * ${#small[@]})) 100 "${small[@]}"
fi
