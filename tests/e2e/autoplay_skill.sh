#!/usr/bin/env bash
# The built-in player's skill: a bad skill or level is refused, a seeded run plays the same game again,
# --unlock-to leaves the profile as passing the levels before it does, and on the hardest short level
# the novice brings home less than the expert, who passes it.
source "$(dirname "$0")/common.bash"

expect_status 2 "$PELLORIN" --headless --autoplay --autoplay-skill pro && expect_output "--autoplay-skill"
# --unlock-to counts in the city in play: past its levels (the first city has twelve) is refused.
expect_status 2 "$PELLORIN" --headless --unlock-to 99999 --data-dir "$WORK/d99" && expect_output "the city has levels 0 to 11"

# play SKILL SEED NAME: test level 12 of a player who came this far; the report's level entry.
play() {
  expect_status 0 "$PELLORIN" --headless --test-config --seed "$2" --play-level 11 --unlock-to 11 --autoplay \
    --autoplay-skill "$1" --report "$WORK/$3.json" --data-dir "$WORK/$3" || return 1
  python3 -c "import json,sys; l=json.load(open(sys.argv[1]))['levels']; assert len(l)==1 and l[0]['id']==11, l; print(json.dumps(l[0], sort_keys=True))" "$WORK/$3.json"
}

first=$(play novice 4 n4) || fail "the novice's run did not settle level 12 once"
again=$(play novice 4 n4b) || fail "the novice's second run did not settle level 12 once"
[[ -n "$first" && "$first" == "$again" ]] || fail "the same seed played differently: $first / $again"

unlocked=$(sqlite3 "$WORK/n4/prefs.sqlite3" "select value from prefs where key='UnlockedCityLevel_Test'")
skills=$(sqlite3 "$WORK/n4/prefs.sqlite3" "select value from prefs where key='SkillsLevel_Test'")
python3 - "$unlocked" "$skills" "$ASSETS/settings/gold_store_setting_test.json" <<'PY' || fail "--unlock-to left the profile as $unlocked, $skills"
import json, sys
unlocked, skills = json.loads(sys.argv[1]), json.loads(sys.argv[2])
assert unlocked["0"] >= 11, unlocked
store = json.load(open(sys.argv[3], encoding="utf-8"))
for i, w in enumerate(store["skills"]):
    if w["UnlockLevel"] <= 11:
        assert str(i) in skills, f"weapon {i} (unlocked at level {w['UnlockLevel']}) missing from {skills}"
PY

expert_hp=0 novice_hp=0 expert_passes=0
for seed in 1 2; do
  e=$(play expert "$seed" e$seed) && n=$(play novice "$seed" n$seed) || { fail "seed $seed did not settle"; continue; }
  expert_hp=$((expert_hp + $(python3 -c "import json,sys; print(json.loads(sys.argv[1])['hp'])" "$e")))
  novice_hp=$((novice_hp + $(python3 -c "import json,sys; print(json.loads(sys.argv[1])['hp'])" "$n")))
  [[ "$(python3 -c "import json,sys; print(json.loads(sys.argv[1])['pass'])" "$e")" == True ]] && expert_passes=$((expert_passes + 1))
done
((expert_passes == 2)) || fail "the expert passed $expert_passes of 2 plays of the hardest short level"
((novice_hp < expert_hp)) || fail "the novice kept $novice_hp hit points, the expert $expert_hp"
finish
