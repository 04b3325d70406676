#!/usr/bin/env bash
# The levels past the last authored one against the real game: a generated level played twice with
# one seed gives the same report, the built-in player passes the first ones, a player at the last
# authored level plays on into the generated numbers across runs, and --check-assets names a broken
# growth setting.
source "$(dirname "$0")/common.bash"

# same_play A B: the settled levels and the frames of two reports (not their wall-clock times).
same_play() {
  python3 -c "
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
keep = lambda r: (r['levels'], r['frames'], r['unfinished'], r['exceptions'])
sys.exit(0 if keep(a) == keep(b) else 1)" "$1" "$2"
}
# levels REPORT: "id:pass" of every settled level.
levels() { python3 -c "import json,sys; print(' '.join('%d:%s' % (l['id'], l['pass']) for l in json.load(open(sys.argv[1]))['levels']))" "$1"; }
stored() { sqlite3 "$1/prefs.sqlite3" "SELECT value FROM prefs WHERE key='$2';"; }

# The last city (whose levels go on) and its authored levels.
read -r city authored < <(python3 -c "
import json, sys, os
cities = json.load(open(os.path.join(sys.argv[1], 'settings/city_setting.json')))['citys']
levels = json.load(open(os.path.join(sys.argv[1], cities[-1]['levelSetting'])))['levels']
print(len(cities) - 1, len(levels))" "$ASSETS")
# in_last_city DIR: a returning player's save, made by a first start, playing in the last city with
# the earlier cities passed and their gold spent on the truck and the weapon.
in_last_city() {
  returning_player "$1"
  no_check_in_due "$1"
  "$PELLORIN" --headless --frames 2 --city "$city" --spend 70000 --data-dir "$1" >/dev/null 2>&1
}
# The expert plays: the last city's levels are tuned for a player far into the game.
play=(--city "$city" --autoplay --autoplay-skill expert)
# unlocked DIR: the stored highest level of the last city.
unlocked() { python3 -c "import json,sys; print(json.loads(sys.argv[1]).get(sys.argv[2]))" "$(stored "$1" UnlockedCityLevel)" "$city"; }

# The first generated level (index $authored) and index 999: the same level and the same play twice.
for index in "$authored" 999; do
  for run in 1 2; do
    D="$WORK/g$index-$run"
    in_last_city "$D"
    expect_status 0 "$PELLORIN" --headless --seed 21 --unlock-to "$index" --play-level "$index" "${play[@]}" \
      --report "$WORK/g$index-$run.json" --data-dir "$D" || continue
  done
  [[ -f "$WORK/g$index-1.json" && -f "$WORK/g$index-2.json" ]] || continue
  same_play "$WORK/g$index-1.json" "$WORK/g$index-2.json" ||
    fail "level $((index + 1)) played differently in two runs of one seed"
done
[[ "$(levels "$WORK/g$authored-1.json")" == "$authored:True" ]] ||
  fail "the built-in player did not pass the first generated level: $(levels "$WORK/g$authored-1.json")"

# At the last authored level: two levels in one run, one more in the next; nothing is lost in between.
D="$WORK/on"
in_last_city "$D"
last=$((authored - 1))
if expect_status 0 "$PELLORIN" --headless --seed 5 --unlock-to "$last" "${play[@]}" --levels 2 \
  --report "$WORK/on1.json" --data-dir "$D"; then
  [[ "$(levels "$WORK/on1.json")" == "$last:True $authored:True" ]] ||
    fail "from the last authored level the run played $(levels "$WORK/on1.json")"
  [[ "$(unlocked "$D")" == "$((authored + 1))" ]] ||
    fail "after two passes the store holds $(stored "$D" UnlockedCityLevel)"
fi
if expect_status 0 "$PELLORIN" --headless --seed 6 "${play[@]}" --levels 1 --report "$WORK/on2.json" --data-dir "$D"; then
  [[ "$(levels "$WORK/on2.json")" == "$((authored + 1)):True" ]] ||
    fail "the next run started $(levels "$WORK/on2.json"), not level $((authored + 2))"
fi

# A growth setting out of its bounds is bad authored data, named by file and member.
cp -r "$ASSETS" "$WORK/assets"
python3 - "$WORK/assets/settings/city_setting.json" <<'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
d["endlessLevels"]["pace"] = 2
json.dump(d, open(sys.argv[1], "w"), ensure_ascii=False)
EOF
expect_status 2 "$PELLORIN" --check-assets --assets "$WORK/assets" && expect_output "/endlessLevels/pace"
finish
