#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Release tree and leaves the Debian package in OUTDIR:
#   scripts/build-package.sh OUTDIR
# Install it with `apt install ./OUTDIR/vexo-pdf-to-html_<version>_<arch>.deb`.
set -euo pipefail
if (($# != 1)); then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
outdir=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=build/release
cmake --preset package
cmake --build --preset package -j"$(nproc)"

# CPack works in a folder of its own, then the package alone goes to OUTDIR.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work"
packages=("$work"/*.deb)
if ((${#packages[@]} != 1)) || [[ ! -f "${packages[0]}" ]]; then
  echo "build-package.sh: cpack made no single package" >&2
  exit 1
fi
mv "${packages[0]}" "$outdir/"
echo "$outdir/$(basename "${packages[0]}")"
