#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Release in build/bench and runs the engine benchmark: a generated text-heavy PDF
# (600 pages by default, or the number given) displayed through the HTML device alone in
# each layout.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/bench
cmake --preset bench > /dev/null
cmake --build --preset bench -j2 --target engine_bench
"$build/bin/engine_bench" "$@"
