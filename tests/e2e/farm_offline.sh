#!/usr/bin/env bash
# The farm's offline income and the seed account against the real binary: a profile with chickens
# leaves, the clock moves an hour on and the focus comes back: the capped time away is paid once and
# the payout time carries the part of a cycle already served. The clock moved a day back pays nothing,
# lowers no gold, stores no negative income and moves no payout time back, so the hours already paid
# are not paid again; only time beyond the latest payout pays. A passed level
# invests the city's seeds, and the next start books the seed income for the minutes since.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
returning_player "$DATA"
DB="$DATA/prefs.sqlite3"
INSPECT="$(dirname "$PELLORIN")/../tools/pellorin_inspect"

pref() { sqlite3 "$DB" "select value from prefs where key='$1'"; }
# Local wall-clock seconds now, as the game stamps them.
local_now() { python3 -c 'import time; print(int(time.time()) + time.localtime().tm_gmtoff)'; }

# A new player, then three chickens whose last payout is the moment of that first start.
expect_status 0 "$PELLORIN" --headless --test-config --frames 5 --data-dir "$DATA" || finish
start_ms="$(pref OfflineTimeStamp_Test)"
[[ "$(pref AnimalRecord_Test)" == "{}" ]] || fail "a new farm is not empty: $(pref AnimalRecord_Test)"
sqlite3 "$DB" "update prefs set value='{\"0\":{\"count\":3,\"lastTimeStamp\":\"$((start_ms / 1000))\"}}' \
  where key='AnimalRecord_Test'"
gold0="$(pref Gold_Test)"

# ---- an hour away ----
# The pop-up itself is checked when the game ships its template; the credit is checked either way.
panel_check="#"
[[ -f "$ASSETS/templates/ui/OfflinePanel.json" ]] &&
  panel_check=$'expect panel OfflinePanel\nclick BtnGet\nwait 0.5\nexpect panel MainPanel'

cat >"$WORK/away.txt" <<S
until MainPanel 10
wait 0.5
focus lost
clock +3600
focus gained
wait 0.5
$panel_check
# a second return at once finds nothing more to pay (collecting added nothing either)
focus lost
focus gained
wait 0.2
quit
S
if expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/away.txt" --data-dir "$DATA"; then
  python3 - "$ASSETS" "$gold0" "$(pref Gold_Test)" "$(pref AnimalRecord_Test)" "$(local_now)" <<'PY' ||
import json, sys, math
assets, gold0, gold1, record, now = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), json.loads(sys.argv[4]), int(sys.argv[5])
hen = json.load(open(assets + "/settings/gold_store_setting_test.json"))["farmAnimal"][0]
farm = json.load(open(assets + "/settings/farm/city0_farm_test.json"))
away = farm["offlineDurationLimitMax"]  # an hour is beyond the limit
cycles = away / hen["incomeCycle"]
count = record["0"]["count"]
# the income curve is flat at 1
income = hen["income"] * (hen["incomeMulitple"] + 1) ** (count - 1) * math.floor(cycles)
assert count == 3, record
assert abs(gold1 - (gold0 + income)) < 0.01 * max(1, income), (gold0, gold1, income)
stamp = int(record["0"]["lastTimeStamp"])
rest = int((cycles - math.floor(cycles)) * hen["incomeCycle"])
# moved on by the hour of the script, less what of a cycle was already served
assert abs(stamp - (now + 3600 - rest)) <= 5, (stamp, now, rest)
PY
    fail "an hour away: wrong gold or payout time"
fi

# ---- the clock a day back ----
gold1="$(pref Gold_Test)"
record1="$(pref AnimalRecord_Test)"
booked1="$(pref OfflineTimeStamp_Test)"
cat >"$WORK/back.txt" <<'S'
until MainPanel 10
wait 0.5
focus lost
clock +-86400
focus gained
wait 0.5
expect panel MainPanel
expect pref Income_Test 0
focus lost
focus gained
wait 0.2
expect pref Income_Test 0
quit
S
if expect_status 0 "$PELLORIN" --headless --test-config --script "$WORK/back.txt" --data-dir "$DATA"; then
  python3 - "$gold1" "$(pref Gold_Test)" "$(pref Income_Test)" <<'PY' ||
import sys
gold1, gold2, income = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
assert gold2 >= gold1, (gold1, gold2)
assert income >= 0, income
PY
    fail "a day back: gold lowered or negative income"
  # The payout times stay where the hour away left them, ahead of the clock.
  [[ "$(pref AnimalRecord_Test)" == "$record1" ]] || fail "a day back moved the farm's payout time: $(pref AnimalRecord_Test)"
  # The seed account books the start of the run (real time since the last run), and nothing after.
  (( $(pref OfflineTimeStamp_Test) >= booked1 )) || fail "a day back moved the offline time back: $booked1 became $(pref OfflineTimeStamp_Test)"
fi

# ---- away again, and the video: three times the income in all, once ----
gold2="$(pref Gold_Test)"
cat >"$WORK/video.txt" <<'S'
until MainPanel 10
wait 0.5
focus lost
clock +7200
focus gained
until OfflinePanel 5
click BtnAd
wait 0.5
expect panel RewardPanel
quit
S
if expect_status 0 "$PELLORIN" --headless --test-config --ads instant --script "$WORK/video.txt" --data-dir "$DATA"; then
  python3 - "$ASSETS" "$gold2" "$(pref Gold_Test)" <<'PY' ||
import json, sys, math
assets, gold2, gold3 = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
hen = json.load(open(assets + "/settings/gold_store_setting_test.json"))["farmAnimal"][0]
farm = json.load(open(assets + "/settings/farm/city0_farm_test.json"))
# two hours on passes the latest payout (an hour ahead) by more than the limit: the capped time away,
# three chickens, flat income curve
income = hen["income"] * (hen["incomeMulitple"] + 1) ** 2 * math.floor(farm["offlineDurationLimitMax"] / hen["incomeCycle"])
assert abs(gold3 - (gold2 + 3 * income)) < 0.01 * max(1, income), (gold2, gold3, income)
PY
    fail "the video did not pay twice the offline income on top of it"
fi

# ---- seeds: a passed level invests the city's seeds ----
SEEDS="$WORK/seeds"
if expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --play-level 0 --autoplay --data-dir "$SEEDS"; then
  DB="$SEEDS/prefs.sqlite3"
  [[ "$(pref RevenueSeeds_Test)" == '{"0":1}' ]] || fail "seeds after a pass: $(pref RevenueSeeds_Test)"
  if [[ -x "$INSPECT" ]]; then
    "$INSPECT" --data-dir "$SEEDS" --no-events >"$WORK/inspect.txt" 2>&1 || fail "pellorin_inspect failed"
    grep -qE '^  RevenueSeeds_Test +string +\{"0":1\}$' "$WORK/inspect.txt" ||
      fail "pellorin_inspect does not show the seeds: $(grep RevenueSeeds "$WORK/inspect.txt")"
  fi
  # Ten minutes since the last bookkeeping: 1 seed × (offlineMultiplier 1 + 1) × 10 minutes.
  stamp="$(pref OfflineTimeStamp_Test)"
  sqlite3 "$DB" "update prefs set value='$((stamp - 600000))' where key='OfflineTimeStamp_Test'"
  expect_status 0 "$PELLORIN" --headless --test-config --frames 2 --data-dir "$SEEDS" &&
    { [[ "$(pref Income_Test)" == "20" ]] || fail "seed income after ten minutes: $(pref Income_Test)"; }
fi

# ---- a damaged farm record: the game starts, keeps the text aside and logs the key ----
DAMAGED="$WORK/damaged"
expect_status 0 "$PELLORIN" --headless --test-config --frames 2 --data-dir "$DAMAGED"
DB="$DAMAGED/prefs.sqlite3"
sqlite3 "$DB" "update prefs set value='{\"0\":' where key='AnimalRecord_Test'"
sqlite3 "$DB" "update prefs set value='[' where key='RevenueSeeds_Test'"
if expect_status 0 "$PELLORIN" --headless --test-config --frames 2 --data-dir "$DAMAGED"; then
  [[ "$(pref AnimalRecord_Test_Damaged)" == '{"0":' ]] || fail "the damaged farm record was not kept aside"
  [[ "$(pref RevenueSeeds_Test_Damaged)" == '[' ]] || fail "the damaged seed record was not kept aside"
  grep -q "AnimalRecord_Test cannot be read" "$DAMAGED/pellorin.log" || fail "no log line naming AnimalRecord_Test"
  grep -q "RevenueSeeds_Test cannot be read" "$DAMAGED/pellorin.log" || fail "no log line naming RevenueSeeds_Test"
fi
finish
