#!/usr/bin/python3
"""The balance report's own check: a tiny run (the first short test level, one play per skill) writes
balance.json with a row per level and skill, their bands and the store's prices, and balance.svg; a
run over two cities plays the second with the gold the first paid spent; a report read back names
every level that leaves a skill's band, and only those; a bad command line exits 2.
Usage: balance_test.py BUILD_DIR WORK_DIR"""
import importlib.machinery
import importlib.util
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

run = subprocess.run([tool, "--test-config", "--plays", "1", "--levels", "1", "--cities", "1", "--jobs", "3",
                      "--out", work],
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
    # One level of one: the casual target is the first point of its line, the expert's band is all.
    bands = levels[0].get("bands", {})
    if bands.get("novice") != {"low": 0.8, "high": 1.0} or bands.get("expert") != {"low": 1.0, "high": 1.0} \
            or abs(bands.get("casual", {}).get("low", 0) - 0.85) > 1e-9:
        failures.append(f"bands of the tiny run: {bands}")
    if not isinstance(report.get("warnings"), list):
        failures.append("balance.json has no warnings list")
    with open(os.path.join(work, "balance.svg"), encoding="utf-8") as f:
        if "<svg" not in f.read(2000):
            failures.append("balance.svg is not an SVG")

# Two levels of each of two cities, the casual player only: the second city's rows follow the first's,
# numbered on, and are played with half of what the first city paid spent on the truck and the weapon.
two = os.path.join(work, "two")
run = subprocess.run([tool, "--test-config", "--plays", "2", "--levels", "2", "--cities", "2", "--skills", "casual",
                      "--jobs", "3", "--out", two],
                     capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
if run.returncode != 0:
    failures.append(f"a two-city run exited {run.returncode}: {run.stderr[-500:]}")
else:
    report = json.load(open(os.path.join(two, "balance.json"), encoding="utf-8"))
    rows = report["levels"]
    got = [(r.get("city"), r["id"], r.get("index")) for r in rows]
    if got != [(0, 0, 0), (0, 1, 1), (1, 0, 2), (1, 1, 3)]:
        failures.append(f"two-city rows (city, level, index): {got}")
    first_gold = sum(r["skills"]["casual"]["mean_gold"] / r["skills"]["casual"]["pass_rate"]
                     for r in rows[:2] if r["skills"]["casual"]["pass_rate"] > 0)
    spend = report.get("spend", {})
    if spend.get("0") != 0 or not spend.get("1") or abs(spend["1"] - first_gold / 2) > 1:
        failures.append(f"spend {spend}, expected 0 and half of {first_gold}")
    if [r.get("spend") for r in rows] != [0, 0, spend.get("1"), spend.get("1")]:
        failures.append(f"the rows' spend: {[r.get('spend') for r in rows]}")
    # The purchases show: the second city's truck is bigger than the first's.
    if not rows[2]["skills"]["casual"]["hp_max"] > rows[0]["skills"]["casual"]["hp_max"]:
        failures.append(f"hit points {[r['skills']['casual']['hp_max'] for r in rows]}: nothing was bought")
    # A later city's first level cannot be lost: its band has no ceiling below 100 %.
    if rows[2]["bands"]["casual"]["high"] != 1.0 or rows[3]["bands"]["casual"]["high"] >= 1.0:
        failures.append(f"later bands {[r['bands'] for r in rows[2:]]}")


def fixture_level(k, novice, casual, expert):
    skills = {}
    for name, rate in (("novice", novice), ("casual", casual), ("expert", expert)):
        skills[name] = {"plays": 20, "passes": round(20 * rate), "pass_rate": rate, "mean_hp": 10.0,
                        "hp_max": 30, "mean_hp_fraction": 0.3, "mean_score": 100.0, "mean_gold": 10.0,
                        "mean_stars": 1.0}
    return {"id": k, "name": f"L{k + 1}", "seconds": 45, "skills": skills}


# Seven levels, so the casual line falls 7.5 points a level (95, 87.5, 80, 72.5, 65, 57.5, 50). Rates on a
# band's edge are inside it; the novice has no band after level 6.
rates = [(0.80, 0.95, 1.0),   # novice and casual on their floors' and ceiling's edges
         (0.90, 0.975, 1.0),  # casual on 87.5 + 10
         (0.78, 0.80, 1.0),   # novice just below 80 %
         (0.60, 0.85, 1.0),   # casual above 72.5 + 10
         (0.42, 0.65, 1.0),   # novice below 50 %
         (0.50, 0.47, 1.0),   # novice on its edge, casual below 57.5 - 10
         (0.00, 0.50, 0.98)]  # no novice band; the expert lost a play
fixture = {"plays": 20, "skills": ["novice", "casual", "expert"], "seed": 1, "config": "production",
           "levels": [fixture_level(k, *r) for k, r in enumerate(rates)],
           "economy": {"start_gold": 0, "gold_of": "casual", "weapon": "w", "animal": "a",
                       "levels": [{"id": k, "gold": {"novice": 5.0, "casual": 10.0, "expert": 20.0},
                                   "next": {"truck": {"price": 150, "levels": 15.0},
                                            "weapon_size": {"price": None, "levels": None},
                                            "weapon_duration": {"price": None, "levels": None},
                                            "farm_animal": {"price": 40, "levels": 4.0}}}
                                  for k in range(len(rates))]},
           "failures": []}
fixture_path = os.path.join(work, "fixture.json")
with open(fixture_path, "w", encoding="utf-8") as f:
    json.dump(fixture, f)
expected = ["warning: level 3 novice 78 % is below its band (>= 80 %)",
            "warning: level 4 casual 85 % is above its band (62.5-82.5 %)",
            "warning: level 5 novice 42 % is below its band (>= 50 %)",
            "warning: level 6 casual 47 % is below its band (47.5-67.5 %)",
            "warning: level 7 expert 98 % is below its band (100 %)"]
redraw_out = os.path.join(work, "redraw")
for lang in ("en", "zh"):
    again = subprocess.run([tool, "--from-json", fixture_path, "--out", redraw_out, "--lang", lang],
                           capture_output=True, text=True)
    got = [line for line in again.stdout.splitlines() if line.startswith("warning:")]
    if again.returncode != 0 or got != expected:
        failures.append(f"--from-json ({lang}) exited {again.returncode}, warned {got}: {again.stderr[-300:]}")
    elif not os.path.isfile(os.path.join(redraw_out, "balance.svg")):
        failures.append(f"--from-json ({lang}) drew no chart")
# A first city of two levels and a second of three: the second city's casual line runs from 50 % to
# 35 %, its first level only bounded from below (its hit points cannot run out); its warnings name
# the city and its own level number.
later = [(0, 0, (0.9, 0.95, 1.0)), (0, 1, (0.9, 0.5, 1.0)),
         (1, 0, (0.0, 1.0, 1.0)), (1, 1, (0.0, 0.65, 1.0)), (1, 2, (0.0, 0.2, 1.0))]
fixture2 = dict(fixture, levels=[dict(fixture_level(k, *r), city=c, index=i) for i, (c, k, r) in enumerate(later)],
                economy=dict(fixture["economy"], levels=fixture["economy"]["levels"][:len(later)]))
fixture2_path = os.path.join(work, "fixture2.json")
with open(fixture2_path, "w", encoding="utf-8") as f:
    json.dump(fixture2, f)
again = subprocess.run([tool, "--from-json", fixture2_path, "--out", redraw_out], capture_output=True, text=True)
got = [line for line in again.stdout.splitlines() if line.startswith("warning:")]
if again.returncode != 0 or got != ["warning: level 4 (city 2, level 2) casual 65 % is above its band (32.5-52.5 %)",
                                    "warning: level 5 (city 2, level 3) casual 20 % is below its band (25-45 %)"]:
    failures.append(f"two cities --from-json exited {again.returncode}, warned {got}: {again.stderr[-300:]}")
with open(os.path.join(work, "broken.json"), "w", encoding="utf-8") as f:
    f.write('{"levels": [')
broken = subprocess.run([tool, "--from-json", os.path.join(work, "broken.json"), "--out", redraw_out],
                        capture_output=True, text=True)
if broken.returncode != 2 or "broken.json" not in broken.stderr:
    failures.append(f"an unreadable report exited {broken.returncode}: {broken.stderr[-300:]}")

# Workers come from the cores this process may use, not the machine's count.
loader = importlib.machinery.SourceFileLoader("pellorin_balance", tool)
module = importlib.util.module_from_spec(importlib.util.spec_from_loader("pellorin_balance", loader))
loader.exec_module(module)
allowed = os.sched_getaffinity(0)
try:
    os.sched_setaffinity(0, {min(allowed)})
    if module.default_jobs() != 1:
        failures.append(f"one allowed core gave {module.default_jobs()} jobs")
finally:
    os.sched_setaffinity(0, allowed)

# The levels past the last city's authored ones follow it with their own numbers, and only when the
# last city is played.
two = {"levels": [], "cities": [
    {"id": 0, "levels": [{"id": i, "name": f"第{i + 1}关", "seconds": 60} for i in range(3)]},
    {"id": 1, "levels": [{"id": i, "name": f"第{i + 4}关", "seconds": 70} for i in range(3)]}]}
plan = [(l["city"], l["id"], l["name"], l.get("generated", False)) for l in module.city_levels(two, 0, 2, 2)]
want = [(0, 0, "第1关", False), (0, 1, "第2关", False), (1, 0, "第4关", False), (1, 1, "第5关", False),
        (1, 3, "第7关", True), (1, 4, "第8关", True)]
if plan != want:
    failures.append(f"the levels with two generated ones: {plan}")
if any(l.get("generated") for l in module.city_levels(two, 1, 0, 2)):
    failures.append("generated levels without the last city")

bad = subprocess.run([tool, "--skills", "pro", "--out", work], capture_output=True, text=True)
if bad.returncode != 2 or "--skills" not in bad.stderr:
    failures.append(f"--skills pro exited {bad.returncode}: {bad.stderr[-300:]}")

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print("ok" if not failures else f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
