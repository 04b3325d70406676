#!/usr/bin/env bash
# The menus as a new player walks them: main screen, truck screen and an upgrade the gold allows, back,
# the locked weapon button; then, for a player who owns the pat, the weapon screen and an upgrade, the
# level select, a level played to its settlement and back on the main screen.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
returning_player "$DATA"
# The daily calendar stays shut for this walk (it has its own, check_in.sh): the player's last check-in
# lies on a date ahead of any day the test runs on.
expect_status 0 "$PELLORIN" --headless --test-config --frames 5 --assets "$ASSETS" --data-dir "$DATA" || finish
sqlite3 "$DATA/prefs.sqlite3" "UPDATE prefs SET value='32503680000' WHERE key='LastCheckIn_Test'" ||
  fail "cannot record a check-in"

cat >"$WORK/walk1.txt" <<'S'
until MainPanel 10
expect panel GoldPanel
expect text TxtCurLevel 1
expect text TxtTargetLevel 2
expect text TxtCarHp 30
expect text TxtWeaponLock 第3关解锁
expect pref CarId_Test 0
expect pref Gold_Test 1000
# the truck screen slides up; level 2 costs 15 of the 1000 gold
click BtnTruck
until TruckPanel 5
wait 0.5
expect text TxtLv 1
expect text TxtPrice 15
click BtnUpgradeTruck
wait 0.2
expect pref CarId_Test 1
expect pref Gold_Test 985
expect text TxtLv 2
expect text TxtPrice 30
expect text TxtCarHp 40
# back: the background slides the screen away
click BtnBG
wait 0.6
expect panel MainPanel
# no weapon yet: the button only shakes the picture
click BtnWeapon
wait 0.3
expect panel MainPanel
expect text TxtWeaponLock 第3关解锁
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" --script "$WORK/walk1.txt" ||
  finish

# The player now owns the pat (as after level 3) and has it equipped.
sqlite3 "$DATA/prefs.sqlite3" \
  "UPDATE prefs SET value='{\"0\":{\"sizeLv\":1,\"durationLv\":1},\"1\":{\"sizeLv\":1,\"durationLv\":1}}' WHERE key='SkillsLevel_Test';
   UPDATE prefs SET value=1 WHERE key='CurSkillId_Test';" || fail "cannot give the player the pat"

cat >"$WORK/walk2.txt" <<'S'
until MainPanel 10
expect text TxtCarHp 40
click BtnWeapon
until WeaponPanel 5
wait 0.5
expect text TxtSizeLv 1
expect text TxtDurationLv 1
click BtnUpgradeSize
wait 0.2
expect text TxtSizeLv 2
expect pref SkillsLevel_Test {"0":{"sizeLv":1,"durationLv":1},"1":{"sizeLv":2,"durationLv":1}}
click BtnBG
wait 0.6
# the level sign opens the level select; only level 1 is open
click BtnLevel
until LevelPanel 5
click BtnLevel2
wait 0.2
expect panel LevelPanel
click BtnLevel1
until GamePanel 5
autoplay on
until SettlementPanel 60
wait 1
click BtnPickGold
until MainPanel 10
wait 1.2
expect text TxtCurLevel 2
expect text TxtTargetLevel 3
expect pref UnlockedCityLevel_Test {"0":1}
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" --script "$WORK/walk2.txt"
finish
