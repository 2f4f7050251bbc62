# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks beside MuPDF after bench/common/converter-bench.sh: the LaTeX
# manuals from Debian, the set of small files, and helpers for counting pages and medians.

docs=/usr/share/doc/texlive-doc/latex
manuals=("$docs/base/usrguide.pdf" "$docs/base/clsguide.pdf" "$docs/base/fntguide.pdf"
  "$docs/base/encguide.pdf" "$docs/amsmath/amsldoc.pdf")
source2e="$docs/base/source2e.pdf"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

pages_of() {
  local total=0 f
  for f in "$@"; do total=$((total + $(qpdf --show-npages "$f"))); done
  echo "$total"
}

# The set of small files in $work/small, made once: 250 generated and 250 cut from the
# manuals, of one to three pages each.
small_set() {
  [[ -d $work/small ]] && return
  mkdir -p "$work/small"
  "$make" small-set 250 "$work/small"
  local i=0 f n first last
  for f in "$docs"/base/*.pdf; do
    n=$(qpdf --show-npages "$f" 2> /dev/null) || continue
    for _ in 1 2 3; do
      ((i >= 250)) && return
      i=$((i + 1))
      first=$(((i * 7) % n + 1))
      last=$((first + i % 3 > n ? n : first + i % 3))
      qpdf --empty --pages "$f" "$first-$last" -- "$(printf '%s/cut-%04d.pdf' "$work/small" "$i")" \
        2> /dev/null || true
    done
  done
}
