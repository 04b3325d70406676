#!/usr/bin/env bash
# Damaged and unwritable saves: a stored value out of its range or of the wrong kind is kept aside
# with one log line and the game starts and plays; a store that refuses writes ends the run with
# status 3 naming the keys; the data folder stays locked when its lock file is deleted.
source "$(dirname "$0")/common.bash"

base="$WORK/base"
returning_player "$base"
no_check_in_due "$base"
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$base"

# CASE: key|kind|SQL value ('' kind: the key is deleted)
for case in "CarId|int|99" "CurCityId|int|7" "CurSkillId|int|999" "CurCarSkinId|int|999" \
  "Gold|float|'NaN'" "isNewUser||"; do
  IFS='|' read -r key kind value <<<"$case"
  data="$WORK/case-$key"
  rm -rf "$data"
  cp -r "$base" "$data"
  rm -f "$data/pellorin.log"
  if [[ -n "$kind" ]]; then
    sqlite3 "$data/prefs.sqlite3" "update prefs set kind='$kind', value=$value where key='$key'"
  else
    sqlite3 "$data/prefs.sqlite3" "delete from prefs where key='$key'"
  fi
  gold_before="$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='Gold'")"
  if expect_status 0 "$PELLORIN" --headless --autoplay --levels 1 --data-dir "$data" --report "$data/report.json"; then
    grep -q '"pass": true' "$data/report.json" || fail "$case: no level was passed"
    [[ "$(grep -cE "\[(error|warning)\] stored value $key " "$data/pellorin.log")" == 1 ]] ||
      fail "$case: not one log line for $key"
    if [[ -n "$kind" ]]; then
      [[ -n "$(sqlite3 "$data/prefs.sqlite3" "select 1 from prefs where key='${key}_Damaged'")" ]] ||
        fail "$case: the bad value was not kept aside"
    fi
    gold="$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='Gold'")"
    [[ "$gold" != -* ]] || fail "$case: gold stored as $gold"
    if [[ "$key" == isNewUser ]]; then
      [[ "$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='isNewUser'")" == 0 ]] ||
        fail "the marker was not written back"
      awk -v a="$gold" -v b="$gold_before" 'BEGIN { exit !(a > b) }' ||
        fail "the profile was created anew: gold $gold_before became $gold"
    fi
  fi
done

# A record's marker damaged while the record is there: the farm and the seed account are kept, not
# started again. Their payout times lie ahead of the clock, so nothing is paid and they stay as they are.
markers="$WORK/markers"
cp -r "$base" "$markers"
rm -f "$markers/pellorin.log"
farm='{"0":{"count":2,"lastTimeStamp":"32503680000"}}'
sqlite3 "$markers/prefs.sqlite3" "insert or replace into prefs values('AnimalRecord', 'string', '$farm');
  insert or replace into prefs values('RevenueSeeds', 'string', '{\"0\":30}');
  insert or replace into prefs values('Income', 'int', 77);
  insert or replace into prefs values('OfflineTimeStamp', 'string', '32503680000000');
  insert or replace into prefs values('isNewFarm', 'string', 'no');
  insert or replace into prefs values('isNewOffline', 'int', -1);
  update prefs set value='{\"0\":\"2\"}' where key='UnlockedCityLevel';"
if expect_status 0 "$PELLORIN" --headless --frames 30 --data-dir "$markers"; then
  stored() { sqlite3 "$markers/prefs.sqlite3" "select value from prefs where key='$1'"; }
  [[ "$(stored AnimalRecord)" == "$farm" ]] || fail "the farm record became $(stored AnimalRecord)"
  [[ "$(stored RevenueSeeds)" == '{"0":30}' ]] || fail "the invested seeds became $(stored RevenueSeeds)"
  [[ "$(stored Income)" == 77 ]] || fail "the offline income became $(stored Income)"
  for key in isNewFarm isNewOffline; do
    [[ "$(stored "$key")" == 0 ]] || fail "$key was not repaired"
    [[ -n "$(stored "${key}_Damaged")" ]] || fail "the bad $key was not kept aside"
    [[ "$(grep -cE "\[(error|warning)\] stored value $key " "$markers/pellorin.log")" == 1 ]] ||
      fail "not one log line for $key"
  done
  # A level written as text is read as the level it names.
  [[ "$(stored UnlockedCityLevel)" == '{"0":2}' ]] || fail "the unlocked levels became $(stored UnlockedCityLevel)"
  [[ "$(stored UnlockedCityLevel_Damaged)" == '{"0":"2"}' ]] || fail "the text level was not kept aside"
fi

# A store that refuses every write: the game plays on with what it holds, and says what was not saved.
ro="$WORK/readonly"
cp -r "$base" "$ro"
if [[ "$(id -u)" == 0 ]]; then
  # The superuser writes to read-only files: run as nobody, for whom the store is read-only.
  chown -R nobody "$ro"
  chmod 444 "$ro/prefs.sqlite3"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod 444 "$ro/prefs.sqlite3"
  as_player=()
fi
if expect_status 3 "${as_player[@]}" "$PELLORIN" --headless --autoplay --levels 1 --data-dir "$ro" --assets "$ASSETS"; then
  expect_output "keys not saved:"
  expect_output "Gold"
  grep -q "the player is told" "$ro/pellorin.log" || fail "the player was not told of the failed saves"
fi

# The folder itself is locked: deleting pellorin.lock does not let a second copy in.
held="$WORK/held"
cp -r "$base" "$held"
exec 8<"$held"
flock -n 8 || fail "could not take the folder's lock for the test"
rm -f "$held/pellorin.lock"
expect_status 3 "$PELLORIN" --headless --frames 1 --data-dir "$held" && expect_output "in use"
exec 8<&-
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$held"
finish
