#!/usr/bin/env bash
# Checks the game as a player gets it, from a clean clone of this checkout's current commit: a
# release build without tests or benchmarks, and a second one of the same commit in other folders
# that must give the same binary; cmake --install into a temporary prefix and a headless run of the
# installed game from another folder; the menu entry and the AppStream description through their
# validators; the Debian package from cpack: its dependencies and files, lintian without an error or
# a warning, and its game run from the unpacked package.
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

# The package's build: neither tests nor benchmarks, and no path of this machine in the binary.
package_build() {  # SOURCE BUILD LOG
  { cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
      -DPELLORIN_TESTS=OFF -DPELLORIN_BENCH=OFF -DPELLORIN_CHECKOUT_PATHS=OFF &&
    cmake --build "$2" -j"$jobs" --target pellorin pellorin_icon pellorin_catalogues pellorin_desktop_files; } \
    >"$3" 2>&1 || { cat "$3"; fail "the release build in $2 (log: $3)"; }
}
step "release build of the game"
build="$work/clone/build"
# The compiler's output goes to build.log; it is shown when the build fails.
package_build "$work/clone" "$build" "$work/build.log"

step "the same commit built in another folder gives the same binary"
rm -rf "$work/clone-again"
git clone -q --no-hardlinks "$root" "$work/clone-again/elsewhere/deeper"
git -C "$work/clone-again/elsewhere/deeper" checkout -q "$(git -C "$root" rev-parse HEAD)"
package_build "$work/clone-again/elsewhere/deeper" "$work/clone-again/out-of-tree" "$work/build-again.log"
cmp "$build/app/pellorin" "$work/clone-again/out-of-tree/app/pellorin" ||
  fail "two builds of one commit differ: $build/app/pellorin and $work/clone-again/out-of-tree/app/pellorin"
for folder in "$work/clone" "$build" "$work/clone-again"; do
  ! grep -qaF "$folder" "$build/app/pellorin" "$work/clone-again/out-of-tree/app/pellorin" ||
    fail "the binary names the build machine's folder $folder"
done
echo "both builds give $(sha256sum <"$build/app/pellorin" | cut -c1-16)…, naming neither folder"
rm -rf "$work/clone-again"

run_headless() {  # PREFIX NAME: the game at PREFIX/bin runs from another folder on its own assets
  local prefix="$1" data="$work/data-$2"
  (cd "$work/elsewhere" && "$prefix/games/pellorin" --headless --frames 60 --data-dir "$data") ||
    fail "the game in $prefix exited with status $?"
  grep -q "assets folder: $prefix/share/pellorin/assets" "$data/pellorin.log" ||
    fail "the game in $prefix read other assets: $(grep 'assets folder' "$data/pellorin.log")"
  echo "the game in $prefix ran 60 frames headless from $work/elsewhere on $prefix/share/pellorin/assets"
}

step "cmake --install into $work/prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
run_headless "$work/prefix" prefix

step "desktop-file-validate and appstreamcli validate --pedantic"
desktop="$work/prefix/share/applications/org.pellorin.pellorin.desktop"
metainfo="$work/prefix/share/metainfo/org.pellorin.pellorin.metainfo.xml"
# Both print their warnings and hints without failing on them: any line they print fails the check.
report="$(desktop-file-validate "$desktop" 2>&1)" && [[ -z "$report" ]] ||
  fail "desktop-file-validate on $desktop: $report"
echo "desktop-file-validate: $desktop is clean"
grep -qx 'Name\[zh_CN\]=Pellorin' "$desktop" || fail "the menu entry has no Name[zh_CN]"
report="$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1)" ||
  fail "appstreamcli rejects $metainfo: $report"
grep -qE '^[EWIP]: ' <<<"$report" && fail "appstreamcli has remarks on $metainfo: $report"
echo "appstreamcli validate --pedantic: $report"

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
for f in ./usr/games/pellorin ./usr/share/applications/org.pellorin.pellorin.desktop \
         ./usr/share/metainfo/org.pellorin.pellorin.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.pellorin.pellorin.svg \
         ./usr/share/icons/hicolor/256x256/apps/org.pellorin.pellorin.png \
         ./usr/share/doc/pellorin/copyright ./usr/share/doc/pellorin/changelog.Debian.gz \
         ./usr/share/man/man6/pellorin.6.gz ./usr/share/locale/en/LC_MESSAGES/pellorin.mo \
         ./usr/share/pellorin/assets/templates/scene/GameScene.json; do
  grep -q " $f$" <<<"$contents" || fail "the package lacks $f"
done

step "lintian"
# Every tag is shown; an error or a warning fails the check.
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" || fail "lintian finds errors or warnings in $deb"
echo "lintian: no errors and no warnings"

dpkg-deb -x "$deb" "$work/deb-root"
run_headless "$work/deb-root/usr" deb
echo "package check passed: $deb"
