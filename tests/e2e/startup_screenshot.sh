#!/usr/bin/env bash
# A headless start on a fresh data folder runs its frames and writes a screenshot of the play field.
source "$(dirname "$0")/common.bash"

data="$WORK/data"
shot="$WORK/out.png"
if expect_status 0 "$PELLORIN" --headless --frames 120 --seed 7 --data-dir "$data" --screenshot "$shot"; then
  [[ -s "$shot" ]] || fail "no screenshot written"
  head -c 8 "$shot" | od -An -tx1 | grep -q "89 50 4e 47" || fail "screenshot is not a PNG"
  [[ -f "$data/prefs.sqlite3" ]] || fail "no store created in the data folder"
  [[ -f "$data/pellorin.log" ]] || fail "no log file in the data folder"
  grep -q "使用正式配置" "$data/pellorin.log" || fail "the log lacks the configuration line"
fi
# The test configuration says so in the log.
expect_status 0 "$PELLORIN" --headless --frames 2 --test-config --data-dir "$WORK/data_test"
grep -q "使用测试配置" "$WORK/data_test/pellorin.log" || fail "the test configuration line is missing"
finish
