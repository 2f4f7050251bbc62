#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the release programs and converts the example PDFs
# into out/, printing the paths of the files written.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build/release
cmake --preset release
cmake --build --preset release -j"$(nproc)"

mkdir -p out
"$build/bin/vexo-pdf2html" --output-dir out examples/*.pdf
