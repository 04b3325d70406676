#!/usr/bin/env bash
# Checks the game as a player gets it, from a clean clone of this checkout's current commit:
# cmake --install into a temporary prefix and a headless run of the installed game from another
# folder, the menu entry and the AppStream description through their validators, and the Debian
# package from cpack: its description and dependencies, and its game run from the unpacked package.
#   scripts/package-check.sh [WORKDIR]     (default: a new temporary folder; kept for a look)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-deps.sh" "$root/scripts/debian-packages.txt" "$root/scripts/debian-packages-package.txt"
work="${1:-$(mktemp -d /tmp/pellorin-package-XXXXXX)}"
work="$(mkdir -p "$work" && cd "$work" && pwd)"
jobs="${PELLORIN_JOBS:-$(nproc)}"
fail() { echo "package check FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

rm -rf "$work/clone" "$work/prefix" "$work/elsewhere" "$work/deb-root" "$work"/data-*
mkdir -p "$work/elsewhere"
step "clean clone of $(git -C "$root" rev-parse --short HEAD) into $work/clone"
git clone -q --no-hardlinks "$root" "$work/clone"
git -C "$work/clone" checkout -q "$(git -C "$root" rev-parse HEAD)"

step "release build of the game"
build="$work/clone/build"
# cpack installs what is built; the tests and benchmarks are not part of the package.
# The compiler's output goes to build.log; it is shown when the build fails.
{ cmake -S "$work/clone" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON &&
  cmake --build "$build" -j"$jobs" --target pellorin pellorin_icon; } >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "the release build (log: $work/build.log)"; }

run_headless() {  # PREFIX NAME: the game at PREFIX/bin runs from another folder on its own assets
  local prefix="$1" data="$work/data-$2"
  (cd "$work/elsewhere" && "$prefix/bin/pellorin" --headless --frames 60 --data-dir "$data") ||
    fail "the game in $prefix exited with status $?"
  grep -q "assets folder: $prefix/share/pellorin/assets" "$data/pellorin.log" ||
    fail "the game in $prefix read other assets: $(grep 'assets folder' "$data/pellorin.log")"
  echo "the game in $prefix ran 60 frames headless from $work/elsewhere on $prefix/share/pellorin/assets"
}

step "cmake --install into $work/prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
run_headless "$work/prefix" prefix

step "desktop-file-validate and appstreamcli validate"
desktop="$work/prefix/share/applications/org.pellorin.Pellorin.desktop"
metainfo="$work/prefix/share/metainfo/org.pellorin.Pellorin.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
echo "desktop-file-validate: $desktop is valid"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

step "cpack -G DEB"
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/pellorin_*.deb)"
dpkg-deb --info "$deb"
depends="$(dpkg-deb --field "$deb" Depends)"
for pkg in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libsqlite3-0 \
           libfontconfig1 fonts-wqy-microhei; do
  grep -qE "(^|, )$pkg( |,|$)" <<<"$depends" || fail "the package does not depend on $pkg: $depends"
done
contents="$(dpkg-deb --contents "$deb")"
for f in ./usr/bin/pellorin ./usr/share/applications/org.pellorin.Pellorin.desktop \
         ./usr/share/metainfo/org.pellorin.Pellorin.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.pellorin.Pellorin.svg \
         ./usr/share/icons/hicolor/256x256/apps/org.pellorin.Pellorin.png \
         ./usr/share/pellorin/assets/templates/scene/GameScene.json; do
  grep -q " $f$" <<<"$contents" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$work/deb-root"
run_headless "$work/deb-root/usr" deb
echo "package check passed: $deb"
