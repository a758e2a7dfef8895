#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it from the build: its name, section and the
# libraries and faces it depends on, the game laid out under /usr with the executable in
# /usr/games, and no lintian error when lintian is installed.
#
#   tests/install/package_test.sh BUILD_DIR CPACK
set -euo pipefail
build="$1"
cpack="$2"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work="$(mktemp -d /tmp/bulwark-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$work") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$work"/bulwark_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no bulwark_*.deb: $(ls "$work")"
deb="${debs[0]}"

[ "$(dpkg-deb -f "$deb" Package)" = bulwark ] || fail "the package is not named bulwark"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in games"
depends="$(dpkg-deb -f "$deb" Depends)"
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libstdc++6 \
    fonts-liberation2 fonts-comic-neue fonts-dejavu-core; do
    [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "it does not depend on $p: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
for f in ./usr/games/bulwark ./usr/share/bulwark/data/levels.dat ./usr/share/bulwark/data/Settings.ini \
    ./usr/share/bulwark/sound/bomb.wav ./usr/share/bulwark/skins/skin.ini \
    ./usr/share/bulwark/maps/example.map ./usr/share/doc/bulwark/copyright \
    ./usr/share/doc/bulwark/changelog.gz ./usr/share/man/man6/bulwark.6.gz; do
    grep -qxF "$f" "$work/contents" || fail "the package has no $f"
done
grep -qE '^\./usr/share/applications/[^/]+\.desktop$' "$work/contents" || fail "no desktop entry"
grep -qE '^\./usr/share/metainfo/[^/]+\.metainfo\.xml$' "$work/contents" || fail "no metadata"
[ "$(grep -cE '^\./usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/[^/]+\.png$' "$work/contents")" -eq 7 ] ||
    fail "not an icon of each size"
! grep -qE '^\./usr/bin/' "$work/contents" || fail "the executable is in /usr/bin as well"
! grep -vqE '^\./(usr/.*)?$' "$work/contents" || fail "files outside /usr: $(grep -vE '^\./(usr/.*)?$' "$work/contents")"

if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }
fi
echo "package test: $(basename "$deb") is as it should be"
