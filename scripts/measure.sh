#!/usr/bin/env bash
# Measures the real game under Xvfb: start-up until the menu's first frame, the menu idle,
# level 1 played for a while with scripted keys, and the map editor idle. Prints CPU of all
# threads (percent of one core), peak and current RSS, threads and frames per second, each
# the median of several runs. Not run by the tests: it takes about a minute a run.
#
#   scripts/measure.sh [-n RUNS] [-p PLAY_SECONDS] [-i IDLE_SECONDS] [-s SHOT_DIR] [-c] [RUNTIME_DIR]
#
# With -s, a screenshot of each stage of each run goes to SHOT_DIR (needs ImageMagick's import).
# With -c, the game checks every partial frame against a whole one (BULWARK_CHECK_FRAMES=1)
# and the frames that differed are counted; the figures of such a run are not the game's own.
# RUNTIME_DIR is the runnable folder (build/bulwark by default); each run plays a fresh copy
# of it, so the settings it writes never touch the build. Needs Xvfb and xdotool.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/xvfb.sh"
runs=3
play=10
idle=10
shots=""
check=0
while getopts "n:p:i:s:c" opt; do
    case "$opt" in
        n) runs="$OPTARG" ;;
        p) play="$OPTARG" ;;
        i) idle="$OPTARG" ;;
        s) shots="$OPTARG"; mkdir -p "$shots" ;;
        c) check=1 ;;
        *) echo "usage: $0 [-n RUNS] [-p PLAY_SECONDS] [-i IDLE_SECONDS] [-s SHOT_DIR] [-c] [RUNTIME_DIR]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
runtime="${1:-$root/build/bulwark}"
[ -x "$runtime/bulwark" ] || { echo "no game at $runtime/bulwark: build first" >&2; exit 2; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install xvfb xdotool)" >&2; exit 2; }
done

work="$(mktemp -d)"
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 90 1024x768x24 "$work/xvfb.log" || { echo "Xvfb did not start" >&2; exit 1; }

now() { date +%s.%N; }
# CPU time of every live thread of a process, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' /proc/"$1"/status; }
# Waits until the frame log shows screen "$2" at the front after its first "$3" frames;
# prints the time of that frame.
front() { wait_front "$@" || { echo "the game never showed the $2" >&2; return 1; }; }
frames_between() { awk -v a="$2" -v b="$3" '$1 >= a && $1 <= b { n++ } END { print n + 0 }' "$1"; }
percent() { awk -v ns="$1" -v s="$2" 'BEGIN { printf "%.2f", ns / (s * 1e9) * 100 }'; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
shot() { [ -z "$shots" ] || import -window root "$shots/run$run-$1.png"; }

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

declare -a r_ready r_menu r_play r_editor r_fps r_hwm r_rss r_threads
for run in $(seq "$runs"); do
    dir="$work/run$run"
    cp -r "$runtime" "$dir"
    [ -f "$runtime/../shipped/Settings.ini" ] && cp "$runtime/../shipped/Settings.ini" "$dir/data/"
    log="$dir/frames.log"
    : >"$log"
    t0="$(now)"
    # The window's settings of a run of its own, not the player's.
    XDG_CONFIG_HOME="$dir/config" BULWARK_FRAME_LOG="$log" BULWARK_CHECK_FRAMES="$check" \
        "$dir/bulwark" >"$dir/game.out" 2>&1 &
    game_pid=$!
    t_menu="$(front "$log" "main menu" 0)"
    ready=$(awk -v a="$t0" -v b="$t_menu" 'BEGIN { printf "%.3f", b - a }')
    win="$(xdotool search --sync --pid "$game_pid" --name '^Bulwark' | head -1)"

    # The menu, left alone.
    sleep 1
    c0=$(cpu_ns "$game_pid"); sleep "$idle"; c1=$(cpu_ns "$game_pid")
    menu_cpu=$(percent $((c1 - c0)) "$idle")
    shot menu

    # Start Game, the level intro, then level 1 with the keys.
    n="$(frames_in "$log")"
    click "$win" 300 220
    # A fresh copy is a newcomer's, asked whether to play on Easy: "Keep Medium". Without the
    # question the click falls beside the menu's arrows, or on the intro, and does nothing.
    sleep 0.3
    click "$win" 508 358
    front "$log" "game screen" "$n" >/dev/null
    xdotool windowfocus "$win" 2>/dev/null || true
    sleep 0.3
    c0=$(cpu_ns "$game_pid"); p0="$(now)"
    play_keys
    c1=$(cpu_ns "$game_pid"); p1="$(now)"
    secs=$(awk -v a="$p0" -v b="$p1" 'BEGIN { printf "%.3f", b - a }')
    play_cpu=$(percent $((c1 - c0)) "$secs")
    shot game
    fps=$(awk -v n="$(frames_between "$log" "$p0" "$p1")" -v s="$secs" 'BEGIN { printf "%.1f", n / s }')
    hwm=$(status_kb "$game_pid" VmHWM)
    rss=$(status_kb "$game_pid" VmRSS)
    threads=$(status_kb "$game_pid" Threads)
    names=$(cat /proc/"$game_pid"/task/*/comm | sort | uniq -c | awk '{ printf "%s%s x%d", sep, $2, $1; sep = ", " }')
    gl=$(awk '$6 ~ /libGL|libEGL|libLLVM|_dri\.so|libvulkan/ { print $6 }' /proc/"$game_pid"/maps | sort -u | xargs -r -n1 basename | tr '\n' ' ')

    # Exit, "Yes", and from the menu into the map editor, left alone.
    n="$(frames_in "$log")"
    click "$win" 735 578
    sleep 0.3
    click "$win" 331 321
    front "$log" "main menu" "$n" >/dev/null
    sleep 0.3
    n="$(frames_in "$log")"
    click "$win" 300 266
    front "$log" "map editor" "$n" >/dev/null
    sleep 1
    c0=$(cpu_ns "$game_pid"); sleep "$idle"; c1=$(cpu_ns "$game_pid")
    editor_cpu=$(percent $((c1 - c0)) "$idle")
    shot editor

    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    if [ "$check" = 1 ]; then
        echo "run $run: $(grep -c '^frame check' "$dir/game.out" || true) of $(wc -l <"$log") frames differed from a whole redraw"
    fi

    printf 'run %d: menu ready %ss, menu idle %s%%, playing %s%% at %s fps, editor idle %s%%, peak RSS %s MB, RSS %s MB, %s threads (%s), GL libraries: %s\n' \
        "$run" "$ready" "$menu_cpu" "$play_cpu" "$fps" "$editor_cpu" \
        "$(awk -v k="$hwm" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "$threads" "$names" "${gl:-none}"
    r_ready+=("$ready"); r_menu+=("$menu_cpu"); r_play+=("$play_cpu"); r_editor+=("$editor_cpu")
    r_fps+=("$fps"); r_hwm+=("$hwm"); r_rss+=("$rss"); r_threads+=("$threads")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "median of $runs runs on $(nproc) cores:"
echo "  menu ready        $(median "${r_ready[@]}") s"
echo "  menu idle         $(median "${r_menu[@]}") % of a core"
echo "  playing           $(median "${r_play[@]}") % of a core, $(median "${r_fps[@]}") frames per second"
echo "  editor idle       $(median "${r_editor[@]}") % of a core"
echo "  peak RSS playing  $(awk -v k="$(median "${r_hwm[@]}")" 'BEGIN { printf "%.1f", k / 1024 }') MB (RSS after play $(awk -v k="$(median "${r_rss[@]}")" 'BEGIN { printf "%.1f", k / 1024 }') MB)"
echo "  threads playing   $(median "${r_threads[@]}")"
