#!/usr/bin/python3
"""Balance report: plays every level of every city N times at each skill of the built-in player and
writes balance.json and balance.svg (pass rate and hit points left by level for each skill, and the
economy: the gold a level pays against the prices of the next purchases).

    pellorin_balance [--plays N] [--skills novice,casual,expert] [--levels K] [--jobs J]
                     [--cities C] [--out DIR] [--seed S] [--test-config] [--pellorin PATH]
                     [--assets DIR] [--lang en|zh] [--from-json FILE]
    pellorin_balance --days N [--players P] [--visit-hours 8,13,20] [--visit-minutes M]
                     [--buy cheapest|none] [--ads all|none] [--start UNIX] [--skills …] [--jobs J] [--out DIR]
    pellorin_balance --compare A.json B.json [--out DIR] [--lang en|zh]

Every play is its own headless game with a fresh data folder, started at its level with the profile of
a player who has passed the levels before it (`--city C --play-level K --unlock-to K`). In the first
city nothing is bought, so the truck has its first level's hit points. A later city is played with the
purchases the earlier cities paid for (`--spend GOLD`): the casual player plays each earlier level
1 / pass rate times (at most 5) at its mean gold, puts half of that gold into the farm and spends the
other half on truck levels and upgrades of its special weapon, cheapest first. The cities are played
one after the other, each with the gold measured in the ones before it. Plays run in parallel on the
cores the process may use. Each skill has a band its pass rate should stay in (the novice: at least 80 %
on the first three levels and 50 % on the next three; the casual player: within 10 points of a line
from 95 % to 50 % over the first city, then of a line falling gently from 50 % to 35 % over the later
cities, whose first levels cannot be lost; the expert: every level); a level outside a band is named in
a warning line. Every pass rate carries its 95 % Wilson interval.
--days simulates days of play by visits (pellorin_progress.py); --compare draws two reports on one chart
and names the levels whose pass rate moved beyond chance (pellorin_report.py). --from-json draws the chart and prints
the table and warnings again from an earlier balance.json, without playing.
Exit status: 0 done (warnings included), 1 some plays did not finish (named on the terminal and in
balance.json), 2 bad command line, the game could not be found or the JSON could not be read.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# The progression simulator and the report's judgements sit beside this script.
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import pellorin_progress  # noqa: E402
import pellorin_report  # noqa: E402

SKILLS = ("novice", "casual", "expert")
# The curve the casual player is meant to meet: about 95 % passes at the first level, about 50 % at the
# last, falling evenly, within 10 points either way.
CASUAL_FIRST, CASUAL_LAST, CASUAL_TOLERANCE = 0.95, 0.50, 0.10
# A newcomer should get through the first levels: at least this share of passes on levels 1..3 and 4..6
# (later levels ask for nothing of the novice).
NOVICE_FLOORS = ((3, 0.80), (6, 0.50))
# Rates are means of whole plays; this keeps a rate that sits on a band's edge inside it.
EDGE = 1e-9
# After the first city the casual curve goes on falling, gently: from 50 % on the first level of the
# second city to 35 % on the last level of the last one.
LATER_FIRST, LATER_LAST = 0.50, 0.35
# The purchases a later city is played with: the share of the earlier cities' gold that goes to the
# truck and the weapon (the rest feeds the farm), and the most plays a level is counted for.
SPEND_SHARE, MAX_TRIES = 0.5, 5


def find_program(name, given):
    """The game's program NAME: the one given, else beside this script (build tree: tools/ next to
    app/; installed: the same bin/ folder), else on the PATH."""
    if given:
        return given if os.access(given, os.X_OK) else None
    here = os.path.dirname(os.path.realpath(__file__))
    for candidate in (os.path.join(here, name), os.path.join(here, "..", "app", name),
                      os.path.join(here, "..", "tools", name)):
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return os.path.normpath(candidate)
    return shutil.which(name)


def build_in_tree(name, given):
    """NAME built in the build tree this script sits in, when it is one (`./run` builds the game alone):
    its path, or None."""
    if given:
        return None
    tree = os.path.normpath(os.path.join(os.path.dirname(os.path.realpath(__file__)), ".."))
    if not os.path.isfile(os.path.join(tree, "CMakeCache.txt")):
        return None
    print(f"pellorin_balance: building {name} in {tree}", file=sys.stderr)
    run = subprocess.run(["cmake", "--build", tree, "--target", name], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        print(f"pellorin_balance: building {name} failed: {run.stderr.strip()[-400:]}", file=sys.stderr)
        return None
    return find_program(name, None)


def casual_target(index, count):
    """The casual pass rate aimed at for level INDEX of COUNT (0..1)."""
    if count <= 1:
        return CASUAL_FIRST
    return CASUAL_FIRST + (CASUAL_LAST - CASUAL_FIRST) * index / (count - 1)


def band(skill, index, count):
    """The pass rates (low, high, 0..1) that SKILL should reach at level INDEX of COUNT; None when the
    level asks nothing of that skill."""
    if skill == "novice":
        for last, floor in NOVICE_FLOORS:
            if index < last:
                return (floor, 1.0)
        return None
    if skill == "casual":
        target = casual_target(index, count)
        return (max(0.0, target - CASUAL_TOLERANCE), min(1.0, target + CASUAL_TOLERANCE))
    if skill == "expert":
        return (1.0, 1.0)
    return None


def points(rate):
    """A rate in percent, with a tenth where it has one (a band's edge may fall between two points)."""
    return f"{100 * rate:.1f}".rstrip("0").rstrip(".")


def band_text(low, high):
    if high >= 1.0 - EDGE and low >= 1.0 - EDGE:
        return "100 %"
    if high >= 1.0 - EDGE:
        return f">= {points(low)} %"
    return f"{points(low)}-{points(high)} %"


def warnings(rows, skills):
    """One line for every level and skill whose pass rate leaves its band."""
    out = []
    for row in rows:
        for s in skills:
            b = row.get("bands", {}).get(s)
            if not b or s not in row["skills"]:
                continue
            rate = row["skills"][s]["pass_rate"]
            side = "below" if rate < b["low"] - EDGE else "above" if rate > b["high"] + EDGE else None
            if side:
                out.append(f"warning: {level_label(row)} {s} {points(rate)} % is {side} its band "
                           f"({band_text(b['low'], b['high'])})")
    return out


def later_target(index, first, count):
    """The casual pass rate aimed at for report row INDEX when the later cities' rows run from FIRST to
    COUNT - 1."""
    if count - first <= 1:
        return LATER_FIRST
    return LATER_FIRST + (LATER_LAST - LATER_FIRST) * (index - first) / (count - first - 1)


def row_band(skill, rows, index):
    """The band of SKILL at report row INDEX, and the casual target there: the first city's rows keep
    the bands of a one-city report; a later city asks nothing of the novice, keeps the expert at every
    level and holds the casual player near the later line (its first level, whose hit points cannot
    run out, only from below)."""
    city = rows[index].get("city", 0)
    if city == 0:
        first = [i for i, r in enumerate(rows) if r.get("city", 0) == 0]
        k, count = first.index(index), len(first)
        return band(skill, k, count), casual_target(k, count)
    later = [i for i, r in enumerate(rows) if r.get("city", 0) > 0]
    target = later_target(later.index(index), 0, len(later))
    if skill == "novice":
        return None, target
    if skill == "expert":
        return (1.0, 1.0), target
    if skill == "casual":
        high = 1.0 if rows[index].get("id", 0) == 0 else min(1.0, target + CASUAL_TOLERANCE)
        return (max(0.0, target - CASUAL_TOLERANCE), high), target
    return None, target


def add_bands(rows, skills):
    """Puts each skill's band (and the casual target) into the rows of a report."""
    for index, row in enumerate(rows):
        row["bands"] = {}
        for s in skills:
            b, target = row_band(s, rows, index)
            if b:
                row["bands"][s] = {"low": b[0], "high": b[1]}
        if "casual" in skills:
            row["casual_target"] = row_band("casual", rows, index)[1]
    return rows


def level_label(row):
    """"level 5" in the first city; "level 17 (city 2, level 5)" after it."""
    number = row.get("index", row["id"]) + 1
    if row.get("city", 0) == 0:
        return f"level {number}"
    return f"level {number} (city {row['city'] + 1}, level {row['id'] + 1})"


def city_levels(prices, cities, levels, generated=0):
    """The levels to play, city by city: the first CITIES cities (0: all) and the first LEVELS levels of
    each (0: all), each with its city and its place in the report; then, when the last city is among
    them, its first GENERATED levels past the authored ones (the game makes them from their numbers)."""
    out = []
    listed = prices.get("cities") or [{"id": 0, "levels": prices["levels"]}]
    chosen = listed[: cities] if cities else listed
    for city in chosen:
        for level in city["levels"][: levels] if levels else city["levels"]:
            out.append(dict(level, city=city["id"], index=len(out)))
    if generated > 0 and chosen and chosen[-1] is listed[-1] and listed[-1]["levels"]:
        last = listed[-1]["levels"]
        authored = sum(len(c["levels"]) for c in listed)
        for k in range(generated):
            number = authored + k + 1
            out.append({"id": last[-1]["id"] + 1 + k, "name": f"第{number}关", "seconds": last[-1]["seconds"],
                        "city": listed[-1]["id"], "index": len(out), "generated": True})
    return out


def city_first_animal(row, prices, animal, k):
    """The farm animal whose next price stands beside report row K, and which unit of it: the first
    kind of the row's own city's farm and the row's level within its city; for a report without cities,
    ANIMAL and K."""
    cities = prices.get("cities") or []
    city = row.get("city")
    if city is None or city >= len(cities) or not cities[city].get("farm_animals"):
        return animal, k
    first = cities[city]["farm_animals"][0]
    return (prices["farm"][first] if first < len(prices["farm"]) else None), row["id"]


def city_spend(rows, city, skills):
    """The gold a player reaching CITY spends on the truck and the weapon: the share SPEND_SHARE of what
    the casual player (else the first skill) earned in the earlier cities, each level played
    1 / pass rate times (at most MAX_TRIES) at its mean gold."""
    who = "casual" if "casual" in skills else skills[0]
    earned = 0.0
    for row in rows:
        if row.get("city", 0) >= city:
            continue
        got = row["skills"][who]
        tries = min(MAX_TRIES, 1.0 / got["pass_rate"]) if got["pass_rate"] > 0 else MAX_TRIES
        earned += got["mean_gold"] * tries
    return int(SPEND_SHARE * earned)


def default_jobs():
    """The cores this process may run on (taskset, cgroups), not all the machine's."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


class Progress:
    """A progress bar on the terminal (a line now and then when the output is not a terminal)."""

    def __init__(self, total, stream=sys.stderr, unit="plays"):
        self.total, self.done, self.failed = total, 0, 0
        self.unit = unit
        self.stream, self.start = stream, time.monotonic()
        self.tty = stream.isatty()
        self.lock = threading.Lock()
        self.last_line = -1.0

    def step(self, ok):
        with self.lock:
            self.done += 1
            self.failed += 0 if ok else 1
            self.draw()

    def draw(self, final=False):
        elapsed = time.monotonic() - self.start
        rate = self.done / elapsed if elapsed > 0 else 0.0
        left = (self.total - self.done) / rate if rate > 0 else 0.0
        width = 40
        filled = int(width * self.done / max(1, self.total))
        text = (f"[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total} {self.unit}, "
                f"{elapsed:5.0f} s, {left:4.0f} s left" + (f", {self.failed} failed" if self.failed else ""))
        if self.tty:
            self.stream.write("\r" + text + ("\n" if final else ""))
            self.stream.flush()
        elif final or elapsed - self.last_line >= 10.0:
            self.last_line = elapsed
            self.stream.write(text + "\n")
            self.stream.flush()


def play(game, assets, test_config, level, skill, seed, workdir, city=0, spend=0):
    """One headless play of LEVEL of CITY at SKILL, with SPEND gold spent first; its report's level
    entry, or an error text."""
    data = tempfile.mkdtemp(prefix=f"c{city}l{level}-{skill}-", dir=workdir)
    report = os.path.join(data, "report.json")
    cmd = [game, "--headless", "--seed", str(seed), "--play-level", str(level), "--unlock-to", str(level),
           "--autoplay", "--autoplay-skill", skill, "--report", report, "--data-dir", data]
    if city:
        cmd += ["--city", str(city)]
    if spend:
        cmd += ["--spend", str(spend)]
    if assets:
        cmd += ["--assets", assets]
    if test_config:
        cmd.append("--test-config")
    try:
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=600)
        if run.returncode != 0:
            return None, f"exit status {run.returncode}: {run.stderr.strip()[-300:]}"
        with open(report, encoding="utf-8") as f:
            levels = json.load(f)["levels"]
        if len(levels) != 1 or levels[0]["id"] != level:
            return None, f"the report lists {len(levels)} levels instead of level {level}"
        return levels[0], None
    except (OSError, ValueError, KeyError, subprocess.TimeoutExpired) as e:
        return None, str(e)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def summarise(results, levels, skills, plays, spends=None):
    rows = []
    for level in levels:
        city = level.get("city", 0)
        row = {"id": level["id"], "name": level["name"], "seconds": level["seconds"], "skills": {}}
        if "index" in level:
            row.update(city=city, index=level["index"], spend=(spends or {}).get(city, 0))
        for skill in skills:
            got = [r for r in results.get((city, level["id"], skill), []) if r]
            n = len(got)
            passes = sum(1 for r in got if r["pass"])
            mean = (lambda key: sum(r[key] for r in got) / n) if n else (lambda key: 0.0)
            hp_max = max((r["hp_max"] for r in got), default=0)
            row["skills"][skill] = {
                "plays": n,
                "passes": passes,
                "pass_rate": passes / n if n else 0.0,
                "mean_hp": mean("hp"),
                "hp_max": hp_max,
                "mean_hp_fraction": (sum(r["hp"] / r["hp_max"] for r in got if r["hp_max"] > 0) / n) if n else 0.0,
                "mean_score": mean("score"),
                "mean_gold": mean("gold"),
                "mean_stars": mean("stars"),
            }
        rows.append(row)
    pellorin_report.add_intervals(rows, skills)
    return add_bands(rows, skills)


def economy(rows, prices, skills):
    """The gold each level pays next to the price of the purchase a player would make next, buying one
    truck level, one upgrade of the first special weapon and one animal of the first farm kind after
    every level; and how many levels of casual (else the first skill's) gold each one takes."""
    weapon = next((w for w in prices["weapons"] if w["size"]), None)
    animal = prices["farm"][0] if prices["farm"] else None
    who = "casual" if "casual" in skills else skills[0]
    out = {"start_gold": prices["start_gold"], "gold_of": who, "weapon": weapon["name"] if weapon else None,
           "animal": animal["name"] if animal else None, "levels": []}
    for k, row in enumerate(rows):
        entry = {"id": row["id"], "gold": {s: row["skills"][s]["mean_gold"] for s in skills}, "next": {}}
        # A later city's farm is its own: its first kind, one animal after each of the city's levels.
        own, n = city_first_animal(row, prices, animal, k)
        offers = {
            "truck": prices["truck"][k]["price"] if k < len(prices["truck"]) else None,
            "weapon_size": weapon["size"][k] if weapon and k < len(weapon["size"]) else None,
            "weapon_duration": weapon["duration"][k] if weapon and k < len(weapon["duration"]) else None,
            "farm_animal": own["prices"][n] if own and n < len(own["prices"]) else None,
        }
        gold = entry["gold"][who]
        for name, price in offers.items():
            entry["next"][name] = {"price": price,
                                   "levels": (price / gold) if price is not None and gold > 0 else None}
        out["levels"].append(entry)
    return out


# The chart's words, in one language at a time.
LABELS = {
    "en": {
        "title": "Pellorin balance: {plays} plays per level and skill (later cities with what the earlier paid for)",
        "skill": {"novice": "novice", "casual": "casual", "expert": "expert"},
        "band": {"novice": "novice band (>= 80 % on 1-3, >= 50 % on 4-6)", "casual": "casual target ±10",
                 "expert": "expert target (100 %)"},
        "passed": "levels passed (%)",
        "hp": "hit points left (% of the truck's)",
        "gold_paid": "gold paid ({skill})",
        "price": "price: {what}",
        "truck": "next truck level",
        "weapon_size": "next size upgrade of the first special weapon",
        "farm_animal": "next animal of the first farm kind (each city's own farm)",
        "gold": "gold",
        "level": "level (one purchase of each kind after every level)",
        "city": "city {city}: {spend} gold spent",
    },
    "zh": {
        "title": "Pellorin 平衡：每关每种水平 {plays} 局（之后的城市带着之前所买）",
        "skill": {"novice": "新手", "casual": "普通玩家", "expert": "高手"},
        "band": {"novice": "新手目标（1-3 关 ≥ 80 %，4-6 关 ≥ 50 %）", "casual": "普通玩家目标 ±10",
                 "expert": "高手目标（100 %）"},
        "passed": "过关率（%）",
        "hp": "剩余生命（卡车的 %）",
        "gold_paid": "所得金币（{skill}）",
        "price": "价格：{what}",
        "truck": "下一级卡车",
        "weapon_size": "下一次{weapon}尺寸升级",
        "farm_animal": "下一只{animal}（各城市自己的农场）",
        "gold": "金币",
        "level": "关卡（每关之后每种各买一次）",
        "city": "第{city}座城市：已花 {spend} 金币",
    },
}


def draw(rows, econ, skills, plays, path, lang="en"):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    # Chinese labels need a font that has them; the game's own font does.
    matplotlib.rcParams["font.sans-serif"] = ["WenQuanYi Micro Hei", "DejaVu Sans"]
    matplotlib.rcParams["svg.fonttype"] = "path"
    matplotlib.rcParams["svg.hashsalt"] = "pellorin"  # the same numbers give the same file
    words = LABELS[lang]

    x = [r.get("index", r["id"]) + 1 for r in rows]
    colours = {"novice": "#d95f02", "casual": "#1b9e77", "expert": "#7570b3"}
    fig, (top, mid, low) = plt.subplots(3, 1, figsize=(9, 12), sharex=True)
    fig.suptitle(words["title"].format(plays=plays))

    # Each skill's band: shaded where it has a floor and a ceiling, a dashed floor line for the novice.
    for s in skills:
        lows = [100 * r["bands"][s]["low"] if s in r.get("bands", {}) else float("nan") for r in rows]
        highs = [100 * r["bands"][s]["high"] if s in r.get("bands", {}) else float("nan") for r in rows]
        if all(v != v for v in lows):
            continue
        if s == "casual":
            top.fill_between(x, lows, highs, color=colours[s], alpha=0.12, label=words["band"][s])
        else:
            top.step(x, lows, where="mid", color=colours[s], linestyle="--", alpha=0.7, label=words["band"][s])
    for s in skills:
        name = words["skill"][s]
        # Each pass rate with its 95 % Wilson interval.
        rates = [r["skills"][s]["pass_rate"] for r in rows]
        ci = [pellorin_report.wilson(r["skills"][s]["passes"], r["skills"][s]["plays"]) for r in rows]
        top.errorbar(x, [100 * v for v in rates], yerr=[[100 * (v - c[0]) for v, c in zip(rates, ci)],
                                                        [100 * (c[1] - v) for v, c in zip(rates, ci)]],
                     marker="o", color=colours.get(s), capsize=2, label=name)
        mid.plot(x, [100 * r["skills"][s]["mean_hp_fraction"] for r in rows], marker="s",
                 color=colours.get(s), label=name)
    # Where a later city begins, and what its player bought with the earlier cities' gold.
    for r, at in zip(rows, x):
        if r.get("city", 0) > 0 and r["id"] == 0:
            for ax in (top, mid, low):
                ax.axvline(at - 0.5, color="#888888", linewidth=1, linestyle=":")
            top.text(at - 0.3, 2, words["city"].format(city=r["city"] + 1, spend=r.get("spend", 0)),
                     fontsize="x-small", va="bottom", rotation=90)
    top.set_ylabel(words["passed"])
    top.set_ylim(-3, 103)
    top.grid(alpha=0.3)
    top.legend(loc="lower left", fontsize="small")
    mid.set_ylabel(words["hp"])
    mid.set_ylim(-3, 103)
    mid.grid(alpha=0.3)
    mid.legend(loc="lower left")

    width = 0.8 / max(1, len(skills))
    for i, s in enumerate(skills):
        low.bar([v - 0.4 + width * (i + 0.5) for v in x], [e["gold"][s] for e in econ["levels"]], width,
                color=colours.get(s), alpha=0.55, label=words["gold_paid"].format(skill=words["skill"][s]))
    styles = {"truck": "k-", "weapon_size": "k--", "farm_animal": "k:"}
    for key in styles:
        ys = [e["next"][key]["price"] for e in econ["levels"]]
        if any(y is not None for y in ys):
            what = words[key].format(weapon=econ.get("weapon") or "", animal=econ.get("animal") or "")
            low.plot(x, [y if y is not None else float("nan") for y in ys], styles[key], marker=".",
                     label=words["price"].format(what=what))
    low.set_ylabel(words["gold"])
    low.set_xlabel(words["level"])
    low.set_xticks(x)
    low.grid(alpha=0.3)
    low.legend(loc="upper left", fontsize="small")
    # The words under the chart: which levels leave their band, for which skill.
    said = pellorin_report.band_lines(rows, skills, lang)
    note = "\n".join(said[:12]) + (f"\n… (+{len(said) - 12})" if len(said) > 12 else "") if said else \
        pellorin_report.BAND_WORDS[lang]["none"]
    fig.text(0.01, 0.003, note, fontsize=7, va="bottom", ha="left")
    fig.tight_layout(rect=(0, min(0.25, 0.012 + 0.011 * (min(len(said), 13) + 1)), 1, 1))
    fig.savefig(path, format="svg", metadata={"Date": None})
    plt.close(fig)


def cell_ci(s):
    """A pass rate's 95 % interval as the table shows it: 83-98."""
    low, high = pellorin_report.wilson(s["passes"], s["plays"])
    return f"{100 * low:.0f}-{100 * high:.0f}"


def print_table(rows, skills):
    print(f"{'level':>5}  " + "  ".join(f"{s:>24}" for s in skills) + ("  casual target" if "casual" in skills else ""))
    for r in rows:
        cells = "  ".join(f"{100 * r['skills'][s]['pass_rate']:5.0f}% ({cell_ci(r['skills'][s])}) hp "
                          f"{100 * r['skills'][s]['mean_hp_fraction']:3.0f}%" for s in skills)
        target = f"  {100 * r['casual_target']:9.0f}%" if "casual_target" in r else ""
        print(f"{r.get('index', r['id']) + 1:>5}  {cells}{target}")


def redraw(path, out, lang):
    """Chart, table and warnings again from an earlier report; its bands are worked out anew."""
    try:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        rows, skills, econ = report["levels"], report["skills"], report["economy"]
        add_bands(rows, skills)
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"pellorin_balance: cannot read {path}: {e}", file=sys.stderr)
        return 2
    os.makedirs(out, exist_ok=True)
    svg_path = os.path.join(out, "balance.svg")
    draw(rows, econ, skills, report.get("plays", 0), svg_path, lang)
    print_table(rows, skills)
    print(f"wrote {svg_path}")
    for line in warnings(rows, skills):
        print(line)
    return 0


def play_city(game, args, levels, skills, spend, workdir, results, failures, progress):
    """Every play of LEVELS (one city's) at every skill, SPEND gold spent first, in parallel; the results
    go to RESULTS by (city, level, skill), the plays that did not finish to FAILURES."""
    jobs = [(l["city"], l["id"], s, args.seed + i) for l in levels for s in skills for i in range(args.plays)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, game, args.assets, args.test_config, lv, sk, seed, workdir, city, spend):
                   (city, lv, sk, seed) for city, lv, sk, seed in jobs}
        for f in concurrent.futures.as_completed(futures):
            city, lv, sk, seed = futures[f]
            entry, error = f.result()
            results.setdefault((city, lv, sk), []).append(entry)
            if error:
                failures.append({"city": city, "level": lv, "skill": sk, "seed": seed, "error": error})
            progress.step(error is None)


def main(argv=None):
    ap = argparse.ArgumentParser(description="Plays every level of every city at each skill of the "
                                 "built-in player and writes balance.json and balance.svg.")
    ap.add_argument("--plays", type=int, default=50, help="plays of every level at every skill (default 50)")
    ap.add_argument("--skills", default=",".join(SKILLS), help="comma-separated skills (default all three)")
    ap.add_argument("--levels", type=int, default=0, help="only the first K levels of each city (default all)")
    ap.add_argument("--cities", type=int, default=0, help="only the first C cities (default all)")
    ap.add_argument("--generated", type=int, default=2,
                    help="also the first G levels generated past the last city's authored ones (default 2)")
    ap.add_argument("--jobs", type=int, default=default_jobs(),
                    help="games at a time (default: the cores this process may use)")
    ap.add_argument("--out", default=".", help="folder for balance.json and balance.svg (default .)")
    ap.add_argument("--seed", type=int, default=1, help="first seed; play i of a level uses seed + i")
    ap.add_argument("--test-config", action="store_true", help="the test settings (short levels)")
    ap.add_argument("--pellorin", help="the game's program (default: the one built beside this tool)")
    ap.add_argument("--economy", help="the pellorin_economy program (default: beside this tool)")
    ap.add_argument("--assets", help="the game's assets folder (default: the game's own)")
    ap.add_argument("--lang", choices=sorted(LABELS), default="en", help="language of the chart (default en)")
    ap.add_argument("--from-json", metavar="FILE",
                    help="draw the chart and print the table and warnings of an earlier balance.json, no plays")
    # ---- a week of play, and two reports side by side ----
    ap.add_argument("--days", type=int, default=0,
                    help="simulate N days of play instead: visits with the wall clock moved between them "
                         "(writes progress.json and progress.svg)")
    ap.add_argument("--players", type=int, default=50, help="with --days: players per skill (default 50)")
    ap.add_argument("--visit-hours", default="8,13,20",
                    help="with --days: the hours of the day the player comes back (default 8,13,20)")
    ap.add_argument("--visit-minutes", type=float, default=10.0, help="with --days: minutes a visit lasts (default 10)")
    ap.add_argument("--buy", choices=("cheapest", "none"), default="cheapest",
                    help="with --days: cheapest (the cheapest useful upgrade first, default) or none")
    ap.add_argument("--ads", choices=("all", "none"), default="all",
                    help="with --days: the player watches every advert offered (all, default) or none")
    ap.add_argument("--start", type=int, default=pellorin_progress.DEFAULT_START,
                    help="with --days: Unix time of the first day's midnight (default a fixed Monday)")
    ap.add_argument("--compare", nargs=2, metavar=("A.json", "B.json"),
                    help="draw two balance reports on one chart (compare.svg) and name the levels that moved")
    args = ap.parse_args(argv)
    if args.compare:
        return pellorin_report.compare(args.compare[0], args.compare[1], args.out, args.lang)

    skills = [s.strip() for s in args.skills.split(",") if s.strip()]
    bad = [s for s in skills if s not in SKILLS]
    if bad or not skills:
        ap.error(f"--skills: expected some of {', '.join(SKILLS)}, got {args.skills!r}")
    if args.plays < 1 or args.jobs < 1 or args.levels < 0 or args.cities < 0:
        ap.error("--plays and --jobs must be at least 1, --levels and --cities 0 or more")
    if args.from_json:
        return redraw(args.from_json, args.out, args.lang)
    if args.days < 0 or args.days > 365 or args.players < 1:
        ap.error("--days must be 0 to 365 and --players at least 1")
    game = find_program("pellorin", args.pellorin)
    econ_tool = find_program("pellorin_economy", args.economy) or build_in_tree("pellorin_economy", args.economy)
    if not game or not econ_tool:
        missing = "pellorin" if not game else "pellorin_economy"
        print(f"pellorin_balance: cannot find the {missing} program (build the project, or name it "
              f"with --{'pellorin' if not game else 'economy'})", file=sys.stderr)
        return 2
    cmd = [econ_tool] + (["--assets", args.assets] if args.assets else []) + (
        ["--test-config"] if args.test_config else [])
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        print(f"pellorin_balance: {run.stderr.strip()}", file=sys.stderr)
        return 2
    prices = json.loads(run.stdout)
    if args.days:
        args.skill_list = skills
        return pellorin_progress.simulate(args, game, prices, Progress)
    levels = city_levels(prices, args.cities, args.levels, args.generated)
    if not levels:
        print("pellorin_balance: the cities have no levels", file=sys.stderr)
        return 2

    progress = Progress(len(levels) * len(skills) * args.plays)
    results, failures, spends = {}, [], {}
    os.makedirs(args.out, exist_ok=True)
    # The plays' data folders on a memory disk where there is one: every save is made durable on disk,
    # and thousands of short games would otherwise wait on the disk rather than play.
    shm = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
    workdir = tempfile.mkdtemp(prefix="pellorin-balance-", dir=shm)
    started = time.monotonic()
    try:
        for city in sorted({l["city"] for l in levels}):
            # What this city's player bought comes from the gold measured in the cities before it.
            spends[city] = city_spend(summarise(results, [l for l in levels if l["city"] < city], skills,
                                                args.plays), city, skills) if city else 0
            play_city(game, args, [l for l in levels if l["city"] == city], skills, spends[city], workdir,
                      results, failures, progress)
    except KeyboardInterrupt:
        print("\npellorin_balance: stopped", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    progress.draw(final=True)

    rows = summarise(results, levels, skills, args.plays, spends)
    econ = economy(rows, prices, skills)
    notes = warnings(rows, skills)
    report = {"plays": args.plays, "skills": skills, "seed": args.seed,
              "config": "test" if args.test_config else "production",
              "cities": sorted(spends), "spend": {str(c): g for c, g in sorted(spends.items())},
              "profile": "levels before each one passed; nothing bought in the first city; in a later city, "
                         f"{int(100 * SPEND_SHARE)} % of the casual gold of the earlier cities (each level played "
                         f"1 / pass rate times, at most {MAX_TRIES}) spent on truck levels and weapon upgrades, "
                         "cheapest first",
              "wall_seconds": round(time.monotonic() - started, 1), "levels": rows, "economy": econ,
              "warnings": notes, "failures": failures}
    json_path, svg_path = os.path.join(args.out, "balance.json"), os.path.join(args.out, "balance.svg")
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump(report, f, ensure_ascii=False, indent=2)
        f.write("\n")
    draw(rows, econ, skills, args.plays, svg_path, args.lang)
    print_table(rows, skills)
    print(f"wrote {json_path} and {svg_path}")
    for line in notes:
        print(line)
    for fail in failures[:10]:
        print(f"pellorin_balance: city {fail.get('city', 0) + 1} level {fail['level'] + 1} {fail['skill']} "
              f"seed {fail['seed']}: {fail['error']}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
