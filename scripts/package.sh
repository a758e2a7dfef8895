#!/usr/bin/env bash
# Builds the game and makes its Debian package, build/bulwark_VERSION_ARCH.deb, checked with
# lintian when it is installed. Install the package with: sudo apt install ./build/bulwark_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BULWARK_AGAIN=./scripts/package.sh "$root/scripts/build.sh"
cd "$root/build"
rm -f bulwark_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
deb="$(ls "$root"/build/bulwark_*.deb)"
if command -v lintian >/dev/null; then
    # Errors fail the package; warnings and notes are shown.
    lintian --fail-on error "$deb"
else
    echo "lintian is not installed (apt-get install lintian): the package was not checked" >&2
fi
echo "$deb"
