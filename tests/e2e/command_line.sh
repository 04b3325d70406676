#!/usr/bin/env bash
# The command line: help, version, and bad options exit 2 with the usage.
source "$(dirname "$0")/common.bash"

expect_status 0 "$PELLORIN" --help && expect_output "--headless"
expect_status 0 "$PELLORIN" --version && expect_output "pellorin "
expect_status 2 "$PELLORIN" --no-such-option && expect_output "Usage"
expect_status 2 "$PELLORIN" --frames -3 && expect_output "--frames"
expect_status 2 "$PELLORIN" --window big && expect_output "WxH"
expect_status 2 "$PELLORIN" --window 540x960 --fullscreen
expect_status 2 "$PELLORIN" --seed notanumber
expect_status 2 "$PELLORIN" --headless --assets "$WORK/nowhere"
finish
