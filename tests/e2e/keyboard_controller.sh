#!/usr/bin/env bash
# A new player's first run without a mouse: once with the keyboard only, once with a game controller
# only (SDL's virtual one). The story, the lessons and the start are pressed through the focus; the
# swipe lesson is done with the pad pointer (arrow keys or the stick) held down with Space or A, and
# delivers its animal; the pause menu opens and closes from the keys and the controller's Start and
# B; the level is passed and its gold collected back on the main screen.
source "$(dirname "$0")/common.bash"

# first_run PRESS MOVE_UP MOVE_RIGHT DRAW_DOWN DRAW_UP SWIPE_ON SWIPE_OFF PAUSE BACK: the script of the
# run with each action spelt for one device.
first_run() {
  local press="$1" up="$2" right="$3" down="$4" release="$5" swipe="$6" stop="$7" pause="$8" back="$9"
  cat <<S
until StoryPanel 10
wait 1.2
$press
wait 0.2
$press
wait 0.2
$press
wait 0.2
$press
wait 0.2
$press
wait 0.2
$press
wait 2.5
expect panel NewTutorialPanel
$press
wait 1
$press
wait 1
screenshot $WORK/SHOTS_start_lesson.png
$press
until GamePanel 5
until NewTutorialPanel 30
wait 0.5
$up
wait 0.2
$right
wait 0.05
$stop
screenshot $WORK/SHOTS_pointer.png
$down
$swipe
wait 0.25
$stop
$release
wait 1
expect panel NewTutorialPanel
expect text TxtTip 漂亮！动物掉进车斗才算得分。
$press
wait 1
$pause
wait 0.5
expect panel PausePanel
screenshot $WORK/SHOTS_pause.png
$back
wait 0.5
S
  # The rest of the level: its rule pages are pressed away as they come.
  for i in $(seq 1 8); do
    printf '%s\nwait 1\n' "$press"
  done
  cat <<S
until SettlementPanel 120
wait 1
$press
until MainPanel 10
quit
S
}

KEYS="$WORK/keys"
first_run "key Return" "keydown Up" "keyup Up
keydown Right" "keydown Space" "keyup Space" "keydown Left
keydown Down" "keyup Up
keyup Right
keyup Left
keyup Down" "key Escape" "key Escape" | sed "s#SHOTS#keys#" >"$WORK/keys.txt"
expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --script "$WORK/keys.txt" --data-dir "$KEYS" \
  --report "$WORK/keys.json" || finish

PAD="$WORK/pad"
first_run "pad A" "stick 0 -1" "stick 1 0" "pad A down" "pad A up" "stick -0.7071 0.7071" "stick 0 0" \
  "pad Start" "pad B" | sed "s#SHOTS#pad#" >"$WORK/pad.txt"
expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --script "$WORK/pad.txt" --data-dir "$PAD" \
  --report "$WORK/pad.json" || finish

for run in keys pad; do
  python3 - "$WORK/$run.json" "$run" <<'PY' || fail "$run: the first level was not passed with a delivery"
import json, sys
levels = json.load(open(sys.argv[1]))["levels"]
assert levels and levels[0]["pass"], levels
assert levels[0]["score"] > 0, levels
PY
  [[ "$(sqlite3 "$WORK/$run/prefs.sqlite3" "select value from prefs where key='TutorialGame_2_Test'")" == 0 ]] ||
    fail "$run: the swipe lesson is not done"
  for shot in start_lesson pointer pause; do
    [[ -s "$WORK/${run}_$shot.png" ]] || fail "$run: no screenshot $shot"
  done
done
finish
