#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the desktop program for review, taken under a private X server (Xvfb):
#   look-NNN.png      the main window at 800 x 600 in each look (ApplicationLook 205 to 219),
#                     with one file in the list (added from the recent-file list)
#   keytips.png       the default look with its key tips shown (Alt pressed and released)
#   app-menu.png      the default look with the application menu and its recent file open
#   main-window.png   the default look at 1000 x 700 with six files in the list (the README's)
# Usage: scripts/screenshots.sh OUTDIR [PROGRAM]
#   PROGRAM: the VexoRAR2Azuz to run; by default the first of build/release/bin and
#   build/asan/bin that holds one.
# Needs xvfb, xauth, xdotool and imagemagick (scripts/install-deps.sh --gui-check). The
# program runs with a home, settings and runtime folder of its own: the user's settings and
# a running instance are left alone.
set -euo pipefail

if [[ "${1:-}" != "--inside" ]]; then
  if (($# < 1)) || [[ "$1" == -* ]]; then
    sed -n '2,13s/^# \{0,1\}//p' "$0" >&2
    exit 2
  fi
  root=$(cd "$(dirname "$0")/.." && pwd)
  program=${2:-}
  if [[ -z "$program" ]]; then
    for candidate in "$root"/build/release/bin/VexoRAR2Azuz "$root"/build/asan/bin/VexoRAR2Azuz; do
      if [[ -x "$candidate" ]]; then
        program=$candidate
        break
      fi
    done
  fi
  if [[ -z "$program" || ! -x "$program" ]]; then
    echo "screenshots: no VexoRAR2Azuz found; build it first" \
      "(cmake --build build/release --target VexoRAR2Azuz) or name it" >&2
    exit 1
  fi
  for tool in xvfb-run xauth xdotool import; do
    if ! command -v "$tool" > /dev/null; then
      echo "screenshots: $tool is missing; run scripts/install-deps.sh --gui-check" >&2
      exit 1
    fi
  done
  mkdir -p "$1"
  out=$(cd "$1" && pwd)
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  # A screen larger than the window, so nothing of it is cut; no window manager.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$0" --inside "$out" "$program" "$root/examples/garden-almanac.pdf"
fi

out=$2
program=$3
sample=$4
work=$(mktemp -d)
pid=
wid=
cleanup() {
  if [[ -n "$pid" ]]; then
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Waits until the window's picture holds still (two equal captures in a row), for at most
# 30 seconds.
settle() {
  local wid=$1 previous= current tries
  for ((tries = 0; tries < 60; tries++)); do
    sleep 0.5
    current=$(import -window "$wid" rgb:- 2> /dev/null | md5sum)
    [[ "$current" == "$previous" ]] && return 0
    previous=$current
  done
  echo "screenshots: the window did not settle; taking it as it is" >&2
}

# Starts the program in a fresh home with the look and its recent files (the sample, unless
# more are given); sets pid, and wid once the window shows, at 800 x 600.
start() {
  local look=$1 home="$work/home-$1" recent="" number=0 file
  shift
  mkdir -p "$home/config/VexoPDF" "$work/run-$look"
  chmod 700 "$work/run-$look"
  for file in "${@:-$sample}"; do
    number=$((number + 1))
    recent+="File$number=$file"$'\n'
  done
  printf '[General]\nApplicationLook=%s\n\n[Recent%%20File%%20List]\n%s' \
    "$look" "$recent" > "$home/config/VexoPDF/Vexo PDF to Html.conf"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$work/run-$look \
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 "$program" > "$work/log-$look.txt" 2>&1 &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name '^Vexo PDF to Html$' |
    head -n 1)
  if [[ -z "$wid" ]]; then
    echo "screenshots: the window of look $look did not show" >&2
    cat "$work/log-$look.txt" >&2
    exit 1
  fi
  xdotool windowmove "$wid" 0 0 windowsize "$wid" 800 600 windowfocus --sync "$wid"
  settle "$wid"
}

stop() {
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  pid=
}

# Key tips: Alt shows them, "f" opens the application menu, a number picks a recent file
# (the first by default). A file picked moves to the top of the list.
addRecentFile() {
  xdotool key alt
  settle "$1"
  xdotool key f
  settle "$1"
  xdotool key "${2:-1}"
  settle "$1"
}

for look in $(seq 205 219); do
  start "$look"
  addRecentFile "$wid"
  import -window "$wid" "$out/look-$look.png"
  stop
done

start 215
xdotool key alt
settle "$wid"
import -window "$wid" "$out/keytips.png"
xdotool key f
settle "$wid"
# The menu is a window of its own: the whole screen holds both.
import -window root -crop 800x600+0+0 +repage "$out/app-menu.png"
stop

# The README's picture: six documents, each added as the last of the recent files, which
# brings the next one to the last place.
mkdir -p "$work/docs"
documents=()
for name in annual-report-2023 budget minutes-march product-catalogue travel-guide user-manual; do
  cp "$sample" "$work/docs/$name.pdf"
  documents+=("$work/docs/$name.pdf")
done
start 215 "${documents[@]}"
xdotool windowsize "$wid" 1000 700
settle "$wid"
for _ in "${documents[@]}"; do addRecentFile "$wid" "${#documents[@]}"; done
import -window "$wid" "$out/main-window.png"
stop

ls "$out"
