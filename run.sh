#!/usr/bin/env bash
# Installs what is missing, builds the release programs and converts the example PDFs
# into out/, printing the paths of the files written.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF -DVEXO_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"

mkdir -p out
"$build/bin/vexo-pdf2html" --output-dir out examples/*.pdf
