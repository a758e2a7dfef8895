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
. "$(dirname "${BASH_SOURCE[0]}")/two_games.sh"
games_ready "$work" "$runtime" 150

# A port of its own for each try; another program may hold one.
for try in 1 2 3; do
  port=$((20000 + (RANDOM % 20000)))
  play_side "$work" host "$host_script" -- --host "$port" &
  host=$!
  sleep 0.5
  if grep -q "cannot be used" "$work/host.log"; then wait $host || true; continue; fi
  play_side "$work" guest "$guest_script" -- --join "127.0.0.1:$port" || true
  wait $host || true
  break
done
same_game "$work" 150
# Each also kept the game among its replays, under its role.
ls "$work/host/replays/"*" net host.replay" "$work/guest/replays/"*" net guest.replay" >/dev/null
echo "both games: $same_sum, the same replay"
