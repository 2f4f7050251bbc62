#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Several builds of vexo-pdf2html side by side, to tell what a change contributed: each
# CONVERTER is a vexo-pdf2html, for example one built from an earlier commit in a worktree
# (`git worktree add ../before <commit>`, then `cmake --preset bench` and
# `cmake --build --preset bench --target vexo-pdf2html` there). The builds run alternately;
# medians of the runs, in seconds (the one page in milliseconds, median of 11 in each run):
# the set of 500 small files on one core, the five manuals with a process each and default
# threads, a one-page file, and the two slow kinds of page on one core.
# Usage: bench/peer/builds.sh RUNS CONVERTER...
set -euo pipefail
runs=$1
shift
builds=()
for converter in "$@"; do builds+=("$(realpath "$converter")"); done
cd "$(dirname "$0")/../.."
source bench/common/converter-bench.sh
source bench/peer/documents.sh

small_set
"$make" mixed 1 "$work/one.pdf"
"$make" large-image 2 "$work/large-image.pdf"
"$make" long-content 1 "$work/long-content.pdf"

# seconds COMMAND...: the command's wall-clock seconds, with an empty output folder.
seconds() {
  rm -rf "$work/out"
  local start=$EPOCHREALTIME
  "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", b - a }'
}
# each CONVERTER FILE...: a process for each file.
each() {
  local converter=$1 f
  shift
  for f in "$@"; do "$converter" -q --format png --zoom 100 -o "$work/out" "$f"; done
}
cases=(small manuals one-page large long)
for ((b = 0; b < ${#builds[@]}; b++)); do
  for name in "${cases[@]}"; do : > "$work/$b-$name"; done
done
for _ in $(seq 1 "$runs"); do
  for ((b = 0; b < ${#builds[@]}; b++)); do
    cli=${builds[b]}
    one=(-q --format png --zoom 100 -o "$work/out")
    seconds taskset -c 0 "$cli" "${one[@]}" "$work"/small/*.pdf >> "$work/$b-small"
    seconds each "$cli" "${manuals[@]}" >> "$work/$b-manuals"
    for _ in $(seq 1 11); do seconds "$cli" "${one[@]}" "$work/one.pdf"; done |
      median | awk '{ printf "%.1f\n", $1 * 1000 }' >> "$work/$b-one-page"
    seconds taskset -c 0 "$cli" "${one[@]}" "$work/large-image.pdf" >> "$work/$b-large"
    seconds taskset -c 0 "$cli" "${one[@]}" "$work/long-content.pdf" >> "$work/$b-long"
  done
done

echo "median of $runs alternating runs; seconds (one page: milliseconds)"
printf "%-8s %8s %8s %9s %8s %8s  %s\n" build small manuals "one page" large long converter
for ((b = 0; b < ${#builds[@]}; b++)); do
  printf "%-8s" "$((b + 1))"
  for name in "${cases[@]}"; do printf " %8s" "$(median < "$work/$b-$name")"; done
  printf "  %s\n" "${builds[b]}"
done
