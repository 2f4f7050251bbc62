#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Release in build/bench-widgets and runs the file-list widget benchmark offscreen:
# 10,000 rows by default, or the number given.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/bench
cmake --preset bench > /dev/null
    > /dev/null
cmake --build --preset bench -j2 --target widgets_bench
QT_QPA_PLATFORM=offscreen "$build/bin/widgets_bench" "$@"
