#!/usr/bin/env bash
# vexo-pdf2html beside MuPDF (the peer): our whole conversion (HTML pages over text-free PNG
# backgrounds at 100 %) against `mutool draw -K -r 100` to PNG plus `mutool convert -F html`
# on the same files, run alternately, median of three runs. Documents: five LaTeX manuals
# from Debian's texlive-latex-base-doc, the 1221-page LaTeX source listing (the first 1000
# pages, as a batch run converts), and the project's generated mixed and graphics documents
# at 100 and 1000 pages. Prints pages per second, the ratio (ours / peer), peak memory and
# the peak disk use in the output folder during the run beside the final output's size.
# Usage: bench/peer/run.sh [runs] [runs of the 1000-page documents]   (default 3 and 3)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-3}
long_runs=${2:-$runs}
source bench/common/converter-bench.sh

docs=/usr/share/doc/texlive-doc/latex
manuals=("$docs/base/usrguide.pdf" "$docs/base/clsguide.pdf" "$docs/base/fntguide.pdf"
  "$docs/base/encguide.pdf" "$docs/amsmath/amsldoc.pdf")
source2e="$docs/base/source2e.pdf"
for kind in mixed graphics; do
  for pages in 100 1000; do "$make" "$kind" "$pages" "$work/$kind-$pages.pdf"; done
done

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
export -f peer
export work

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare RUNS LABEL PAGES LAST FILE...: alternating runs, then one line of figures.
compare() {
  local n=$1 label=$2 pages=$3 last=$4
  shift 4
  : > "$work/ours" && : > "$work/peers"
  for _ in $(seq 1 "$n"); do
    run "$work/our-out" "$cli" -q --format png --zoom 100 -o "$work/our-out" "$@" >> "$work/ours"
    run "$work/peer-out" bash -c 'peer "$@"' _ "$last" "$@" >> "$work/peers"
  done
  local ours peers
  ours=$(cut -d' ' -f1 "$work/ours" | median)
  peers=$(cut -d' ' -f1 "$work/peers" | median)
  awk -v l="$label" -v p="$pages" -v o="$ours" -v q="$peers" \
    -v om="$(cut -d' ' -f2 "$work/ours" | sort -n | tail -1)" \
    -v qm="$(cut -d' ' -f2 "$work/peers" | sort -n | tail -1)" \
    -v od="$(cut -d' ' -f3 "$work/ours" | sort -n | tail -1)" \
    -v of="$(cut -d' ' -f4 "$work/ours" | tail -1)" \
    'BEGIN { printf "%-28s %5d %8.1f %8.1f %6.2f %8.1f %8.1f %9.1f %9.1f\n",
             l, p, p / o, p / q, q / o, om / 1024, qm / 1024, od / 1024, of / 1024 }'
}

echo "$(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "median of $runs alternating runs ($long_runs at 1000 pages); pages/s; ratio = ours / peer;"
echo "peak memory and peak disk use in the output folder during the run, final output size, in MB"
printf "%-28s %5s %8s %8s %6s %8s %8s %9s %9s\n" document pages ours peer ratio \
  "our mem" "peer mem" "our disk" "final"
compare "$runs" "manuals (5 files)" 176 0 "${manuals[@]}"
for kind in mixed graphics; do
  compare "$runs" "generated $kind" 100 100 "$work/$kind-100.pdf"
done
compare "$long_runs" "LaTeX source2e (first 1000)" 1000 1000 "$source2e"
for kind in mixed graphics; do
  compare "$long_runs" "generated $kind" 1000 1000 "$work/$kind-1000.pdf"
done
