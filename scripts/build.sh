#!/usr/bin/env bash
# Configures and builds into build/: the targets named (the game alone is `bulwark`, which
# brings its data), or everything with none.
#
#   scripts/build.sh [TARGET...]
#
# BULWARK_JOBS sets how many compilers run at once. By default it is the number of cores, but
# never more than one for each 1.5 GB of free memory: a compiler of a large test file takes
# that much, and one killed for want of memory fails the whole build. When a step fails this
# says which one and what to try; its whole output is in build/configure.log or build/build.log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

say() { printf '%s\n' "$*" >&2; }

# The memory free for the build, in kB: what the system has available, held to what the
# control group (a container, a login session) may still take.
free_kb() {
    local kb limit used
    kb=$(awk '$1 == "MemAvailable:" { print $2 }' /proc/meminfo 2>/dev/null || true)
    [ -n "$kb" ] || kb=$((4 * 1024 * 1024))
    if [ -r /sys/fs/cgroup/memory.max ] && [ -r /sys/fs/cgroup/memory.current ]; then
        limit=$(cat /sys/fs/cgroup/memory.max)
        used=$(cat /sys/fs/cgroup/memory.current)
        if [ "$limit" != max ] && [ "$((limit / 1024 - used / 1024))" -lt "$kb" ]; then
            kb=$((limit / 1024 - used / 1024))
        fi
    fi
    echo "$kb"
}

build_jobs() {
    if [ -n "${BULWARK_JOBS:-}" ]; then
        if ! [[ "$BULWARK_JOBS" =~ ^[1-9][0-9]*$ ]]; then
            say "BULWARK_JOBS must be a whole number of jobs, 1 or more (it is \"$BULWARK_JOBS\")."
            exit 2
        fi
        echo "$BULWARK_JOBS"
        return
    fi
    local cores by_memory
    cores=$(nproc)
    by_memory=$(($(free_kb) / (3 * 512 * 1024)))
    [ "$by_memory" -ge 1 ] || by_memory=1
    echo $((cores < by_memory ? cores : by_memory))
}

# The command to run again, for the messages: the README's command that called this one.
again="${BULWARK_AGAIN:-./scripts/$(basename "$0")}"

if ! "$root/scripts/install-deps.sh"; then
    say ""
    say "Build failed at step 1 of 3, installing the Debian packages the game needs."
    say "What to do: run it as root or as a user who may use sudo, or install the packages"
    say "listed in scripts/install-deps.sh by hand (apt-get install ...), then run $again again."
    exit 1
fi

build_type="${BULWARK_BUILD_TYPE:-RelWithDebInfo}"
# Warnings are errors in CI; elsewhere the build keeps what it was configured with.
options=(-DCMAKE_BUILD_TYPE="$build_type")
[ -n "${CI:-}" ] && options+=(-DBULWARK_WERROR=ON)
mkdir -p "$build"
if ! cmake -S "$root" -B "$build" "${options[@]}" >"$build/configure.log" 2>&1; then
    say "$(tail -n 25 "$build/configure.log")"
    say ""
    say "Build failed at step 2 of 3, configuring with CMake (the whole output is in"
    say "build/configure.log)."
    say "What to do: a missing package is named above; scripts/install-deps.sh lists what the"
    say "game needs. If build/ was made by another CMake or for another folder, remove it"
    say "(rm -rf build) and run $again again."
    exit 1
fi

jobs=$(build_jobs)
targets=()
what="everything"
if [ $# -gt 0 ]; then
    for t in "$@"; do targets+=(--target "$t"); done
    what="$*"
fi
echo "Building $what with $jobs jobs ($(nproc) cores, $(($(free_kb) / 1024)) MB free)."
if cmake --build "$build" -j "$jobs" "${targets[@]}" 2>&1 | tee "$build/build.log"; then
    exit 0
fi

say ""
# What the build gave up on: make's first "*** [DIR/build.make:76: OUTPUT] Error 1", or
# Ninja's first "FAILED: OUTPUT".
failed=$(grep -m1 -oE '\*\*\* \[[^]]*\] (Error [0-9]+|Killed)' "$build/build.log" |
    sed -E 's/^\*\*\* \[([^:]*:[0-9]+: )?//; s/\] .*$//' || true)
[ -n "$failed" ] || failed=$(sed -nE '0,/^FAILED: /s/^FAILED: ([^ ]*).*/\1/p' "$build/build.log")
step="compiling"
if [ -n "$failed" ]; then
    target=$(sed -nE 's|.*CMakeFiles/([^/]+)\.dir/.*|\1|p' <<<"$failed")
    source=$(sed -nE 's|^(.*/)?CMakeFiles/[^/]+\.dir/(.*)\.o$|\1\2|p' <<<"$failed")
    if [ -n "$source" ]; then
        step="compiling $source (target ${target:-?})"
    else
        step="making $failed${target:+ (target $target)}"
    fi
fi
say "Build failed at step 3 of 3, $step (the whole output is in build/build.log)."
if grep -qiE 'Killed signal terminated program|internal compiler error: Killed|fatal error: Killed|virtual memory exhausted|cannot allocate memory|out of memory' "$build/build.log"; then
    fewer=$((jobs / 2))
    [ "$fewer" -ge 1 ] || fewer=1
    say "The compiler ran out of memory and was stopped: $jobs jobs at once were too many for"
    say "this machine now. What to do: build with fewer, e.g."
    say "    BULWARK_JOBS=$fewer $again"
    [ "$jobs" -eq 1 ] && say "(one job already: close other programs, or add memory or swap)"
else
    say "What to do: the compiler's message is above (search build/build.log for \"error\")."
    say "If you changed nothing, update the packages (scripts/install-deps.sh) or start the"
    say "build afresh with rm -rf build and $again."
fi
exit 1
