#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the example PDFs in this folder with our own generator.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF \
  -DVEXO_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target vexo-make-examples -j"$(nproc)" >/dev/null
"$root/build/release/bin/vexo-make-examples" "$root/examples"
echo "$root/examples/garden-almanac.pdf"
