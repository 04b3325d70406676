#!/usr/bin/python3
"""The balance report's own check: a tiny run (the first short test level, one play per skill) writes
balance.json with a row per level and skill and the store's prices, and balance.svg; a bad command
line exits 2.  Usage: balance_test.py BUILD_DIR WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys

build, work = sys.argv[1], sys.argv[2]
tool = os.path.join(build, "tools", "pellorin_balance")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []

run = subprocess.run([tool, "--test-config", "--plays", "1", "--levels", "1", "--jobs", "3", "--out", work],
                     capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
if run.returncode != 0:
    failures.append(f"a tiny run exited {run.returncode}: {run.stderr[-500:]}")
else:
    report = json.load(open(os.path.join(work, "balance.json"), encoding="utf-8"))
    levels = report["levels"]
    if [l["id"] for l in levels] != [0]:
        failures.append(f"levels {[l['id'] for l in levels]} instead of [0]")
    for skill in ("novice", "casual", "expert"):
        s = levels[0]["skills"].get(skill, {})
        if s.get("plays") != 1 or not 0 <= s.get("pass_rate", -1) <= 1 or s.get("hp_max", 0) <= 0:
            failures.append(f"{skill}: {s}")
    # The first level cannot be lost.
    if any(levels[0]["skills"][k]["passes"] != 1 for k in ("novice", "casual", "expert")):
        failures.append("a play of the first level was lost")
    econ = report["economy"]["levels"][0]
    if not econ["next"]["truck"]["price"] or econ["next"]["truck"]["price"] <= 0:
        failures.append(f"no truck price in {econ}")
    if report["failures"]:
        failures.append(f"plays failed: {report['failures']}")
    with open(os.path.join(work, "balance.svg"), encoding="utf-8") as f:
        if "<svg" not in f.read(2000):
            failures.append("balance.svg is not an SVG")

bad = subprocess.run([tool, "--skills", "pro", "--out", work], capture_output=True, text=True)
if bad.returncode != 2 or "--skills" not in bad.stderr:
    failures.append(f"--skills pro exited {bad.returncode}: {bad.stderr[-300:]}")

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print("ok" if not failures else f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
