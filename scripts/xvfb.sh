# The game under a display of its own, for the scripts that drive it (scripts/measure.sh,
# tests/install/install_test.sh): sourced, not run.

# start_xvfb FIRST SIZE LOG: Xvfb on the first free display from :FIRST, its screen SIZE
# (WIDTHxHEIGHTxDEPTH), its output in LOG. Sets xvfb_pid and exports DISPLAY; fails when the
# display has not come up within 10 seconds.
start_xvfb() {
    local display="$1"
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 "$2" -nolisten tcp >"$3" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display"
    for _ in $(seq 200); do
        [ -e "/tmp/.X11-unix/X$display" ] && return 0
        sleep 0.05
    done
    return 1
}

# Stops the Xvfb of start_xvfb, if there is one; for a script's clean-up.
stop_xvfb() {
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

# wait_front LOG SCREEN SINCE: waits up to 10 seconds for a frame in the game's frame log
# (BULWARK_FRAME_LOG) after its first SINCE lines that shows SCREEN in front ("main menu",
# "map editor"), and prints that frame's time. Fails when none came.
wait_front() {
    local log="$1" screen="$2" since="$3" t
    for _ in $(seq 500); do
        # A line is the time, the changed boxes, their area and the screen's name.
        t="$(awk -v s="$screen" -v since="$since" 'NR > since {
                 name = $4; for (i = 5; i <= NF; i++) name = name " " $i
                 if (name == s) { print $1; exit } }' "$log" 2>/dev/null || true)"
        [ -n "$t" ] && { echo "$t"; return 0; }
        sleep 0.02
    done
    return 1
}

# The frames in a frame log so far, for wait_front's SINCE.
frames_in() { wc -l <"$1"; }
