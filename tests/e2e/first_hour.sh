#!/usr/bin/env bash
# A newcomer's first hour by real taps and drags (the built-in player only swipes in the levels): the
# start lesson answers its first taps at once; the pause menu opened over the first level's lesson is
# on top and its resume button is reached; the check-in lesson says why the calendar stays, then lets
# it go; a farm whose lesson cannot be afforded stays the player's, its home button working; the
# tutorial reset asks first and a cancel keeps every lesson done. Later, a level left alone shows the
# first-sight tips of the x2 coin and the bomb while it runs on, and every escape floats its loss up
# from the edge; back on the main screen a tap on the quiet radio says when the next offer may come.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"

cat >"$WORK/hour.txt" <<S
until StoryPanel 10
wait 1.2
$(story_taps)
wait 2
# the start lesson: the first tap and the start button are answered on the lesson's first frames
expect panel NewTutorialPanel
click BtnBG
click StartGame
until GamePanel 5
# the first animal stops the level under its lesson; the pause menu goes over the lesson
until NewTutorialPanel 30
click BtnPause
wait 0.2
expect panel PausePanel
screenshot $WORK/pause_over_lesson.png
click BtnResume
wait 0.2
autoplay on
until SettlementPanel 150
autoplay off
expect pref TutorialGame_2_Test 0
click BtnPickGold
until MainPanel 10
wait 1
# the truck lesson, then the farm and its first chicken
click BtnTruck
wait 0.5
click BtnUpgradeTruck
wait 0.5
expect pref TutorialMain_2_Test 0
click BtnFarm
until FarmPanel 10
wait 1.5
screenshot $WORK/farm_lesson.png
tap 0.787 0.19
wait 1
click RewardPanel
wait 0.5
click BtnMain
until MainPanel 10
wait 1
expect pref TutorialFarm_1_Test 0
# a second level brings the check-in lesson
click BtnStart
until GamePanel 10
autoplay on
until SettlementPanel 150
autoplay off
click BtnPickGold
until MainPanel 10
wait 1
click CheckIn
until CheckInPanel 5
wait 0.5
# a tap outside is answered: the calendar stays and says why
expect text TxtClose 先领取今天的奖励吧
tap 0.5 0.92
wait 0.3
expect panel CheckInPanel
expect pref TutorialMain_3_Test 1
click Day1
wait 0.5
expect pref TutorialMain_3_Test 0
click RewardPanel
wait 0.5
expect text TxtClose 点击空白处关闭
tap 0.5 0.92
wait 1
expect pref TutorialMain_4_Test 1
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --script "$WORK/hour.txt" --data-dir "$DATA" || finish
[[ -s "$WORK/pause_over_lesson.png" ]] ||
  fail "no screenshot of the pause menu over the lesson"

# The farm lesson that grows the chickens, when the next chicken is out of reach: the farm opens
# without it and its home button leads back. Before it, a tap on the quiet radio is answered.
FARM="$WORK/farm"
mkdir -p "$FARM"
sqlite3 "$FARM/prefs.sqlite3" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);
INSERT INTO prefs VALUES('TutorialFarm_2_Test', 'int', 1);
INSERT INTO prefs VALUES('Gold_Test', 'float', 0);"
returning_player "$FARM"
no_check_in_due "$FARM"
cat >"$WORK/farm.txt" <<S
until MainPanel 10
wait 1
# the radio without an offer says when the next one may come
click BtnAd
wait 0.3
expect text TxtFeedback 暂时没有广播\n约3秒后再来
screenshot $WORK/radio_quiet.png
click BtnFarm
until FarmPanel 10
wait 1.5
click BtnMain
until MainPanel 10
wait 1
expect pref TutorialFarm_2_Test 1
# the reset asks first; a cancel keeps the lessons done
click BtnSetting
until SetUpPanel 3
click BtnTutorial
wait 0.3
expect panel ShowDialogPanel_2Btn
click BtnCancel
wait 0.3
expect pref TutorialMain_1_Test 0
click BtnTutorial
wait 0.3
click BtnOK
wait 0.3
expect panel ShowDialogPanel_0Btn
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --script "$WORK/farm.txt" --data-dir "$FARM" || finish
[[ -z "$(sqlite3 "$FARM/prefs.sqlite3" "select value from prefs where key='TutorialMain_1_Test'")" ]] ||
  fail "the confirmed reset left the lesson flags"

# The first bomb and the first x2 coin, and escapes, in a level nobody touches.
PROPS="$WORK/props"
returning_player "$PROPS"
no_check_in_due "$PROPS"
cat >"$WORK/props.txt" <<S
until GamePanel 10
until EscapeLoss 40
screenshot $WORK/escape.png
until PropTip 60
expect text TxtPropTip 金币 x2：划到它，一段时间内得分翻倍
screenshot $WORK/tip_double.png
expect panel GamePanel
wait 6
until PropTip 60
expect text TxtPropTip 小心炸弹！碰到它会爆炸，炸飞附近的动物并扣血
screenshot $WORK/tip_bomb.png
expect pref TipBombProp_Test 1
expect pref TipDoubleBonus_Test 1
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --play-level 5 --unlock-to 5 \
  --script "$WORK/props.txt" --data-dir "$PROPS" || finish
for shot in escape tip_double tip_bomb; do
  [[ -s "$WORK/$shot.png" ]] || fail "no screenshot $shot.png"
done
finish
