#!/usr/bin/env bash
# Two game processes on this machine (SDL's dummy video and sound: no window) play a net game
# on 127.0.0.1, each side's player pressing the keys of player 1 of a recorded game, until 150
# confirmed frames: both must write the same replay, byte for byte, and say the same final
# checksum. Usage: two_games_test.sh RUNTIME_DIR HOST_REPLAY GUEST_REPLAY
set -euo pipefail
runtime=$1
host_script=$2
guest_script=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/bulwark-two-games.XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$runtime" "$work/host"
cp -r "$runtime" "$work/guest"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BULWARK_NET_FRAMES=150
export XDG_DATA_HOME="$work/xdg" XDG_CONFIG_HOME="$work/xdg"

# A port of its own for each try; another program may hold one.
for try in 1 2 3; do
  port=$((20000 + (RANDOM % 20000)))
  BULWARK_NET_SCRIPT=$host_script BULWARK_NET_REPLAY="$work/host.replay" \
    timeout 60 "$work/host/bulwark" --host "$port" >"$work/host.log" 2>&1 &
  host=$!
  sleep 0.5
  if grep -q "cannot be used" "$work/host.log"; then wait $host || true; continue; fi
  BULWARK_NET_SCRIPT=$guest_script BULWARK_NET_REPLAY="$work/guest.replay" \
    timeout 60 "$work/guest/bulwark" --join "127.0.0.1:$port" >"$work/guest.log" 2>&1 || true
  wait $host || true
  break
done
cat "$work/host.log" "$work/guest.log"
host_sum=$(grep -o 'Final checksum [0-9a-f]* at frame 150' "$work/host.log")
guest_sum=$(grep -o 'Final checksum [0-9a-f]* at frame 150' "$work/guest.log")
[ -n "$host_sum" ] && [ "$host_sum" = "$guest_sum" ]
cmp "$work/host.replay" "$work/guest.replay"
# Each also kept the game among its replays, under its role.
ls "$work/host/replays/"*" net host.replay" "$work/guest/replays/"*" net guest.replay" >/dev/null
echo "both games: $host_sum, the same replay"
