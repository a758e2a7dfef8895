#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure. BULWARK_JOBS sets how
# many builds and tests run at once (scripts/build.sh says how it is chosen otherwise).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BULWARK_AGAIN=./scripts/test.sh "$root/scripts/build.sh"
cd "$root/build"
if ctest --output-on-failure -j "${BULWARK_JOBS:-$(nproc)}"; then
    exit 0
fi
echo "" >&2
echo "The build is complete; the tests listed as failed above did not pass. What to do: run one" >&2
echo "alone to see all it says, e.g. (cd build && ctest --output-on-failure -R NAME), and" >&2
echo "build/Testing/Temporary/LastTest.log holds the output of every test." >&2
exit 1
