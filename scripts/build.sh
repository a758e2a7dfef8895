#!/usr/bin/env bash
# Configures and builds the game, its data and its tests into build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build_type="${BULWARK_BUILD_TYPE:-RelWithDebInfo}"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="$build_type" -DBULWARK_WERROR="$werror" >/dev/null
cmake --build "$root/build" -j "$(nproc)"
