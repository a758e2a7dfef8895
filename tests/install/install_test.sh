#!/usr/bin/env bash
# The game as a player gets it from an install. `cmake --install` into a prefix of its own:
# the layout, the desktop entry, the metadata and the icons are checked. The prefix is made
# read-only and the installed game is played under a display of its own by a user who
# cannot write there (root runs it as nobody): the player's files must appear in the user's
# folder, copied from the shipped ones, and the settings and a map saved there; a second run
# finds them again and the window as it was left, and the install is byte for byte as it
# was. Then a copy of the build's runnable folder keeps the files beside the game, and the
# same copy made read-only sends them to the user's folder.
#
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is needed (scripts/install-deps.sh installs it)"
done

work="$(mktemp -d /tmp/bulwark-install.XXXXXX)"
chmod 755 "$work"
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    stop_xvfb
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "${BULWARK_KEEP_INSTALL_TEST:-}" ] && trap - EXIT

# ---- the install

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
share="$prefix/share/bulwark"
# One desktop entry, named for the game's reverse-DNS name as its metadata and icons are.
entries=("$prefix"/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || fail "not one desktop entry: ${entries[*]}"
app_id="$(basename "${entries[0]}" .desktop)"
for f in bin/bulwark share/bulwark/data/levels.dat share/bulwark/data/Settings.ini \
    share/bulwark/data/ShopKeys.ini share/bulwark/data/upgrades.dat share/bulwark/data/buttons.dat \
    share/bulwark/data/main.bmp share/bulwark/data/back1.jpg share/bulwark/data/icon.png \
    share/bulwark/sound/bomb.wav share/bulwark/skins/skin.ini share/bulwark/skins/desert.bmp \
    share/bulwark/maps/example.map "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" share/man/man6/bulwark.6.gz \
    share/doc/bulwark/copyright share/doc/bulwark/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "the install has no $f"
done
[ -x "$prefix/bin/bulwark" ] || fail "bin/bulwark is not executable"
[ ! -e "$prefix/bin/data" ] || fail "data beside the installed executable"
# The files the game writes go out as shipped, not as the build's own play left them.
for f in data/Settings.ini data/ShopKeys.ini skins/skin.ini maps/example.map; do
    cmp -s "$share/$f" "$build/shipped/$(basename "$f")" || fail "share/bulwark/$f is not as shipped"
done

# Icons: a PNG of each size, named for the desktop entry's Icon=.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
desktop="$prefix/share/applications/$app_id.desktop"
icon_name="$(sed -n 's/^Icon=//p' "$desktop")"
[ "$icon_name" = "$app_id" ] || fail "the desktop entry's icon is '$icon_name', not $app_id"
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
exec_name="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_name" = bulwark ] || fail "the desktop entry runs '$exec_name'"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
fi

chmod -R a-w "$prefix"
sums() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); }
sums "$prefix" >"$work/prefix.before"

# ---- the player

# Root writes anywhere: the game is played by a user who cannot write the install.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    player_owns() { chown -R 65534:65534 "$@"; }
else
    player_owns() { :; }
fi
home="$work/home"
mkdir -p "$home"
player_owns "$home"

start_xvfb 70 1280x1024x24 "$work/xvfb.log" || fail "Xvfb did not start"

frames="$work/frames.log"
# Starts the game in the background: start EXECUTABLE VAR=VALUE...
start() {
    local exe="$1"
    shift
    : >"$frames"
    chmod 666 "$frames"
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy HOME="$home" \
        XDG_CACHE_HOME="$home/.cache" BULWARK_FRAME_LOG="$frames" "$@" \
        "${as_player[@]}" "$exe" >"$work/game.out" 2>&1 &
    game_pid=$!
    window=""
    for _ in $(seq 300); do
        window="$(xdotool search --pid "$game_pid" --name '^Bulwark' 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.out" >&2; fail "the game ended at start"; }
        sleep 0.05
    done
    [ -n "$window" ] || fail "the game opened no window"
    wait_for "main menu"
}
# Waits until the frame log shows screen "$1" in front since the log's line "$2" (0: any).
wait_for() {
    wait_front "$frames" "$1" "${2:-0}" >/dev/null || { cat "$work/game.out" >&2; fail "the game never showed the $1"; }
}
lines() { frames_in "$frames"; }
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.2
}
# Waits for the game to end by itself.
ended() {
    for _ in $(seq 200); do
        kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid" || true; game_pid=""; return 0; }
        sleep 0.05
    done
    fail "the game did not end"
}
same() { cmp -s "$1" "$2"; }

# Menu items and editor buttons, in the frame's pixels; the window opens at 800 x 600, one
# window pixel a pixel. At 1000 x 700 it shows the frame once with bars of 100 and 50.
players=(280 400)
quit_game=(300 496)
map_editor=(300 266)
editor_save=(744 532)
editor_exit=(736 580)

# Run 1: the first run. Two players, a map saved, the window made larger, Quit Game.
data="$home/.local/share/bulwark"
config="$home/.config/bulwark"
start "$prefix/bin/bulwark" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
grep -qF "Your settings and maps are kept in $data/" "$work/game.out" ||
    fail "the first run did not say where the player's files are: $(cat "$work/game.out")"
for f in Settings.ini ShopKeys.ini skin.ini maps/example.map; do
    [ -f "$data/$f" ] || fail "the first run did not copy $f into $data"
done
same "$data/ShopKeys.ini" "$share/data/ShopKeys.ini" || fail "ShopKeys.ini is not the shipped one"
same "$data/skin.ini" "$share/skins/skin.ini" || fail "skin.ini is not the shipped one"
same "$data/maps/example.map" "$share/maps/example.map" || fail "example.map is not the shipped one"
click "${players[@]}"
n="$(lines)"
click "${map_editor[@]}"
wait_for "map editor" "$n"
click "${editor_save[@]}"
xdotool windowfocus "$window" 2>/dev/null || true
xdotool type --delay 30 mine
xdotool key Return
for _ in $(seq 100); do [ -f "$data/maps/mine.map" ] && break; sleep 0.05; done
[ -f "$data/maps/mine.map" ] || fail "the map was not saved in $data/maps: $(cat "$work/game.out")"
[ "$(stat -c %s "$data/maps/mine.map")" = "$(stat -c %s "$share/maps/example.map")" ] ||
    fail "the saved map is not a whole map"
n="$(lines)"
click "${editor_exit[@]}"
wait_for "main menu" "$n"
xdotool windowsize "$window" 1000 700
sleep 0.5
click $((quit_game[0] + 100)) $((quit_game[1] + 50))
ended
! same "$data/Settings.ini" "$share/data/Settings.ini" || fail "the choice of two players was not saved"
[ -f "$config/display.ini" ] || fail "no display settings in $config"
grep -q '^width = 1000$' "$config/display.ini" && grep -q '^height = 700$' "$config/display.ini" ||
    fail "the display settings do not hold the window's size: $(cat "$config/display.ini")"
cp "$data/Settings.ini" "$work/settings.after-run-1"

# Run 2: XDG_DATA_HOME empty and XDG_CONFIG_HOME unset mean the same folders under HOME.
start "$prefix/bin/bulwark" XDG_DATA_HOME=
grep -q "kept in" "$work/game.out" && fail "the second run took itself for the first"
geometry="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')"
[ "$geometry" = 1000x700 ] || fail "the window opened at $geometry, not as it was left"
click $((quit_game[0] + 100)) $((quit_game[1] + 50))
ended
same "$data/Settings.ini" "$work/settings.after-run-1" ||
    fail "the second run did not keep the player's settings"
[ -f "$data/maps/mine.map" ] || fail "the player's map went"
sums "$prefix" >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" >&2 || fail "the install changed"
[ -z "$(find "$home" -newer "$work/prefix.before" -path "$home/.local/share/bulwark" -prune -o \
    -path "$home/.config/bulwark" -prune -o -path "$home/.cache" -prune -o -type f -print)" ] ||
    fail "files outside the player's folders"

# Run 3: a copy of the runnable folder that the player can write keeps the files beside it.
portable="$work/portable"
cp -r "$build/bulwark" "$portable"
cp "$build/shipped/Settings.ini" "$portable/data/Settings.ini"
player_owns "$portable"
rm -rf "$home/.local/share/bulwark" "$home/.config/bulwark"
start "$portable/bulwark"
click "${players[@]}"
click "${quit_game[@]}"
ended
! same "$portable/data/Settings.ini" "$build/shipped/Settings.ini" ||
    fail "the runnable folder's settings were not saved beside the game"
[ ! -e "$data" ] || fail "a writable runnable folder used the user's folder"

# Run 4: the same copy made read-only sends them to the user's folder.
cp "$build/shipped/Settings.ini" "$work/shipped-settings"
chmod -R u+w "$portable" && cp "$work/shipped-settings" "$portable/data/Settings.ini"
chmod -R a-w "$portable"
start "$portable/bulwark"
click "${players[@]}"
click "${quit_game[@]}"
ended
same "$portable/data/Settings.ini" "$work/shipped-settings" || fail "a read-only folder was written"
[ -f "$data/Settings.ini" ] && ! same "$data/Settings.ini" "$work/shipped-settings" ||
    fail "a read-only runnable folder did not save the settings in $data"
echo "install test: the layout, the read-only install and the player's folders are as they should be"
