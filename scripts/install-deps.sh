#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test (ENet for net games), and
# to make and check its Debian package (file for the package's library dependencies,
# desktop-file-utils and appstream to check the desktop entry and metadata; the X damage
# headers for the tool that times what the screen shows, build/bench/screen_watch; Xlib's XCB
# headers, through which the window writes its pictures to the display itself; iproute2 and
# vde2 for the net test over a slow, lossy link between two network namespaces).
# Only packages that are missing are installed; nothing happens when all are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libenet-dev
  libfontconfig-dev fonts-liberation2 fonts-comic-neue fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick libxdamage-dev libx11-xcb-dev
  file desktop-file-utils appstream iproute2 vde2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
