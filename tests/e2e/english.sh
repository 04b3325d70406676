#!/usr/bin/env bash
# The game in English against the real binary: --lang en shows the English texts; without it the
# settings screen's stored choice, else the desktop locale decides (LC_ALL, LC_MESSAGES, LANG: an
# en_US.UTF-8 desktop gets English even where that locale is not generated, a C one the game's own
# Chinese); the language button stores the other language for the next start. A wrong --lang is a
# bad command line.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
returning_player "$DATA"
no_check_in_due "$DATA"

cat >"$WORK/english.txt" <<'S'
until MainPanel 10
expect text TxtStart Play
expect text TxtWeaponLock Unlocks at level 3
click BtnSetting
until SetUpPanel 2
expect text TxtTitle Settings
click BtnLanguage
wait 0.1
expect pref Language_Test zh
expect text TxtRestart Restart the game to switch the language
quit
S
expect_status 0 env LANG=C.UTF-8 "$PELLORIN" --headless --test-config --lang en --assets "$ASSETS" --data-dir "$DATA" \
  --script "$WORK/english.txt" || finish

cat >"$WORK/chinese.txt" <<'S'
until MainPanel 10
expect text TxtStart 开始游戏
quit
S
cat >"$WORK/plain-english.txt" <<'S'
until MainPanel 10
expect text TxtStart Play
quit
S
# The stored choice (Chinese) wins over an English desktop.
expect_status 0 env LANG=en_US.UTF-8 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" \
  --script "$WORK/chinese.txt"
# Without a stored choice the desktop decides.
sqlite3 "$DATA/prefs.sqlite3" "DELETE FROM prefs WHERE key='Language_Test'" || fail "cannot forget the choice"
expect_status 0 env LANG=en_US.UTF-8 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" \
  --script "$WORK/plain-english.txt"
expect_status 0 env LANG=de_DE.UTF-8 LC_MESSAGES=en_GB.UTF-8 "$PELLORIN" --headless --test-config --assets "$ASSETS" \
  --data-dir "$DATA" --script "$WORK/plain-english.txt"
expect_status 0 env LANG=en_US.UTF-8 LC_ALL=C "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" \
  --script "$WORK/chinese.txt"
expect_status 0 env LANG=zh_CN.UTF-8 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" \
  --script "$WORK/chinese.txt"
# --lang wins over everything.
expect_status 0 env LANG=en_US.UTF-8 "$PELLORIN" --headless --test-config --lang zh --assets "$ASSETS" \
  --data-dir "$DATA" --script "$WORK/chinese.txt"
# The English start says nothing on the console.
expect_status 0 env LANG=en_US.UTF-8 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" \
  --frames 30
[[ ! -s "$WORK/out.txt" ]] || fail "an English start printed: $(cat "$WORK/out.txt")"

expect_status 2 "$PELLORIN" --headless --lang fr --data-dir "$DATA" && expect_output "--lang"
expect_status 0 "$PELLORIN" --help && expect_output "--lang"
finish
