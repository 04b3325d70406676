#!/usr/bin/env bash
# The radio's reward events against the real binary, with instant adverts and a prize list of one gold
# prize: once the radio announces an event, its screen offers the prize; the video pays it once, and a
# later event left without the video pays nothing.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
returning_player "$DATA"
DB="$DATA/prefs.sqlite3"
COPY="$WORK/assets"
pref() { sqlite3 "$DB" "select value from prefs where key='$1'"; }

cp -r "$ASSETS" "$COPY"
python3 - "$COPY" <<'PY'
import json, sys
path = sys.argv[1] + "/settings/prizes/event_prizes.json"
doc = json.load(open(path, encoding="utf-8"))
doc["prizes"] = [p for p in doc["prizes"] if p["type"] == "Gold"][:1]
assert doc["prizes"], "no gold prize to test with"
json.dump(doc, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
read -r count offer result < <(python3 - "$COPY" <<'PY'
import json, sys
root = sys.argv[1]
p = json.load(open(root + "/settings/prizes/event_prizes.json", encoding="utf-8"))["prizes"][0]
events = json.load(open(root + "/settings/game_setting_test.json", encoding="utf-8"))["eventSetting"]
assert events["maxTime"] <= 10 and events["lostTime"] >= 15, events
print(p["count"], p["content_1"], p["content_2"])
PY
)
wait_s="$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['eventSetting']['maxTime'] + 1)" \
  "$COPY/settings/game_setting_test.json")"

expect_status 0 "$PELLORIN" --headless --test-config --frames 5 --assets "$COPY" --data-dir "$DATA" || finish
# The daily calendar stays shut over the radio: the last check-in lies on a date ahead of today.
sqlite3 "$DB" "UPDATE prefs SET value='32503680000' WHERE key='LastCheckIn_Test'" || fail "cannot record a check-in"
gold0="$(pref Gold_Test)"
paid="$(python3 -c "print($gold0 + $count)")"

cat >"$WORK/radio.txt" <<S
until MainPanel 10
wait $wait_s
# the badge on the radio is only up while an event is announced
click ImgNew
until RadioPanel 5
expect text ProposalContent $offer
click BtnAds
wait 0.5
expect text ResultContent $result
expect pref Gold_Test $paid
click BtnLeave
wait 0.5
expect panel MainPanel
expect pref Gold_Test $paid
# the next event, left without the video
wait $wait_s
click ImgNew
until RadioPanel 5
expect text ProposalContent $offer
click BtnLeave
wait 0.5
expect panel MainPanel
expect pref Gold_Test $paid
quit
S
expect_status 0 "$PELLORIN" --headless --test-config --ads instant --seed 3 --script "$WORK/radio.txt" \
  --assets "$COPY" --data-dir "$DATA"
python3 -c "assert abs($(pref Gold_Test) - $paid) < 1e-3" 2>/dev/null ||
  fail "gold after the radio: $(pref Gold_Test), expected $paid"
finish
