# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the converter benchmarks: builds vexo-pdf2html, the document maker and the
# child-memory benchmark in the Release tree build/bench, sets $cli, $make and $childmemory
# to them, and $work to a scratch folder that is removed on exit, with no saved settings (the
# defaults apply).
./scripts/install-deps.sh --bench

build=build/bench
cmake --preset bench -DVEXO_BUILD_GUI=OFF > /dev/null
cmake --build --preset bench -j2 --target vexo-pdf2html bench_make_document \
  process_child_memory > /dev/null
cli="$PWD/$build/bin/vexo-pdf2html"
make="$PWD/$build/bin/bench_make_document"
childmemory="$PWD/$build/bin/process_child_memory"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
