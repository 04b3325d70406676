#!/usr/bin/env bash
# Refused taps say why: the weapon button without a weapon, a locked level on the level select and a
# truck upgrade the gold does not reach each show a bubble with the reason and change nothing; the gold
# plate opens the shop and the truck card the garage.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
returning_player "$DATA"
no_check_in_due "$DATA"
expect_status 0 "$PELLORIN" --headless --test-config --frames 5 --assets "$ASSETS" --data-dir "$DATA" || finish
# Ten gold: the second truck level costs 15.
sqlite3 "$DATA/prefs.sqlite3" "UPDATE prefs SET value=10 WHERE key='Gold_Test'" || fail "cannot set the gold"

cat >"$WORK/taps.txt" <<'S'
until MainPanel 10
expect text TxtGold 10
click BtnWeapon
wait 0.3
expect text TxtFeedback 第3关解锁
expect panel MainPanel
# the level select: level 3 is locked until level 2 is passed; the tap starts nothing
click BtnLevel
until LevelPanel 5
click BtnLevel3
wait 0.3
expect text TxtFeedback 通过第2关解锁
expect panel LevelPanel
key Escape
until MainPanel 5
# the upgrade button is off with 10 gold, and says what is missing
click BtnTruck
until TruckPanel 5
wait 0.5
click BtnUpgradeTruck
wait 0.3
expect text TxtFeedback 还差 5 金币
expect pref CarId_Test 0
expect pref Gold_Test 10
# a skin tile not owned yet says how it is won
click TruckItem
wait 0.3
expect text TxtFeedback 农场广播活动中获得
key Escape
wait 0.6
# the gold plate is the shop's door, the truck card the garage's
click GoldRoot
until ShopPanel 5
key Escape
wait 0.3
expect panel MainPanel
click TruckCard
until CarSkinPanel 5
key Escape
wait 0.3
expect panel MainPanel
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --assets "$ASSETS" --data-dir "$DATA" --script "$WORK/taps.txt" || finish
finish
