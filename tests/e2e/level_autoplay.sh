#!/usr/bin/env bash
# A designer's level run: the built-in player passes level 1 with a score, and level 4 runs to its
# settlement either way; the report lists the result.
source "$(dirname "$0")/common.bash"

report_field() { python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(r['levels'][0][sys.argv[2]])" "$@"; }

if expect_status 0 "$PELLORIN" --headless --seed 11 --play-level 0 --autoplay --report "$WORK/r0.json" --data-dir "$WORK/d0"; then
  [[ "$(report_field "$WORK/r0.json" pass)" == "True" ]] || fail "level 1 was not passed"
  (( $(report_field "$WORK/r0.json" score) > 0 )) || fail "level 1 scored nothing"
fi
if expect_status 0 "$PELLORIN" --headless --seed 12 --play-level 3 --autoplay --report "$WORK/r3.json" --data-dir "$WORK/d3"; then
  python3 -c "import json,sys; r=json.load(open(sys.argv[1])); assert len(r['levels'])==1 and r['levels'][0]['id']==3" "$WORK/r3.json" ||
    fail "level 4 did not settle once"
  grep -q "\[exception\]" "$WORK/d3/pellorin.log" && fail "exceptions were logged while playing level 4"
fi
# The last city's levels go on past its authored ones, up to level number 99999 (index 99974 of the last city, after the 24 levels of the others).
expect_status 2 "$PELLORIN" --headless --play-level 99999 --data-dir "$WORK/d99" && expect_output "levels 0 to 99974"
finish
