#!/usr/bin/env bash
# Runs of a fixed seed play the same game as they always did: each report (the levels settled with
# their scores, combos, gold, hit points and stars, the frames run, the exceptions caught) equals the
# one kept in tests/fixtures/reports/. With --write the kept reports are made again instead.
write=0
if [[ "${1:-}" == --write ]]; then
  write=1
  shift
  set -- "$1" "$2" "$(mktemp -d)"
fi
source "$(dirname "$0")/common.bash"
fixtures="$(cd "$(dirname "$0")/../fixtures/reports" && pwd)"

# pinned NAME ARGS...: a fresh data folder, the run, its report against fixtures/reports/NAME.json.
pinned() {
  local name="$1"
  shift
  local data="$WORK/$name"
  mkdir -p "$data"
  expect_status 0 "$PELLORIN" --headless --data-dir "$data" --cache-dir "$data/cache" --report "$WORK/$name.json" "$@" ||
    return
  python3 - "$WORK/$name.json" "$fixtures/$name.json" "$write" <<'PY' || fail "$name: the run played differently from its kept report"
import json, sys
got = json.load(open(sys.argv[1]))
got = {"levels": got["levels"], "frames": got["frames"], "exceptions": got["exceptions"]}
if sys.argv[3] == "1":
    with open(sys.argv[2], "w") as f:
        json.dump(got, f, indent=1)
        f.write("\n")
    sys.exit(0)
want = json.load(open(sys.argv[2]))
if got != want:
    for key in ("frames", "exceptions"):
        if got[key] != want[key]:
            print(f"  {key}: {got[key]} instead of {want[key]}", file=sys.stderr)
    for i, (g, w) in enumerate(zip(got["levels"], want["levels"])):
        if g != w:
            print(f"  level {i}: {g} instead of {w}", file=sys.stderr)
    if len(got["levels"]) != len(want["levels"]):
        print(f"  {len(got['levels'])} levels settled instead of {len(want['levels'])}", file=sys.stderr)
    sys.exit(1)
PY
}

pinned test-config-loop-seed5 --test-config --autoplay --levels 5 --seed 5
pinned casual-level6-seed4 --play-level 5 --unlock-to 5 --autoplay --autoplay-skill casual --seed 4
finish
