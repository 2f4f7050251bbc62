#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs, only those that are missing.
# Idempotent: when everything is present it changes nothing and needs no network.
# With --bench it also installs the peers the benchmarks compare against; with --gui-check
# the private X server and screenshot tools that scripts/screenshots.sh uses to look at the
# desktop program (xvfb, xauth, xdotool, imagemagick).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libpoppler-private-dev poppler-data
  libjpeg-dev libpng-dev zlib1g-dev libdeflate-dev libgif-dev
  qt6-base-dev
  qt6-svg-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev qpdf
  xdg-utils
  # The command-line converter's --report: JSON lines.
  nlohmann-json3-dev
  # Tests: localedef for a decimal-comma locale; headless Chromium loads the output pages;
  # LaTeX manuals the exact look is measured on.
  locales chromium texlive-latex-base-doc
  # The manual page, made from --help; the Debian package (CPack runs dpkg-shlibdeps, which
  # needs file); checks of the desktop entry and AppStream metadata; GNU parallel for the
  # scale-out test; lintian checks the package.
  help2man dpkg-dev file desktop-file-utils appstream parallel lintian
)
for option in "$@"; do
  case "$option" in
    --bench) packages+=(ghostscript time mupdf-tools libspng-dev linux-perf) ;;
    --gui-check) packages+=(xvfb xauth xdotool imagemagick) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}" >&2
if ((EUID == 0)); then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
