#!/usr/bin/env bash
# A new player's whole first run against the real binary, through the lessons' own buttons: the story,
# the start lesson, the first level frozen at its first animal until the built-in player swipes it,
# the goal lesson, the truck lesson, the first farm lesson, a second level, the check-in lesson, the
# farm lesson that grows the first chickens; every lesson flag ends completed and the game is back on
# the main screen. Then a tutorial reset from the settings brings the lessons back on the next start,
# the reset asks first, and the lessons still lead into a level.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
# Where the first farm row's buy button is (the lesson's card lies over it), as fractions of the screen.
BUY="0.787 0.19"

cat >"$WORK/first.txt" <<S
until StoryPanel 10
expect panel MainPanel
wait 1.2
$(story_taps)
wait 2
expect pref PlayStory_Test 0
# the start lesson: its taps are answered at once
expect panel NewTutorialPanel
click BtnBG
wait 0.1
click StartGame
until GamePanel 10
autoplay on
# the first animal stops the level; the built-in player swipes what the lesson shows; its points
# bring the goal lesson, whose three pages the built-in player taps away as a player would
until SettlementPanel 150
autoplay off
expect pref TutorialMain_1_Test 0
expect pref TutorialGame_1_Test 0
expect pref TutorialGame_2_Test 0
expect pref PlayTimes_Test 1
click BtnPickGold
until MainPanel 10
wait 1
# the truck lesson
click BtnTruck
wait 1
click BtnUpgradeTruck
wait 1
expect pref TutorialMain_2_Test 0
expect pref CarId_Test 1
click BtnFarm
until FarmPanel 10
wait 1.5
# the first farm lesson: buy a chicken, then back to the main screen
tap $BUY
wait 1
# the first chicken is announced; a tap puts the announcement away
click RewardPanel
wait 0.5
click BtnMain
until MainPanel 10
wait 1
expect pref TutorialFarm_1_Test 0
# a second level: the check-in lesson waits for it
click BtnStart
until GamePanel 10
autoplay on
until SettlementPanel 150
autoplay off
click BtnPickGold
until MainPanel 10
wait 1
# the check-in lesson: collect today's prize, close the calendar
click CheckIn
until CheckInPanel 5
wait 0.5
click Day1
wait 0.5
expect pref TutorialMain_3_Test 0
expect pref ClickCheckIn_Test 1
expect pref CheckInTimes_Test 1
click RewardPanel
wait 0.5
tap 0.5 0.92
wait 1
# the farm lesson of the main screen, then the one that grows the chickens
click BtnFarm2
until FarmPanel 10
wait 1.5
expect pref TutorialMain_4_Test 0
tap $BUY
wait 0.3
tap $BUY
wait 0.3
tap $BUY
wait 0.3
tap $BUY
wait 0.3
expect pref TutorialFarm_2_Test 0
# the second stage is announced over the lesson
wait 1
click RewardPanel
wait 1
click BtnBG
wait 0.3
click BtnMain2
until MainPanel 10
wait 1
expect panel MainPanel
expect pref TutorialFarm_1_Test 0
expect pref TutorialFarm_2_Test 0
expect pref TutorialMain_1_Test 0
expect pref TutorialMain_2_Test 0
expect pref TutorialMain_3_Test 0
expect pref TutorialMain_4_Test 0
expect pref TutorialGame_1_Test 0
expect pref TutorialGame_2_Test 0
expect pref ClickCheckIn_Test 1
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --script "$WORK/first.txt" --data-dir "$DATA" || finish
# The farm's chickens reached their second stage through the lesson.
count="$(sqlite3 "$DATA/prefs.sqlite3" "select value from prefs where key='AnimalRecord_Test'")"
python3 - "$count" <<'PY' || fail "the farm lesson did not grow the chickens: $count"
import json, sys
record = json.loads(sys.argv[1])
assert int(record["0"]["count"]) >= 5, record
PY

# The settings' tutorial reset: on the next start the lessons are back, the profile is not touched,
# and the start lesson still leads into a level.
gold="$(sqlite3 "$DATA/prefs.sqlite3" "select value from prefs where key='Gold_Test'")"
cat >"$WORK/reset.txt" <<'S'
until MainPanel 10
wait 1
click BtnSetting
until SetUpPanel 3
click BtnTutorial
wait 0.3
# it asks first
expect panel ShowDialogPanel_2Btn
click BtnOK
wait 0.3
expect panel ShowDialogPanel_0Btn
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/reset.txt" --data-dir "$DATA" || finish
[[ -z "$(sqlite3 "$DATA/prefs.sqlite3" "select value from prefs where key='TutorialMain_1_Test'")" ]] ||
  fail "the reset left the lesson flags"
# The first farm lesson is pending again, so the game opens on the farm with it.
cat >"$WORK/again.txt" <<S
until FarmPanel 10
wait 1.5
expect pref TutorialMain_1_Test 1
expect pref Gold_Test $gold
# the chickens of the first run are still there: the "buy a chick" lesson passes by itself and the
# farm's own home button works
expect pref TutorialFarm_1_Test 0
click BtnMain
until MainPanel 10
wait 0.5
click BtnBG
wait 0.1
click StartGame
until GamePanel 10
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/again.txt" --data-dir "$DATA"
finish
