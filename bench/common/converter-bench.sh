# Sourced by the converter benchmarks: builds vexo-pdf2html and the document maker in the
# Release tree build/bench, sets $cli and $make to them, and $work to a scratch folder that
# is removed on exit, with no saved settings (the defaults apply).
./scripts/install-deps.sh --bench

build=build/bench
cmake --preset bench -DVEXO_BUILD_GUI=OFF > /dev/null
cmake --build --preset bench -j2 --target vexo-pdf2html bench_make_document > /dev/null
cli="$PWD/$build/bin/vexo-pdf2html"
make="$PWD/$build/bin/bench_make_document"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
