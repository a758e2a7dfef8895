# Sourced by the tests that play a net game between two game processes (SDL's dummy video
# and sound: no window), each side's player pressing the keys of player 1 of a recorded game.

# games_ready WORK RUNTIME FRAMES: a copy of the game for each side in WORK, told to play to
# confirmed frame FRAMES and then write its replay and final checksum.
games_ready() {
  cp -r "$2" "$1/host"
  cp -r "$2" "$1/guest"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BULWARK_NET_FRAMES=$3
  export XDG_DATA_HOME="$1/xdg" XDG_CONFIG_HOME="$1/xdg"
}

# play_side WORK ROLE SCRIPT [PREFIX...] -- ARGS...: runs WORK/ROLE/bulwark with ARGS, under
# PREFIX (a network namespace, say), pressing the keys of SCRIPT, into WORK/ROLE.log and
# WORK/ROLE.replay.
play_side() {
  local work=$1 role=$2 script=$3
  shift 3
  local prefix=()
  while [ "$1" != "--" ]; do
    prefix+=("$1")
    shift
  done
  shift
  BULWARK_NET_SCRIPT=$script BULWARK_NET_REPLAY="$work/$role.replay" \
    "${prefix[@]}" timeout 90 "$work/$role/bulwark" "$@" >"$work/$role.log" 2>&1
}

# same_game WORK FRAMES: both sides said the same final checksum at frame FRAMES and wrote
# the same replay, byte for byte; prints the checksum.
same_game() {
  cat "$1/host.log" "$1/guest.log"
  local host_sum guest_sum
  host_sum=$(grep -o "Final checksum [0-9a-f]* at frame $2" "$1/host.log")
  guest_sum=$(grep -o "Final checksum [0-9a-f]* at frame $2" "$1/guest.log")
  if [ -z "$host_sum" ] || [ "$host_sum" != "$guest_sum" ]; then
    echo "the two games did not end alike"
    return 1
  fi
  cmp "$1/host.replay" "$1/guest.replay" || return 1
  same_sum=$host_sum
}
