#!/usr/bin/env bash
# Input scripts: commands run in order, expectations pass or stop the run with status 1 naming the line,
# and a malformed script is refused with status 2.
source "$(dirname "$0")/common.bash"

cat >"$WORK/ok.txt" <<'S'
# a new player's store after start-up
wait 0.5
expect pref isNewUser_Test 0
expect pref CurCityId_Test 0
expect pref UnlockedCityLevel_Test {"0":0}
tap 0.5 0.5
drag 0.8 0.7 0.2 0.6 0.3
clock +3600
screenshot SHOT
quit
S
sed -i "s#SHOT#$WORK/shot.png#" "$WORK/ok.txt"
expect_status 0 "$PELLORIN" --headless --test-config --data-dir "$WORK/data" --script "$WORK/ok.txt"
[[ -s "$WORK/shot.png" ]] || fail "the script's screenshot is missing"

printf 'wait 0.1\nexpect pref isNewUser_Test 1\nquit\n' >"$WORK/fail.txt"
expect_status 1 "$PELLORIN" --headless --test-config --data-dir "$WORK/data" --script "$WORK/fail.txt" &&
  expect_output "fail.txt:2"

# open shows a screen by its name; a name the UI settings do not list stops the run at its line
printf 'wait 0.1\nopen ShopPanel\nexpect panel ShopPanel\nopen NoSuchPanel\nquit\n' >"$WORK/open.txt"
expect_status 1 "$PELLORIN" --headless --test-config --data-dir "$WORK/data" --script "$WORK/open.txt" &&
  expect_output "open.txt:4: there is no panel named NoSuchPanel"

printf 'wait 0.1\nfly away\n' >"$WORK/bad.txt"
expect_status 2 "$PELLORIN" --headless --data-dir "$WORK/data" --script "$WORK/bad.txt" &&
  expect_output "bad.txt:2"
printf 'wait soon\n' >"$WORK/bad2.txt"
expect_status 2 "$PELLORIN" --headless --data-dir "$WORK/data" --script "$WORK/bad2.txt" && expect_output "not a number"

# until and expect shown wait for or look for any shown object by name, not only a panel
printf 'until MainPanel 10\nuntil BtnStart 1\nexpect shown BtnStart\nexpect shown NoSuchThing\nquit\n' >"$WORK/shown.txt"
expect_status 1 "$PELLORIN" --headless --test-config --data-dir "$WORK/data" --script "$WORK/shown.txt" &&
  expect_output "shown.txt:4: no shown object named NoSuchThing"
printf 'wait 0.1\nexpect shape BtnStart\n' >"$WORK/bad3.txt"
expect_status 2 "$PELLORIN" --headless --data-dir "$WORK/data" --script "$WORK/bad3.txt" &&
  expect_output "expect takes panel, shown, text or pref"
finish
