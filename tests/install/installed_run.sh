#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed game headless from another folder:
# it must find the assets and the translated texts installed beside it, also after the prefix is moved
# elsewhere.
#   installed_run.sh BUILD_DIR WORKDIR
set -euo pipefail
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/elsewhere"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" --strip >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
p="$work/prefix"
for f in games/pellorin \
         share/pellorin/assets/settings \
         share/pellorin/assets/templates/scene/GameScene.json \
         share/applications/org.pellorin.pellorin.desktop \
         share/metainfo/org.pellorin.pellorin.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.pellorin.pellorin.svg \
         share/icons/hicolor/256x256/apps/org.pellorin.pellorin.png \
         share/locale/en/LC_MESSAGES/pellorin.mo \
         share/doc/pellorin/copyright \
         share/doc/pellorin/changelog.Debian.gz \
         share/man/man6/pellorin.6.gz; do
  [[ -e "$p/$f" ]] || fail "$f is not installed"
done
[[ -x "$p/games/pellorin" ]] || fail "games/pellorin is not executable"
# The menu entry and the AppStream description speak English by default and Chinese to zh_CN.
desktop="$p/share/applications/org.pellorin.pellorin.desktop"
grep -qx 'GenericName=Arcade game' "$desktop" || fail "the menu entry's default is not English: $(cat "$desktop")"
grep -qx 'GenericName\[zh_CN\]=街机游戏' "$desktop" || fail "the menu entry has no Chinese: $(cat "$desktop")"
grep -qx 'Name\[zh_CN\]=Pellorin' "$desktop" || fail "the menu entry has no Name[zh_CN]: $(cat "$desktop")"
metainfo="$p/share/metainfo/org.pellorin.pellorin.metainfo.xml"
grep -q '<summary>Push the farm animals into the truck</summary>' "$metainfo" || fail "the AppStream summary is not English"
grep -q '<summary xml:lang="zh_CN">把农场的动物推进卡车</summary>' "$metainfo" || fail "the AppStream summary has no Chinese"
leftovers="$(find "$p/share/pellorin" -name '*.py' -o -name '*.md' -o -name icons)"
[[ -z "$leftovers" ]] || fail "authoring files installed with the assets: $leftovers"
python3 - "$p/share/icons/hicolor/256x256/apps/org.pellorin.pellorin.png" <<'PY' || fail "the PNG icon is not 256 x 256"
import struct, sys
head = open(sys.argv[1], 'rb').read(24)
assert head[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
assert struct.unpack('>II', head[16:24]) == (256, 256), struct.unpack('>II', head[16:24])
PY

run_installed() {  # PREFIX NAME: a headless run from another folder; its log names the assets it read
  local prefix="$1" data="$work/data-$2"
  (cd "$work/elsewhere" && "$prefix/games/pellorin" --headless --frames 60 --data-dir "$data") ||
    fail "the installed game ($prefix) exited with $?"
  grep -q "assets folder: $prefix/share/pellorin/assets" "$data/pellorin.log" ||
    fail "the game in $prefix did not read its installed assets: $(grep 'assets folder' "$data/pellorin.log")"
}
run_installed "$p" first
mv "$p" "$work/moved"
run_installed "$work/moved" moved
# English from the catalogue installed beside the moved binary.
(cd "$work/elsewhere" && "$work/moved/games/pellorin" --headless --frames 10 --lang en --data-dir "$work/data-en") ||
  fail "the installed game in English exited with $?"
grep -q "language: en from $work/moved/share/locale" "$work/data-en/pellorin.log" ||
  fail "the installed game did not read its installed English texts: $(grep 'language' "$work/data-en/pellorin.log")"
echo "installed game runs from $work/moved"
rm -rf "$work"  # a passing run leaves nothing behind
