#!/usr/bin/env bash
# The built-in player meets every lesson a player can meet and still gets on: from a new player's first
# start (story, lessons, farm, check-in) through twelve levels, each passed level opening the next; and
# from a returning player's save with one lesson still pending (the check-in lesson on a day with
# nothing to collect among them), it always reaches a level's settlement.
source "$(dirname "$0")/common.bash"

# levels_settled REPORT WANT: the report lists WANT settled levels, in unlock order, and nothing undone.
levels_settled() {
  python3 - "$1" "$2" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
want = int(sys.argv[2])
levels = r["levels"]
assert len(levels) == want, f"{len(levels)} levels settled, wanted {want}"
assert r["unfinished"] == "", r["unfinished"]
expected = 0
for l in levels:
    assert l["id"] == expected, f"played level {l['id']}, expected {expected}"
    if l["pass"]:
        expected += 1
PY
}

data="$WORK/new"
if expect_status 0 "$PELLORIN" --headless --test-config --seed 7 --autoplay --levels 12 --report "$WORK/new.json" --data-dir "$data"; then
  levels_settled "$WORK/new.json" 12 || fail "a new player's twelve levels"
  for key in TutorialFarm_1 TutorialMain_1 TutorialMain_2 TutorialGame_1 TutorialGame_2; do
    [[ "$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='${key}_Test'")" == 0 ]] ||
      fail "$key still pending after twelve levels"
  done
fi

# pending KEY=VALUE...: a returning player's save with those tutorial keys (both configurations).
pending() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  local sql="CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
  local kv suffix
  for kv in "$@"; do
    for suffix in "" "_Test"; do
      sql+="INSERT OR REPLACE INTO prefs VALUES('${kv%%=*}$suffix', 'int', ${kv#*=});"
    done
  done
  sqlite3 "$dir/prefs.sqlite3" "$sql"
  returning_player "$dir"
}

cases=(
  "main1:TutorialMain_1=1 TutorialGame_1=1 TutorialGame_2=1"
  "main2:TutorialMain_2=1"
  "checkin-nothing-due:TutorialMain_3=1 TutorialMain_4=1 ClickCheckIn=0 PlayTimes=2"
  "main4:TutorialMain_4=1"
  "farm1:TutorialFarm_1=1"
  "farm2:TutorialFarm_2=1"
  "slow-and-rescue:TutorialGame_3=1 TutorialGame_4=1 TutorialGame_5=1"
)
for c in "${cases[@]}"; do
  name="${c%%:*}"
  dir="$WORK/$name"
  # shellcheck disable=SC2086
  pending "$dir" ${c#*:}
  [[ "$name" == checkin-nothing-due ]] && no_check_in_due "$dir"
  if expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --autoplay --levels 1 --report "$WORK/$name.json" --data-dir "$dir"; then
    levels_settled "$WORK/$name.json" 1 || fail "$name: no level reached"
  else
    fail "$name"
  fi
done
finish
