#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Idempotent: when everything is present it changes nothing and needs no network.
# With --bench it also installs the peers the benchmarks compare against.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libpoppler-private-dev poppler-data
  libjpeg-dev libpng-dev zlib1g-dev libdeflate-dev libgif-dev
  qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev qpdf
  xdg-utils
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(ghostscript time mupdf-tools texlive-latex-base-doc libspng-dev linux-perf)
fi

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
