#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Release in build/bench-shell and measures the desktop program:
# - its start-up to its first painted window and its idle memory, over 7 runs by default (or
#   the number given as the first argument);
# - its file list: adding 500 files (time until every row is shown, longest block of the
#   window's thread) and a window run of a 200-page document against vexo-pdf2html.
# Offscreen by default; QT_QPA_PLATFORM=xcb under a real or private X server measures there.
set -euo pipefail
cd "$(dirname "$0")/../.."

./scripts/install-deps.sh
build=build/bench
cmake --preset bench > /dev/null
    > /dev/null
cmake --build --preset bench -j2 --target shell_startup_bench file_list_bench
"$build/bin/shell_startup_bench" "$@"
"$build/bin/file_list_bench"
