#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer programs with clang in build/fuzz and runs each for the given seconds
# (default 60) on its corpus, one after the other. Usage: fuzz/run.sh [seconds] [target...]
# The working corpus grows in build/fuzz/corpus/<target> (seeded from fuzz/seeds/<target>);
# crash, leak and timeout inputs land in build/fuzz/artifacts/<target>/. A failing input
# becomes a regression case as tests/fuzz-regressions/<target>/<name>.
# Exits non-zero when any target found a failing input.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_pnm_reader fuzz_profile_file fuzz_pdf_date fuzz_child_protocol fuzz_html_device)
fi

build=build/fuzz
cmake --preset fuzz || exit 1
  -DVEXO_BUILD_FUZZ=ON -DVEXO_BUILD_GUI=OFF -DVEXO_BUILD_TESTS=OFF -DVEXO_BUILD_BENCH=OFF || exit 1
cmake --build --preset fuzz -j2 --target vexo_fuzz_seeds "${targets[@]}" || exit 1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  cp -n fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null
  options=()
  if [ "$target" = fuzz_html_device ]; then
    "$build/bin/vexo_fuzz_seeds" "$corpus" || exit 1
    options+=(-dict=fuzz/pdf.dict -max_len=16384)
  fi
  echo "== $target: ${seconds}s"
  if ! "$build/bin/$target" "$corpus" -max_total_time="$seconds" -timeout=30 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" "${options[@]}"; then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "failing inputs found by: ${failed[*]} (see $build/artifacts/)"
  exit 1
fi
echo "no failing input found"
