#!/usr/bin/env bash
# A new player's game played by the built-in casual player from the very first start, buying as it
# goes (test settings: short levels, small prices): the last level of each city opens the next, the
# player goes there from the pop-up and plays its levels, and the store ends in the third city with
# the earlier cities' progress kept, their seeds invested and animals bought on the later farms.
source "$(dirname "$0")/common.bash"

data="$WORK/data"
if expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --autoplay --autoplay-skill casual --autoplay-buy cheapest \
    --levels 30 --report "$WORK/r.json" --data-dir "$data"; then
  q() { sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='$1'"; }
  python3 - "$WORK/r.json" "$(q CurCityId_Test)" "$(q UnlockedCity_Test)" "$(q UnlockedCityLevel_Test)" \
      "$(q AnimalRecord_Test)" "$(q RevenueSeeds_Test)" "$(q CarId_Test)" <<'PY' || fail "the run did not go through the cities"
import json, sys
r = json.load(open(sys.argv[1]))
cur, unlocked, levels = int(sys.argv[2]), int(sys.argv[3]), json.loads(sys.argv[4])
animals, seeds, car = json.loads(sys.argv[5]), json.loads(sys.argv[6]), int(sys.argv[7])
played = [(l["city"], l["id"], l["pass"]) for l in r["levels"]]
assert len(played) == 30, f"{len(played)} levels settled"
# Levels in order: a pass moves to the next level, a city's last level passed moves to the next city.
city, level = 0, 0
for c, l, passed in played:
    assert (c, l) == (city, level), f"played city {c} level {l}, expected city {city} level {level}: {played}"
    if passed:
        if level == 11 and city < 2:
            city, level = city + 1, 0
        elif level < 11:
            level += 1
third = [p for p in played if p[0] == 2]
assert len(third) >= 3, f"only {len(third)} levels of the third city: {played}"
assert (cur, unlocked) == (2, 2), f"city in play {cur}, unlocked {unlocked}"
assert levels.get("0") == 11 and levels.get("1") == 11 and levels.get("2", -1) >= 1, f"levels {levels}"
# Every city's seeds went into the offline account; the later farms have animals; the truck grew.
assert all(seeds.get(k, 0) > 0 for k in ("0", "1", "2")), f"seeds {seeds}"
assert any(6 <= int(k) < 12 for k in animals) and any(12 <= int(k) < 18 for k in animals), f"animals {animals}"
assert car > 1, f"truck level {car}"
PY
fi
finish
