#!/usr/bin/env bash
# The daily check-in against the real binary, for a returning player (the story and every lesson
# done): the calendar opens by itself, today's day pays its prize once however often it is tapped, a
# locked or collected day pays nothing, the next day (clock +86400) pays the next prize, and with the
# clock behind the last check-in nothing is due until the calendar has passed that date.
# The script presses once per frame, so a second tap comes a frame later and lands on the reward
# pop-up; two presses within one frame are the unit tests' part.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
DB="$DATA/prefs.sqlite3"
EVENTS="$DATA/analytics.sqlite3"
pref() { sqlite3 "$DB" "select value from prefs where key='$1'"; }

# A returning player (the story and every lesson done); a first start makes the records.
returning_player "$DATA"
expect_status 0 "$PELLORIN" --headless --test-config --frames 5 --assets "$ASSETS" --data-dir "$DATA" || finish
[[ "$(sqlite3 "$DB" "select kind || ' ' || value from prefs where key='isNewCheckIn_Test'")" == "int 0" ]] ||
  fail "a boolean is not stored as the integer 0 or 1: $(sqlite3 "$DB" "select * from prefs where key='isNewCheckIn_Test'")"
[[ "$(pref CheckInTimes_Test)" == 0 && -z "$(pref LastCheckIn_Test)" ]] || fail "the new player has checked in already"

# What the first three days pay, from the authored list: gold, gold and a truck skin.
read -r gold1 gold2 skin3 < <(python3 - "$ASSETS/settings/prizes/check_in.json" <<'PY'
import json, sys
p = json.load(open(sys.argv[1], encoding="utf-8"))["prizes"]
assert [x["type"] for x in p[:3]] == ["Gold", "Gold", "CarSkin"], [x["type"] for x in p[:3]]
print(p[0]["count"], p[1]["count"], p[2]["productId"])
PY
)
gold0="$(pref Gold_Test)"
after1="$(python3 -c "print($gold0 + $gold1)")"
after2="$(python3 -c "print($gold0 + $gold1 + $gold2)")"

cat >"$WORK/days1and2.txt" <<S
until CheckInPanel 10
# the last "BtnCollect" the script finds is day 7's: locked, it pays nothing
click BtnCollect
wait 0.3
expect panel CheckInPanel
expect pref CheckInTimes_Test 0
click Day1
# the second tap lands on the reward pop-up and closes it
click Day1
wait 0.5
expect pref CheckInTimes_Test 1
expect pref Gold_Test $after1
click Day1
click Day2
wait 0.3
expect pref CheckInTimes_Test 1
expect pref Gold_Test $after1
# the dim band below the page closes the calendar
tap 0.5 0.92
wait 0.5
expect panel MainPanel
click BtnCheckIn
until CheckInPanel 5
click Day2
wait 0.3
expect pref CheckInTimes_Test 1
tap 0.5 0.92
wait 0.5
# the next day
clock +86400
click BtnCheckIn
until CheckInPanel 5
click Day2
wait 0.5
expect pref CheckInTimes_Test 2
expect pref Gold_Test $after2
click RewardPanel
wait 0.3
click Day2
click Day3
wait 0.3
expect pref CheckInTimes_Test 2
expect pref Gold_Test $after2
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/days1and2.txt" --assets "$ASSETS" --data-dir "$DATA" || finish
last="$(pref LastCheckIn_Test)"

# A new start on the real clock: the last check-in was made a day ahead of it.
cat >"$WORK/clock_behind.txt" <<S
until MainPanel 10
wait 1
# no calendar over the main screen: its truck button answers
click BtnTruck
until TruckPanel 5
click BtnBG
wait 0.8
click BtnCheckIn
until CheckInPanel 5
click Day3
wait 0.3
expect pref CheckInTimes_Test 2
tap 0.5 0.92
wait 0.5
# the date of the last check-in: still nothing
clock +86400
click BtnCheckIn
until CheckInPanel 5
click Day3
wait 0.3
expect pref CheckInTimes_Test 2
tap 0.5 0.92
wait 0.5
# the day after it: day 3's truck skin
clock +86400
click BtnCheckIn
until CheckInPanel 5
click Day3
wait 0.5
expect pref CheckInTimes_Test 3
expect pref Gold_Test $after2
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/clock_behind.txt" --assets "$ASSETS" --data-dir "$DATA"
python3 - "$(pref UnlockCarSkins_Test)" "$skin3" <<'PY' || fail "day 3 did not unlock truck skin $skin3: $(pref UnlockCarSkins_Test)"
import json, sys
assert sys.argv[2] in json.loads(sys.argv[1])
PY
# The third check-in is stamped a day after the second (and the seconds the two runs lie apart).
gap=$(($(pref LastCheckIn_Test) - last))
((gap >= 86400 && gap < 86400 + 600)) || fail "the third check-in lies $gap s after the second"

# One report per collected day on each channel; the first two days also as attribution game events.
engine="$(sqlite3 "$EVENTS" "select group_concat(json_extract(params, '$.CheckIn_PrizeId'), ',') from events
  where channel = 'engine' and name = 'CheckIn' order by id")"
[[ "$engine" == "0,1,2" ]] || fail "engine CheckIn events for prizes \"$engine\", expected 0,1,2"
game="$(sqlite3 "$EVENTS" "select group_concat(json_extract(params, '$.CheckIn_PrizeId'), ',') from events
  where channel = 'attribution_game' and name = 'CheckIn' order by id")"
[[ "$game" == "0,1" ]] || fail "attribution game CheckIn events for prizes \"$game\", expected 0,1"
taps="$(sqlite3 "$EVENTS" "select count(*) from events where channel = 'attribution' and name = 'event_3'")"
[[ "$taps" == 3 ]] || fail "$taps collect taps tracked (event_3), expected 3"
finish
