#!/usr/bin/env bash
# The opening story and the settings against the real binary. A first start plays the story over the
# main screen and its first lesson; taps skip through it, it marks itself seen and closes, leaving the
# lesson in front, and the next start opens no story. The settings' sound and vibration toggles store their values, and the about screen shows the
# build's version.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
version="$("$PELLORIN" --version | awk '{print $2}')"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version gives no version: $version"

cat >"$WORK/first.txt" <<'S'
until StoryPanel 10
expect panel MainPanel
# a tap in the first second does nothing
click BtnBG
wait 1.2
# then each tap ends one of the nine steps; after the seventh the last one runs: the story is marked
# seen before it fades
tap 0.5 0.5
tap 0.5 0.3
click BtnBG
tap 0.2 0.8
click BtnBG
tap 0.5 0.5
click BtnBG
wait 0.1
expect pref PlayStory_Test 0
expect panel StoryPanel
click BtnBG
wait 2
# the story has gone: the first lesson, which waited under it, is in front
expect panel NewTutorialPanel
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/first.txt" --data-dir "$DATA" || finish
[[ "$(sqlite3 "$DATA/prefs.sqlite3" "select kind from prefs where key='PlayStory_Test'")" == int ]] ||
  fail "PlayStory is not stored as an integer"

# A returning start: no story; the settings show what was stored.
cat >"$WORK/again.txt" <<'S'
until StoryPanel 3
S
expect_status 1 "$PELLORIN" --headless --test-config --script "$WORK/again.txt" --data-dir "$DATA" &&
  expect_output "StoryPanel was not shown"
# The settings, on a returning player's main screen: the toggles store their values and the about
# screen shows the build's version.
SET="$WORK/settings-data"
returning_player "$SET"
no_check_in_due "$SET"
cat >"$WORK/settings.txt" <<'S'
until MainPanel 5
click BtnSetting
until SetUpPanel 2
click BtnVolume
wait 0.1
expect pref Volume_Test 0
click BtnVolume
wait 0.1
expect pref Volume_Test 1
# This desktop has nothing to vibrate: the settings offer the mute key, reduced motion and the text
# size instead.
key M
wait 0.1
expect pref Volume_Test 0
key M
wait 0.1
expect pref Volume_Test 1
click BtnMotion
wait 0.1
expect pref ReduceMotion_Test 1
click BtnTextSize
wait 0.1
expect pref TextSize_Test 125
expect text TxtMusicValue 100%
click BtnAbout
until AboutPanel 2
expect text TxtVersion Version VERSION
click BtnBG
wait 0.2
expect panel SetUpPanel
click BtnBG
wait 0.2
quit
S
sed -i "s/VERSION/$version/" "$WORK/settings.txt"
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/settings.txt" --data-dir "$SET"

# Quitting in the middle of the story leaves it unseen: it plays again.
cat >"$WORK/quit.txt" <<'S'
until StoryPanel 10
wait 8
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/quit.txt" --data-dir "$WORK/quit" || finish
[[ -z "$(sqlite3 "$WORK/quit/prefs.sqlite3" "select value from prefs where key='PlayStory_Test'")" ]] ||
  fail "a story left half way is marked seen"
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/quit.txt" --data-dir "$WORK/quit"
finish
