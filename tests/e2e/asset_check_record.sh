#!/usr/bin/env bash
# A start skips the template and sprite walk when nothing it reads changed since the last start whose
# check passed; a template broken after that is reported, with the usual message and status 2, at that
# start and the next.
source "$(dirname "$0")/common.bash"

COPY="$WORK/assets"
CACHE="$WORK/cache"
cp -r "$ASSETS" "$COPY"
# Written a while ago, as installed or checked-out files are (files written this very moment are
# checked again on the next start).
find "$COPY" -exec touch -d '1 hour ago' {} +

# start STATUS NAME: a headless start on the copy with this test's cache folder, data in $WORK/data_NAME
start() {
  expect_status "$1" "$PELLORIN" --headless --frames 1 --assets "$COPY" --cache-dir "$CACHE" --data-dir "$WORK/data_$2"
}
logged() {
  grep -qF -- "$2" "$WORK/data_$1/pellorin.log" || fail "the log of start $1 lacks \"$2\""
}

start 0 first && logged first "asset check: " && logged first " templates, "
[[ -s "$CACHE/asset-check.stamp" ]] || fail "the passed check left no record"
start 0 second && logged second "asset check: skipped, nothing changed since the last good check"

python3 - "$COPY/templates/items/Enemy6.json" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    d = json.load(f)
d["components"].append({"type": "NoSuchThing"})
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(d, f)
PY
for run in broken again; do
  if start 2 "$run"; then
    expect_output "Enemy6.json: /components/"
    expect_output "unknown component type \"NoSuchThing\""
    cp "$WORK/out.txt" "$WORK/out_$run.txt"
  fi
  [[ ! -e "$CACHE/asset-check.stamp" ]] || fail "a failed check left the record ($run)"
done
cmp -s "$WORK/out_broken.txt" "$WORK/out_again.txt" || fail "the second start with the fault said something else"
finish
