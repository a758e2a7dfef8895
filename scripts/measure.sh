#!/usr/bin/env bash
# Measures the real game under Xvfb: start-up until the player sees the menu, the menu with
# its music, the menu idle once its music has ended and the sound device has closed, level 1
# played for a while with scripted keys, and the map editor idle. Prints CPU of all threads
# and of the audio thread alone (percent of one core), peak and current RSS, threads and
# frames per second, each the median of several runs; then plays once more in a window of
# 2560 x 1600 scaled sharp. Not run by the tests: it takes about two minutes a run.
#
#   scripts/measure.sh [-n RUNS] [-p PLAY_SECONDS] [-i IDLE_SECONDS] [-a AUDIO_DRIVER]
#                      [-l WIDTHxHEIGHT|none] [-d DISPLAY] [-s SHOT_DIR] [-r PERF_DIR] [-c]
#                      [RUNTIME_DIR...]
#
# RUNTIME_DIR is a runnable folder (build/bulwark by default); with several, their runs take
# turns (A B A B ...) and each gets its own medians, so that two builds are compared under the
# same load. Each run plays a fresh copy, so the settings it writes never touch the build.
# The menu is timed twice: "menu seen" when the screen first shows it (the X server's damage
# reports and a fingerprint of the screen, build/bench/screen_watch), "menu ready" when the
# game's frame log says it went to the window.
# -a sets SDL's audio driver (dummy unless set: the game's audio thread runs as with a sound
# card, without one). -l sets the large window (2560x1600 unless set; none leaves it out).
# -d is the first X display number tried for Xvfb (90 unless set).
# With -s, a screenshot of each stage of each run goes to SHOT_DIR (needs ImageMagick's import).
# With -r, each run's play is also recorded by perf (call graphs) into PERF_DIR/RUN.data.
# With -c, the game checks every partial frame against a whole one (BULWARK_CHECK_FRAMES=1)
# and the frames that differed are counted; the figures of such a run are not the game's own.
# Needs Xvfb and xdotool.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/xvfb.sh"
runs=3
play=10
idle=10
audio="${SDL_AUDIODRIVER:-dummy}"
large=2560x1600
first_display=90
shots=""
profiles=""
check=0
usage="usage: $0 [-n RUNS] [-p PLAY_SECONDS] [-i IDLE_SECONDS] [-a AUDIO_DRIVER] [-l WIDTHxHEIGHT|none] [-d DISPLAY] [-s SHOT_DIR] [-r PERF_DIR] [-c] [RUNTIME_DIR...]"
while getopts "n:p:i:a:l:d:s:r:c" opt; do
    case "$opt" in
        n) runs="$OPTARG" ;;
        p) play="$OPTARG" ;;
        i) idle="$OPTARG" ;;
        a) audio="$OPTARG" ;;
        l) large="$OPTARG" ;;
        d) first_display="$OPTARG" ;;
        s) shots="$OPTARG"; mkdir -p "$shots" ;;
        r) profiles="$(mkdir -p "$OPTARG" && cd "$OPTARG" && pwd)" ;;
        c) check=1 ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
runtimes=("$@")
[ ${#runtimes[@]} -gt 0 ] || runtimes=("$root/build/bulwark")
for r in "${runtimes[@]}"; do
    [ -x "$r/bulwark" ] || { echo "no game at $r/bulwark: build first" >&2; exit 2; }
done
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]] || { [ "$large" != none ] && ! [[ "$large" =~ ^[0-9]+x[0-9]+$ ]]; }; then
    echo "$usage" >&2
    exit 2
fi
needs=(Xvfb xdotool)
[ -z "$profiles" ] || needs+=(perf)
for tool in "${needs[@]}"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install xvfb xdotool)" >&2; exit 2; }
done
watcher="$root/build/bench/screen_watch"
[ -x "$watcher" ] || echo "no $watcher (needs libxdamage-dev when built): the menu is not timed as seen" >&2

work="$(mktemp -d)"
game_pid=""
watch_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
    stop_xvfb
    [ -n "${MEASURE_KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
audio_thread=SDLAudio
# cpu_during PID SECONDS: the CPU time process PID takes in the next SECONDS, all its threads
# and the audio thread alone, in nanoseconds, and the seconds it was watched, on one line.
# Each thread's own clock (schedstat, in nanoseconds) is read every tenth of a second: a
# thread that starts meanwhile counts from its start, one that ends loses at most the last
# tenth. (The process's utime and stime count ended threads too, but only to the hundredth
# of a second: too coarse for an idle menu.)
cpu_during() {
    local pid="$1" t tid v first_pass=1 t0 t1
    local -A base last comm
    t0="$(now)"
    local end
    end=$(awk -v t="$t0" -v s="$2" 'BEGIN { printf "%.3f", t + s }')
    for (( ; ; )); do
        for t in /proc/"$pid"/task/*; do
            tid="${t##*/}"
            read -r v _ 2>/dev/null <"$t/schedstat" || continue
            if [ -z "${base[$tid]+set}" ]; then
                base[$tid]=$((first_pass ? v : 0))
                comm[$tid]="$(cat "$t/comm" 2>/dev/null || true)"
            fi
            last[$tid]="$v"
        done
        first_pass=0
        t1="$(now)"
        awk -v t="$t1" -v e="$end" 'BEGIN { exit !(t >= e) }' && break
        sleep 0.1
    done
    local all=0 audio=0
    for tid in "${!last[@]}"; do
        all=$((all + last[$tid] - base[$tid]))
        [[ "${comm[$tid]}" == "$audio_thread"* ]] && audio=$((audio + last[$tid] - base[$tid]))
    done
    echo "$all $audio $(elapsed "$t0" "$t1")"
}
# Waits up to $2 seconds for process $1 to have no audio thread (its sound device closed).
wait_silent() {
    local t
    for _ in $(seq $(($2 * 5))); do
        t="$(cat /proc/"$1"/task/*/comm 2>/dev/null | grep -c "^$audio_thread" || true)"
        [ "$t" = 0 ] && return 0
        sleep 0.2
    done
    return 1
}
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' /proc/"$1"/status; }
# Waits until the frame log shows screen "$2" at the front after its first "$3" frames;
# prints the time of that frame.
front() { wait_front "$@" || { echo "the game never showed the $2" >&2; return 1; }; }
frames_between() { awk -v a="$2" -v b="$3" '$1 >= a && $1 <= b { n++ } END { print n + 0 }' "$1"; }
percent() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.3f", ns / (s * 1e9) * 100 }'; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
mb() { awk -v k="$1" 'BEGIN { if (k == "n/a") print k; else printf "%.1f", k / 1024 }'; }
# Window pixels of a point of the 800 x 600 frame, in a window of $win_w x $win_h scaled sharp.
at() {
    awk -v x="$1" -v y="$2" -v w="$win_w" -v h="$win_h" 'BEGIN {
        s = int(w / 800 < h / 600 ? w / 800 : h / 600); if (s < 1) s = 1
        printf "%d %d", int((w - 800 * s) / 2) + x * s + int(s / 2), int((h - 600 * s) / 2) + y * s + int(s / 2) }'
}
click() {
    local p
    read -ra p <<<"$(at "$2" "$3")"
    xdotool mousemove --window "$1" "${p[0]}" "${p[1]}" click 1
}
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
shot() { [ -z "$shots" ] || import -window root "$shots/$label-$1.png"; }

# The scripted play: drive about, turning and firing, for `play` seconds.
play_keys() {
    local end
    end=$(awk -v t="$(now)" -v p="$play" 'BEGIN { printf "%.3f", t + p }')
    local moves=(Up Left Up Right Down Right Up Left)
    local i=0
    while awk -v t="$(now)" -v e="$end" 'BEGIN { exit !(t < e - 0.7) }'; do
        xdotool keydown space
        hold "${moves[i % ${#moves[@]}]}" 0.6
        xdotool keyup space
        i=$((i + 1))
    done
    while awk -v t="$(now)" -v e="$end" 'BEGIN { exit !(t < e) }'; do sleep 0.05; done
}

# One run of the game in $1 in a window of $win_w x $win_h (on the display started for it);
# adds its figures to file $2 as one line of name=value pairs, and shows them.
measure_run() {
    local runtime="$1" dir="$work/game-$label" log seen=-1 t0 t_menu ready win p0 p1 secs
    cp -r "$runtime" "$dir"
    [ -f "$runtime/../shipped/Settings.ini" ] && cp "$runtime/../shipped/Settings.ini" "$dir/data/"
    # The window's settings of a run of its own, not the player's.
    mkdir -p "$dir/config/bulwark"
    printf 'scale = sharp\nwidth = %s\nheight = %s\nx = 0\ny = 0\n' "$win_w" "$win_h" >"$dir/config/bulwark/display.ini"
    log="$dir/frames.log"
    : >"$log"
    if [ -x "$watcher" ]; then
        "$watcher" >"$dir/watch.out" 2>"$dir/watch.err" &
        watch_pid=$!
        for _ in $(seq 200); do
            grep -q watching "$dir/watch.out" && break
            sleep 0.02
        done
    fi
    t0="$(now)"
    XDG_CONFIG_HOME="$dir/config" BULWARK_FRAME_LOG="$log" BULWARK_CHECK_FRAMES="$check" \
        SDL_AUDIODRIVER="$audio" "$dir/bulwark" >"$dir/game.out" 2>&1 &
    game_pid=$!
    t_menu="$(front "$log" "main menu" 0)"
    ready=$(elapsed "$t0" "$t_menu")
    win="$(xdotool search --sync --pid "$game_pid" --name '^Bulwark' | head -1)"

    # The menu, left alone; the screen it shows is the one looked for since the start.
    sleep 1
    if [ -n "$watch_pid" ]; then
        kill -USR1 "$watch_pid"
        wait "$watch_pid" 2>/dev/null || true
        watch_pid=""
        local t_seen
        t_seen="$(sed -n 2p "$dir/watch.out")"
        if [ -n "$t_seen" ]; then seen=$(elapsed "$t0" "$t_seen"); else cat "$dir/watch.err" >&2; fi
    fi
    local c
    read -ra c <<<"$(cpu_during "$game_pid" "$idle")"
    local music_cpu music_audio
    music_cpu=$(percent "${c[0]}" "${c[2]}"); music_audio=$(percent "${c[1]}" "${c[2]}")
    shot menu
    # Its music plays a few rounds after the menu shows; then the menu is idle for real.
    # A build that keeps its sound device open is measured idle all the same, and said so.
    local menu_cpu=-1 menu_audio=-1 device=closed
    wait_silent "$game_pid" 60 || device=open
    sleep 1
    read -ra c <<<"$(cpu_during "$game_pid" "$idle")"
    menu_cpu=$(percent "${c[0]}" "${c[2]}"); menu_audio=$(percent "${c[1]}" "${c[2]}")

    # Start Game, the level intro, then level 1 with the keys.
    local n
    n="$(frames_in "$log")"
    click "$win" 300 220
    # A fresh copy is a newcomer's, asked whether to play on Easy: "Keep Medium". Without the
    # question the click falls beside the menu's arrows, or on the intro, and does nothing.
    sleep 0.3
    click "$win" 508 358
    # An older build's menu has no row above Start Game, and Start Game where Map Editor is now.
    local editor_y=266
    sleep 1.5
    if ! awk -v since="$n" 'NR > since && $4 != "main" { found = 1 } END { exit !found }' "$log"; then
        click "$win" 300 256
        editor_y=304
    fi
    front "$log" "game screen" "$n" >/dev/null
    xdotool windowfocus "$win" 2>/dev/null || true
    sleep 0.3
    p0="$(now)"
    cpu_during "$game_pid" "$play" >"$dir/play.cpu" &
    local watching=$! recording=""
    if [ -n "$profiles" ]; then
        perf record -q --call-graph dwarf,16384 -F 2000 -p "$game_pid" -o "$profiles/$label.data" -- sleep "$play" 2>/dev/null &
        recording=$!
    fi
    play_keys
    wait "$watching"
    [ -z "$recording" ] || wait "$recording" || true
    p1="$(now)"
    read -ra c <"$dir/play.cpu"
    secs="${c[2]}"
    local play_cpu play_audio hwm rss threads names gl
    play_cpu=$(percent "${c[0]}" "$secs"); play_audio=$(percent "${c[1]}" "$secs")
    shot game
    hwm=$(status_kb "$game_pid" VmHWM)
    rss=$(status_kb "$game_pid" VmRSS)
    threads=$(status_kb "$game_pid" Threads)
    names=$(cat /proc/"$game_pid"/task/*/comm | sort | uniq -c | awk '{ printf "%s%s_x%d", sep, $2, $1; sep = "," }')
    gl=$(awk '$6 ~ /libGL|libEGL|libLLVM|_dri\.so|libvulkan/ { print $6 }' /proc/"$game_pid"/maps | sort -u | xargs -r -n1 basename | tr '\n' ',')

    # Exit, "Yes", and from the menu into the map editor, left alone.
    n="$(frames_in "$log")"
    click "$win" 735 578
    sleep 0.3
    click "$win" 331 321
    front "$log" "main menu" "$n" >/dev/null
    sleep 0.3
    n="$(frames_in "$log")"
    click "$win" 300 "$editor_y"
    front "$log" "map editor" "$n" >/dev/null
    sleep 1
    read -ra c <<<"$(cpu_during "$game_pid" "$idle")"
    local editor_cpu
    editor_cpu=$(percent "${c[0]}" "${c[2]}")
    shot editor

    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    # The log is complete once the game has gone.
    local fps differed=""
    fps=$(awk -v n="$(frames_between "$log" "$p0" "$p1")" -v s="$secs" 'BEGIN { printf "%.1f", n / s }')
    if [ "$check" = 1 ]; then
        differed="$(grep -c '^frame check' "$dir/game.out" || true)/$(wc -l <"$log")"
    fi
    local line="seen=$seen ready=$ready music=$music_cpu music_audio=$music_audio device=$device"
    line+=" menu=$menu_cpu menu_audio=$menu_audio play=$play_cpu"
    line+=" play_audio=$play_audio fps=$fps editor=$editor_cpu hwm=$hwm rss=$rss threads=$threads"
    echo "$line" >>"$2"
    echo "$label: $line names=$names gl=${gl:-none}${differed:+ differed=$differed}"
    rm -rf "$dir"
}

median() {
    printf '%s\n' "$@" | sort -g | awk 'NF { v[++n] = $1 } END {
        if (n == 0) print "n/a"; else print (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }'
}
# The median of figure $1 over the result lines in $2.
median_of() { median $(tr ' ' '\n' <"$2" | awk -F= -v k="$1" '$1 == k && $2 != -1 { print $2 }'); }
report() {
    local f="$1" label="$2"
    echo "$label, median of $(wc -l <"$f") runs on $(nproc) cores:"
    echo "  menu seen         $(median_of seen "$f") s (frame log: ready $(median_of ready "$f") s)"
    echo "  menu, music on    $(median_of music "$f") % of a core (audio thread $(median_of music_audio "$f") %)"
    echo "  menu idle         $(median_of menu "$f") % of a core, once its music is over (audio thread $(median_of menu_audio "$f") %; sound device $(tr ' ' '\n' <"$f" | awk -F= '$1 == "device" { print $2 }' | sort | uniq -c | awk '{ printf "%s%s in %d", sep, $2, $1; sep = ", " }'))"
    echo "  playing           $(median_of play "$f") % of a core (audio thread $(median_of play_audio "$f") %), $(median_of fps "$f") frames per second"
    echo "  editor idle       $(median_of editor "$f") % of a core"
    echo "  peak RSS playing  $(mb "$(median_of hwm "$f")") MB (RSS after play $(mb "$(median_of rss "$f")") MB)"
    echo "  threads playing   $(median_of threads "$f")"
}

for i in "${!runtimes[@]}"; do echo "game $i: ${runtimes[i]}"; done
win_w=800
win_h=600
start_xvfb "$first_display" 1024x768x24 "$work/xvfb.log" || { echo "Xvfb did not start" >&2; exit 1; }
for run in $(seq "$runs"); do
    for i in "${!runtimes[@]}"; do
        label="run$run-$i"
        measure_run "${runtimes[i]}" "$work/results-$i"
    done
done
stop_xvfb

if [ "$large" != none ]; then
    win_w="${large%x*}"
    win_h="${large#*x}"
    start_xvfb "$first_display" "${large}x24" "$work/xvfb.log" || { echo "Xvfb did not start" >&2; exit 1; }
    for i in "${!runtimes[@]}"; do
        label="large-$i"
        measure_run "${runtimes[i]}" "$work/large-$i"
    done
    stop_xvfb
fi

for i in "${!runtimes[@]}"; do
    echo
    report "$work/results-$i" "game $i (${runtimes[i]})"
    if [ "$large" != none ]; then
        f="$work/large-$i"
        echo "  at $large sharp: playing $(median_of play "$f") % of a core (audio thread $(median_of play_audio "$f") %), $(median_of fps "$f") frames per second, peak RSS $(mb "$(median_of hwm "$f")") MB, menu seen $(median_of seen "$f") s"
    fi
done
