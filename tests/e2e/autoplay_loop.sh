#!/usr/bin/env bash
# The whole loop played by the built-in player: main screen, start, level, settlement gold, back, five
# times. The unlocked level advances after each pass and the gold in the store is what the
# settlements and the day's check-in (taken from the calendar the main screen opens for a returning
# player) paid.
source "$(dirname "$0")/common.bash"

data="$WORK/data"
returning_player "$data"
if expect_status 0 "$PELLORIN" --headless --test-config --seed 5 --autoplay --levels 5 --report "$WORK/r.json" --data-dir "$data"; then
  start_gold=$(python3 -c "import json; print(json.load(open('$ASSETS/settings/game_setting_test.json'))['userDefault']['gold'])")
  gold=$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='Gold_Test'")
  unlocked=$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='UnlockedCityLevel_Test'")
  checkins=$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='CheckInTimes_Test'")
  python3 - "$WORK/r.json" "$start_gold" "$gold" "$unlocked" "$checkins" "$ASSETS/settings/prizes/check_in.json" <<'PY' || fail "the report and the store disagree"
import json, sys
r = json.load(open(sys.argv[1]))
start, gold, unlocked = float(sys.argv[2]), float(sys.argv[3]), json.loads(sys.argv[4])
checkins = int(sys.argv[5])
assert checkins == 1, f"{checkins} check-ins made by a new player in one run"
first = json.load(open(sys.argv[6], encoding="utf-8"))["prizes"][0]
start += first["count"] if first["type"] == "Gold" else 0
levels = r["levels"]
assert len(levels) == 5, f"{len(levels)} levels settled"
expected_id = 0
for l in levels:
    assert l["id"] == expected_id, f"played level {l['id']}, expected {expected_id}"
    if l["pass"]:
        expected_id += 1
assert unlocked["0"] == expected_id, f"unlocked {unlocked}, expected {expected_id}"
paid = sum(l["gold"] for l in levels)
assert abs(start + paid - gold) < 0.01, f"store holds {gold}, start {start} + paid {paid}"
assert r["frames"] > 0 and r["frame_ms"]["p99"] >= r["frame_ms"]["p50"]
PY
fi
finish
