#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Release in build/bench-jobs and benchmarks the page backgrounds at 100 dpi on
# generated text-heavy, mixed and graphics-heavy documents: pages/s per stage and encoder
# (libpng+zlib, libspng, libdeflate), the product path on 1 and all threads with its peak
# memory at two page counts, and ghostscript
# (gs -sDEVICE=png16m -r100) on the same files as the peer.
# Usage: bench/jobs/run.sh [pages]   (default 40; the memory check also runs 5x as many)
set -euo pipefail
cd "$(dirname "$0")/../.."

./scripts/install-deps.sh --bench

pages=${1:-40}
build=build/bench
cmake --preset bench -DVEXO_BUILD_GUI=OFF > /dev/null
cmake --build --preset bench -j2 --target jobs_bench
bench="$build/bin/jobs_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/small" "$work/large"
"$bench" make "$work/small" "$pages"
"$bench" make "$work/large" $((pages * 5))

echo "== Stages, page by page"
for doc in text mixed graphics; do
  "$bench" stages "$work/small/$doc.pdf" 100
done

echo
echo "== Product path (render and encode each page from memory, 1 and $(nproc) threads)"
for doc in text mixed graphics; do
  for format in 2 1; do
    for threads in 1 "$(nproc)"; do
      "$bench" pipeline "$work/small/$doc.pdf" 100 "$format" "$threads"
    done
  done
  "$bench" pipeline "$work/large/$doc.pdf" 100 2 "$(nproc)"
done

echo
echo "== Peer: ghostscript png16m at 100 dpi (draws the text too; by default without"
echo "   anti-aliasing, so also with -dGraphicsAlphaBits=4 -dTextAlphaBits=4 as we render)"
peer() { # name, pages, pdf, extra gs options...
  local name=$1 n=$2 pdf=$3
  shift 3
  local out="$work/gs-out"
  mkdir -p "$out"
  local stats seconds memory kb
  stats=$( { /usr/bin/time -f "%e %M" gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r100 "$@" \
    -sOutputFile="$out/p%03d.png" "$pdf" > /dev/null; } 2>&1 | tail -1)
  seconds=${stats% *}
  memory=${stats#* }
  kb=$(du -sk "$out" | cut -f1)
  awk -v d="$pdf" -v name="$name" -v n="$n" -v s="$seconds" -v m="$memory" -v k="$kb" \
    'BEGIN { printf "%s: %d pages, %s: %.1f pages/s, total %.2f s, %.1f KB/page, peak memory %d KB\n", d, n, name, n / s, s, k / n, m }'
  rm -rf "$out"
}
for doc in text mixed graphics; do
  peer "gs png16m" "$pages" "$work/small/$doc.pdf"
  peer "gs png16m anti-aliased" "$pages" "$work/small/$doc.pdf" -dGraphicsAlphaBits=4 -dTextAlphaBits=4
  peer "gs png16m" $((pages * 5)) "$work/large/$doc.pdf"
done
