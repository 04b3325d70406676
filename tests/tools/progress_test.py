#!/usr/bin/python3
"""The progression simulator and the report's judgements. A tiny simulation (one expert player, two
days of two one-minute visits, the test settings) plays the real game: its check-in pays on both days
(the clock moved a day), the time away between visits pays offline income, the player buys, and
progress.json and progress.svg say it by day and by source. The Wilson interval has its textbook
values; --compare names the levels whose pass rate moved beyond chance, and only those, and refuses
a report without pass rates.  Usage: progress_test.py BUILD_DIR WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys

build, work = sys.argv[1], sys.argv[2]
tools = os.path.join(build, "tools")
tool = os.path.join(tools, "pellorin_balance")
sys.path.insert(0, tools)
import pellorin_report  # noqa: E402

shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []
env = dict(os.environ, SDL_AUDIODRIVER="dummy")

run = subprocess.run([tool, "--test-config", "--days", "2", "--players", "1", "--skills", "expert",
                      "--visit-hours", "8,20", "--visit-minutes", "1", "--jobs", "1", "--out", work],
                     capture_output=True, text=True, env=env)
if run.returncode != 0:
    failures.append(f"a tiny simulation exited {run.returncode}: {run.stderr[-800:]}")
else:
    report = json.load(open(os.path.join(work, "progress.json"), encoding="utf-8"))
    days = report["summary"]["expert"]["days"]
    if [d["day"] for d in days] != [1, 2] or any(d["players"] != 1 for d in days):
        failures.append(f"days {[(d['day'], d['players']) for d in days]}")
    else:
        gold = [{s: d["gold"][s]["mean"] for s in ("level", "farm", "offline", "checkin", "radio", "advert")}
                for d in days]
        if not all(g["checkin"] > 0 for g in gold):
            failures.append(f"the check-in did not pay on both days: {gold}")
        if not all(g["level"] > 0 for g in gold):
            failures.append(f"a day's levels paid nothing: {gold}")
        if sum(g["offline"] for g in gold) <= 0:
            failures.append(f"twelve hours away paid no offline income: {gold}")
        if days[1]["level"]["mean"] < days[0]["level"]["mean"]:
            failures.append("the level reached went back")
        if days[-1]["truck_level"]["mean"] < 2:
            failures.append(f"the player bought no truck level: {days[-1]['truck_level']}")
    truck = report["summary"]["expert"]["truck_level_day"]
    if truck.get("2", {}).get("reached") != 1 or truck["2"].get("median_day") not in (1, 2):
        failures.append(f"the day of truck level 2: {truck.get('2')}")
    if not any(line.startswith("expert: truck level 2: day") for line in report["notes"]):
        failures.append(f"notes: {report['notes']}")
    if report["failures"]:
        failures.append(f"visits failed: {report['failures']}")
    with open(os.path.join(work, "progress.svg"), encoding="utf-8") as f:
        if "<svg" not in f.read(2000):
            failures.append("progress.svg is not an SVG")

# Wilson intervals: the textbook values, and the ends of a rate of 0 or 1 are exact.
for (passes, plays), (low, high) in (((5, 10), (0.2366, 0.7634)), ((0, 20), (0.0, 0.1611)),
                                     ((20, 20), (0.8389, 1.0)), ((1, 1), (0.2065, 1.0))):
    got = pellorin_report.wilson(passes, plays)
    if abs(got[0] - low) > 5e-4 or abs(got[1] - high) > 5e-4:
        failures.append(f"wilson({passes}, {plays}) = {got}, expected {(low, high)}")


def report_of(rates, plays=50):
    return {"plays": plays, "skills": ["casual"], "levels": [
        {"id": k, "skills": {"casual": {"plays": plays, "passes": round(plays * r), "pass_rate": round(plays * r) / plays,
                                        "mean_hp_fraction": 0.5}}} for k, r in enumerate(rates)]}


# Level 1 holds, level 2 moves by 4 points (chance), level 3 falls from 90 % to 60 %, level 4 rises.
a, b = report_of([1.0, 0.8, 0.9, 0.2]), report_of([1.0, 0.84, 0.6, 0.5])
for name, r in (("a.json", a), ("b.json", b), ("other-progress.json", {"kind": "progress", "days": 1})):
    with open(os.path.join(work, name), "w", encoding="utf-8") as f:
        json.dump(r, f)
moved = [(lv, s) for lv, s, *_ in pellorin_report.moved_levels(a, b)]
if moved != [(2, "casual"), (3, "casual")]:
    failures.append(f"moved levels {moved}, expected levels 3 and 4")
out = os.path.join(work, "cmp")
run = subprocess.run([tool, "--compare", os.path.join(work, "a.json"), os.path.join(work, "b.json"), "--out", out],
                     capture_output=True, text=True, env=env)
if run.returncode != 0:
    failures.append(f"--compare exited {run.returncode}: {run.stderr[-400:]}")
else:
    lines = [l for l in run.stdout.splitlines() if l.startswith("level ")]
    if len(lines) != 2 or not lines[0].startswith("level 3 casual: 90 % → 60 % (down") or "level 4 casual: 20 % → 50 % (up" not in lines[1]:
        failures.append(f"--compare said {run.stdout!r}")
    if not os.path.isfile(os.path.join(out, "compare.svg")):
        failures.append("--compare drew no chart")
run = subprocess.run([tool, "--compare", os.path.join(work, "a.json"), os.path.join(work, "b.json"), "--out", out,
                      "--lang", "zh"], capture_output=True, text=True, env=env)
if run.returncode != 0 or "第 3 关 普通玩家" not in run.stdout:
    failures.append(f"--compare --lang zh said {run.stdout!r}")
run = subprocess.run([tool, "--compare", os.path.join(work, "a.json"), os.path.join(work, "other-progress.json"), "--out", out],
                     capture_output=True, text=True, env=env)
if run.returncode != 2 or "no pass rates" not in run.stderr:
    failures.append(f"comparing a progress report: exit {run.returncode}, {run.stderr!r}")
run = subprocess.run([tool, "--days", "1", "--visit-hours", "20,8"], capture_output=True, text=True, env=env)
if run.returncode != 2:
    failures.append(f"falling visit hours: exit {run.returncode}")

if failures:
    for f in failures:
        print("FAIL:", f)
    sys.exit(1)
print("ok")
