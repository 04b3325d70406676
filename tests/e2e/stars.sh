#!/usr/bin/env bash
# Stars per level against the real game: the built-in player passes level 1, the stars the report gives
# follow the hit points it brought home, the best result is stored and only ever goes up, and a stored
# record that cannot be read is kept aside while the game goes on.
source "$(dirname "$0")/common.bash"

# field REPORT NAME: the first level's NAME from a report.
field() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['levels'][0][sys.argv[2]])" "$@"; }
# stored DIR KEY: the stored text of KEY, empty when absent.
stored() { sqlite3 "$1/prefs.sqlite3" "SELECT value FROM prefs WHERE key='$2';"; }
# best DIR LEVEL: the best stars stored for LEVEL of city 0, 0 without an entry.
best() {
  python3 -c "import json,sys; t=sys.argv[1]; print(json.loads(t).get('0',{}).get(sys.argv[2],0) if t else 0)" \
    "$(stored "$1" LevelStars)" "$2"
}
# expected_stars HP HPMAX PASS: the rule the game promises, written out here on its own.
expected_stars() {
  python3 -c "
import sys
hp, top, ok = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3] == 'True'
print(0 if not ok else 3 if 100 * hp >= 90 * top else 2 if 100 * hp >= 50 * top else 1)" "$@"
}

D="$WORK/d"
returning_player "$D"
best_so_far=0
for seed in 11 12 13; do
  expect_status 0 "$PELLORIN" --headless --seed "$seed" --play-level 0 --autoplay --report "$WORK/r$seed.json" \
    --data-dir "$D" || continue
  pass=$(field "$WORK/r$seed.json" pass)
  hp=$(field "$WORK/r$seed.json" hp)
  top=$(field "$WORK/r$seed.json" hp_max)
  stars=$(field "$WORK/r$seed.json" stars)
  [[ "$pass" == "True" ]] || fail "seed $seed: level 1 (which cannot be lost) was not passed"
  (( top > 0 && hp <= top )) || fail "seed $seed: hit points $hp of $top make no sense"
  want=$(expected_stars "$hp" "$top" "$pass")
  [[ "$stars" == "$want" ]] || fail "seed $seed: $hp of $top hit points gave $stars stars, not $want"
  (( want > best_so_far )) && best_so_far=$want
  got=$(best "$D" 0)
  [[ "$got" == "$best_so_far" ]] || fail "seed $seed: stored best $got, expected $best_so_far (this run $stars)"
  grep -q "level 1 passed: .*hit points $hp of $top, stars $stars" "$D/pellorin.log" ||
    fail "seed $seed: the log does not name the result"
done
[[ "$(stored "$D" LevelStars_Damaged)" == "" ]] || fail "a readable record was kept aside"

# Nobody playing: the first level cannot be lost, the truck comes home with the 10 hit points it is held
# at, and that is one star, with its own line. A stored better result stays; the level select shows it.
cat >"$WORK/idle.txt" <<S
until SettlementPanel 150
wait 2.5
expect text SuccessTip 好险，总算过关了！下次多护住些动物吧
screenshot $WORK/settle_one_star.png
click BtnPickGold
until MainPanel 10
quit
S
for stored_before in none 1 3; do
  I="$WORK/idle_$stored_before"
  returning_player "$I"
  [[ "$stored_before" != none ]] &&
    sqlite3 "$I/prefs.sqlite3" "INSERT INTO prefs VALUES('LevelStars', 'string', '{\"0\":{\"0\":$stored_before,\"4\":2}}');"
  expect_status 0 "$PELLORIN" --headless --seed 5 --play-level 0 --report "$WORK/ri.json" --script "$WORK/idle.txt" \
    --data-dir "$I" || continue
  hp=$(field "$WORK/ri.json" hp)
  top=$(field "$WORK/ri.json" hp_max)
  stars=$(field "$WORK/ri.json" stars)
  [[ "$hp" == 10 && "$(expected_stars "$hp" "$top" True)" == 1 && "$stars" == 1 ]] ||
    fail "an unplayed first level came home with $hp of $top hit points and $stars stars"
  case "$stored_before" in
    none) want=1 ;;
    *) want=$stored_before ;;
  esac
  [[ "$(best "$I" 0)" == "$want" ]] || fail "stored $stored_before before a one-star run: now $(best "$I" 0), not $want"
  [[ "$stored_before" == none || "$(best "$I" 4)" == 2 ]] || fail "another level's stars were lost"
done
[[ -s "$WORK/settle_one_star.png" ]] || fail "no screenshot of the one-star settlement"

# A damaged record: kept aside as it was, logged, and the game stores the new result.
B="$WORK/broken"
returning_player "$B"
sqlite3 "$B/prefs.sqlite3" "INSERT INTO prefs VALUES('LevelStars', 'string', '{\"0\":{\"0\":');"
if expect_status 0 "$PELLORIN" --headless --seed 11 --play-level 0 --autoplay --report "$WORK/rb.json" --data-dir "$B"; then
  [[ "$(stored "$B" LevelStars_Damaged)" == '{"0":{"0":' ]] || fail "the damaged record was not kept aside"
  grep -q "LevelStars" "$B/pellorin.log" || fail "the damaged record was not logged"
  [[ "$(best "$B" 0)" == "$(field "$WORK/rb.json" stars)" ]] || fail "the new result was not stored after the damage"
fi
finish
