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
for f in bin/pellorin \
         share/pellorin/assets/settings \
         share/pellorin/assets/templates/scene/GameScene.json \
         share/applications/org.pellorin.Pellorin.desktop \
         share/metainfo/org.pellorin.Pellorin.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.pellorin.Pellorin.svg \
         share/icons/hicolor/256x256/apps/org.pellorin.Pellorin.png \
         share/locale/en/LC_MESSAGES/pellorin.mo; do
  [[ -e "$p/$f" ]] || fail "$f is not installed"
done
[[ -x "$p/bin/pellorin" ]] || fail "bin/pellorin is not executable"
leftovers="$(find "$p/share/pellorin" -name '*.py' -o -name '*.md' -o -name icons)"
[[ -z "$leftovers" ]] || fail "authoring files installed with the assets: $leftovers"
python3 - "$p/share/icons/hicolor/256x256/apps/org.pellorin.Pellorin.png" <<'PY' || fail "the PNG icon is not 256 x 256"
import struct, sys
head = open(sys.argv[1], 'rb').read(24)
assert head[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
assert struct.unpack('>II', head[16:24]) == (256, 256), struct.unpack('>II', head[16:24])
PY

run_installed() {  # PREFIX NAME: a headless run from another folder; its log names the assets it read
  local prefix="$1" data="$work/data-$2"
  (cd "$work/elsewhere" && "$prefix/bin/pellorin" --headless --frames 60 --data-dir "$data") ||
    fail "the installed game ($prefix) exited with $?"
  grep -q "assets folder: $prefix/share/pellorin/assets" "$data/pellorin.log" ||
    fail "the game in $prefix did not read its installed assets: $(grep 'assets folder' "$data/pellorin.log")"
}
run_installed "$p" first
mv "$p" "$work/moved"
run_installed "$work/moved" moved
# English from the catalogue installed beside the moved binary.
(cd "$work/elsewhere" && "$work/moved/bin/pellorin" --headless --frames 10 --lang en --data-dir "$work/data-en") ||
  fail "the installed game in English exited with $?"
grep -q "language: en from $work/moved/share/locale" "$work/data-en/pellorin.log" ||
  fail "the installed game did not read its installed English texts: $(grep 'language' "$work/data-en/pellorin.log")"
echo "installed game runs from $work/moved"
rm -rf "$work"  # a passing run leaves nothing behind
