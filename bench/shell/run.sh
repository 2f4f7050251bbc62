#!/usr/bin/env bash
# Builds Release in build/bench-shell and times the desktop program's start-up to its first
# painted window and its idle memory, over 7 runs by default (or the number given).
# Offscreen by default; QT_QPA_PLATFORM=xcb under a real or private X server measures there.
set -euo pipefail
cd "$(dirname "$0")/../.."

./scripts/install-deps.sh
build=build/bench-shell
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_BENCH=ON -DVEXO_BUILD_TESTS=OFF \
    > /dev/null
cmake --build "$build" -j2 --target shell_startup_bench
"$build/bin/shell_startup_bench" "$@"
