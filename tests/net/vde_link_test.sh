#!/usr/bin/env bash
# Two game processes, each in a network namespace of its own, play a net game over a real
# UDP link that vde's wirefilter delays by 100 ms ±20 ms each way and drops 5 % of: both must
# write the same replay, byte for byte, and say the same final checksum. Each side's player
# presses the keys of player 1 of a recorded game. Needs root (for the namespaces and taps)
# and vde2; without them the test is skipped (exit 77).
# Usage: vde_link_test.sh RUNTIME_DIR HOST_REPLAY GUEST_REPLAY
set -uo pipefail
runtime=$1
host_script=$2
guest_script=$3
frames=${BULWARK_VDE_FRAMES:-150}

skip() {
  echo "skipped: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "the namespaces need root"
for tool in ip vde_switch wirefilter; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bulwark-vde.XXXXXX")
host_ns="bulwark-host-$$"
guest_ns="bulwark-guest-$$"
cleanup() {
  kill $(jobs -p) 2>/dev/null
  pkill -f "$work/" 2>/dev/null
  ip netns del "$host_ns" 2>/dev/null
  ip netns del "$guest_ns" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# One namespace per machine, each with a tap that a vde switch of its own serves.
ip netns add "$host_ns" || skip "network namespaces cannot be made here"
ip netns add "$guest_ns" || skip "network namespaces cannot be made here"
set -e
for side in host:10.77.0.1 guest:10.77.0.2; do
  name=${side%%:*}
  address=${side#*:}
  ns="bulwark-$name-$$"
  ip netns exec "$ns" ip link set lo up
  ip netns exec "$ns" ip tuntap add dev tap0 mode tap
  ip netns exec "$ns" ip addr add "$address/24" brd + dev tap0
  ip netns exec "$ns" ip link set tap0 up
  ip netns exec "$ns" vde_switch --daemon --hub --tap tap0 --sock "$work/$name.switch" \
    --pidfile "$work/$name.pid" </dev/null >"$work/$name-switch.log" 2>&1
done
for _ in $(seq 50); do
  [ -S "$work/host.switch/ctl" ] && [ -S "$work/guest.switch/ctl" ] && break
  sleep 0.1
done
# The cable between the switches: 100 ms ±20 ms each way, 5 % of the packets lost.
# wirefilter stops when its input ends: a pipe this script holds open feeds it nothing.
mkfifo "$work/wire.in"
exec 3<>"$work/wire.in"
wirefilter -v "$work/host.switch:$work/guest.switch" -d 100+20 -l 5 <"$work/wire.in" \
  >"$work/wire.log" 2>&1 &
sleep 0.5

. "$(dirname "${BASH_SOURCE[0]}")/two_games.sh"
games_ready "$work" "$runtime" "$frames"
play_side "$work" host "$host_script" ip netns exec "$host_ns" -- --host 5029 &
host=$!
sleep 0.5
play_side "$work" guest "$guest_script" ip netns exec "$guest_ns" -- --join 10.77.0.1:5029 || true
wait $host || true
set +e

same_game "$work" "$frames" || exit 1
echo "both games over a 100 ms, 5 % loss link: $same_sum, the same replay"
