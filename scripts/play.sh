#!/usr/bin/env bash
# Builds the game and its data (not the tests) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BULWARK_AGAIN=./scripts/play.sh "$root/scripts/build.sh" bulwark
exec "$root/build/bulwark/bulwark" "$@"
