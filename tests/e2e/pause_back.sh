#!/usr/bin/env bash
# The pause menu and the back key: Escape pauses a level behind its menu and resumes it; playing again
# and going home both ask first and keep nothing of the level given up (no gold, no play counted, no
# settlement); Escape walks back from the truck, weapon and level screens and the settings to the main
# screen, where it asks whether to quit.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
returning_player "$DATA"
no_check_in_due "$DATA"
pref() { sqlite3 "$DATA/prefs.sqlite3" "SELECT value FROM prefs WHERE key='$1'"; }

cat >"$WORK/pause.txt" <<'S'
until MainPanel 10
expect pref Gold_Test 1000
click BtnStart
until GamePanel 10
autoplay on
wait 3
# Escape pauses behind the menu; the level stands still under it
key Escape
expect panel PausePanel
wait 1
expect panel PausePanel
# Escape again resumes: the pause button is free again (the menu would take the click)
key Escape
wait 0.5
click BtnPause
expect panel PausePanel
click BtnResume
wait 2
# playing again asks first, then starts the same level afresh
click BtnPause
click BtnRestart
expect panel ShowDialogPanel_2Btn
click BtnOK
wait 0.5
expect panel GamePanel
expect text TxtScore 0
expect text TxtCurLevel 1
expect pref Gold_Test 1000
expect pref PlayTimes_Test 0
# the new start plays to its own settlement
until SettlementPanel 90
wait 1
click BtnPickGold
until MainPanel 10
expect pref PlayTimes_Test 1
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" --script "$WORK/pause.txt" || finish
settled=$(grep -c "level 1 passed" "$WORK/out.txt")
[[ "$settled" == 1 ]] || fail "expected one settlement of level 1 after the restart, got $settled"
# The player now owns the pat and has it equipped, so that the weapon screen opens.
sqlite3 "$DATA/prefs.sqlite3" \
  "UPDATE prefs SET value='{\"0\":{\"sizeLv\":1,\"durationLv\":1},\"1\":{\"sizeLv\":1,\"durationLv\":1}}' WHERE key='SkillsLevel_Test';
   UPDATE prefs SET value=1 WHERE key='CurSkillId_Test';" || fail "cannot give the player the pat"
gold="$(pref Gold_Test)"
unlocked="$(pref UnlockedCityLevel_Test)"

cat >"$WORK/home.txt" <<S
until MainPanel 10
click BtnStart
until GamePanel 10
autoplay on
wait 3
# a window that loses its focus comes back to the menu, and the menu stays when the focus returns
focus lost
wait 0.2
expect panel PausePanel
focus gained
wait 0.5
expect panel PausePanel
click BtnHome
expect panel ShowDialogPanel_2Btn
# Escape is "no": the menu stays
key Escape
wait 0.2
expect panel PausePanel
click BtnHome
click BtnOK
until MainPanel 10
wait 1
expect pref Gold_Test $gold
expect pref PlayTimes_Test 1
expect pref UnlockedCityLevel_Test $unlocked
# back through the menus: each screen's cover would swallow the next click if it had stayed
click BtnTruck
until TruckPanel 5
wait 0.5
key Escape
wait 0.6
click BtnWeapon
until WeaponPanel 5
wait 0.5
key Escape
wait 0.6
click BtnLevel
until LevelPanel 5
key Escape
until MainPanel 5
click BtnSetting
until SetUpPanel 5
key Escape
wait 0.3
# on the main screen Escape asks whether to quit; Escape again is "no", yes quits
key Escape
expect panel ShowDialogPanel_2Btn
expect text TxtContent 要离开农场了吗？
key Escape
wait 0.2
expect panel MainPanel
key Escape
# "yes" quits the game: the script ends here, so the run has done all it was asked
click BtnOK
S
expect_status 0 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" --script "$WORK/home.txt" || finish
if grep -q "level 1 \(passed\|failed\)" "$WORK/out.txt"; then fail "the level given up was settled"; fi
finish
