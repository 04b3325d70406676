#!/usr/bin/env bash
# ./run without a display plays its headless demo to the end and exits 0, with a screenshot.
source "$(dirname "$0")/common.bash" "$@"
demo="$(dirname "$0")/../../scripts/headless-demo.sh"
if expect_status 0 env -u DISPLAY -u WAYLAND_DISPLAY "$demo" "$PELLORIN" "$WORK/data" "$WORK/demo.png" --assets "$ASSETS"; then
  expect_output "Headless demo done"
  [[ -s "$WORK/demo.png" ]] || fail "no screenshot written"
  grep -q '"pass"' "$WORK/data/demo-report.json" || fail "the demo report has no settled level"
fi
finish
