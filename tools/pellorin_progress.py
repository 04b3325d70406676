"""Progression simulator of the balance report (pellorin_balance --days N): the real game, headless,
played by the built-in player of each skill through visits with the wall clock moved between them, so
that the offline income, the farm, the daily check-in and the radio pay as they would.

Every simulated player has a data folder of its own that lives through all its visits. A visit is one
headless run (`--now T --autoplay --autoplay-skill S --autoplay-buy POLICY --frames N`): the game
starts at the visit's time, pays the time away, and the built-in player plays level after level and
shops between them by the policy until the visit's minutes are up. Its report says where the gold came
from (levels, farm, offline, check-in, radio, adverts), what was bought and where the player stands.

Buying policy `cheapest` (default): between levels, while the gold reaches it, buy the cheapest useful
thing on offer (the next truck level, the next animal of an unlocked farm kind, the next size or
duration level of an owned weapon). `none` buys nothing. With `--ads all` (default) the player watches
every advert offered (the radio's prizes, the doubled settlement, the tripled offline income) and the
videos complete at once; `--ads none` watches none.
"""

import concurrent.futures
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCES = ("level", "farm", "offline", "checkin", "radio", "advert", "other")
# A Monday, 00:00 UTC: every simulation starts at the same time, so its check-ins fall on the same days.
DEFAULT_START = 1798329600
FRAMES_PER_SECOND = 60


def mean_ci(values):
    """Mean of VALUES with a 95 % interval of the mean (normal approximation; the values themselves
    when there are fewer than two)."""
    n = len(values)
    if n == 0:
        return {"mean": 0.0, "low": 0.0, "high": 0.0, "n": 0}
    m = statistics.fmean(values)
    if n < 2:
        return {"mean": m, "low": m, "high": m, "n": n}
    half = 1.96 * statistics.stdev(values) / math.sqrt(n)
    return {"mean": m, "low": m - half, "high": m + half, "n": n}


def visit_times(start, days, hours):
    """(day, visit, unix seconds) of every visit: on each day at each of HOURS (local hours of the UTC
    day the game sees)."""
    return [(d, v, start + d * 86400 + int(h * 3600)) for d in range(days) for v, h in enumerate(hours)]


def play_visit(game, assets, data, skill, seed, now, frames, policy, ads, test_config, workdir):
    report = os.path.join(workdir, f"visit-{os.getpid()}-{seed}-{now}.json")
    cmd = [game, "--headless", "--data-dir", data, "--seed", str(seed), "--now", str(now), "--autoplay",
           "--autoplay-skill", skill, "--autoplay-buy", policy, "--frames", str(frames), "--report", report]
    cmd += ["--ads", "instant", "--autoplay-ads"] if ads == "all" else ["--ads", "none"]
    if assets:
        cmd += ["--assets", assets]
    if test_config:
        cmd.append("--test-config")
    try:
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=900)
        if run.returncode != 0:
            return None, f"exit status {run.returncode}: {run.stderr.strip()[-300:]}"
        with open(report, encoding="utf-8") as f:
            return json.load(f), None
    except (OSError, ValueError, subprocess.TimeoutExpired) as e:
        return None, str(e)
    finally:
        try:
            os.remove(report)
        except OSError:
            pass


def play_player(game, args, skill, index, visits, frames, workdir, progress):
    """All the visits of one player; a list of per-visit summaries, and the first failure (or None)."""
    data = tempfile.mkdtemp(prefix=f"{skill}-{index}-", dir=workdir)
    out = []
    try:
        for n, (day, visit, now) in enumerate(visits):
            seed = args.seed + index * 1000 + n
            report, error = play_visit(game, args.assets, data, skill, seed, now, frames, args.buy, args.ads,
                                       args.test_config, workdir)
            progress.step(error is None)
            if error:
                # The rest of this player's week cannot follow from a visit that failed.
                for _ in visits[n + 1:]:
                    progress.step(False)
                return out, {"skill": skill, "player": index, "day": day + 1, "visit": visit + 1, "error": error}
            prof = report.get("profile", {})
            out.append({
                "day": day, "visit": visit,
                "levels": len(report["levels"]),
                "passed": sum(1 for l in report["levels"] if l["pass"]),
                "gold": {s: report["gold_by_source"].get(s, 0.0) for s in SOURCES},
                "purchases": report.get("purchases", []),
                "gold_held": prof.get("gold", 0.0),
                "truck_level": prof.get("truck_level", 1),
                "city": prof.get("city", 0),
                "level": prof.get("level", 0),
                "farm": prof.get("farm", []),
            })
        return out, None
    finally:
        shutil.rmtree(data, ignore_errors=True)


def first_reached(player, value_of, target):
    """(day from 1, visit from 1 counted over the whole run) of the first visit at whose end
    value_of(visit) >= target; None when never."""
    for n, v in enumerate(player):
        if value_of(v) >= target:
            return v["day"] + 1, n + 1
    return None


def reach_summary(players, value_of, target):
    got = [r for r in (first_reached(p, value_of, target) for p in players) if r is not None]
    out = {"reached": len(got), "of": len(players)}
    if got:
        days = sorted(d for d, _ in got)
        visits = sorted(n for _, n in got)
        out.update({"median_day": statistics.median(days), "first_day": days[0], "last_day": days[-1],
                    "median_visit": statistics.median(visits), "first_visit": visits[0], "last_visit": visits[-1]})
    return out


def summarise(results, skills, days, prices):
    """Per skill and day: level and city reached, gold by source, gold held, truck level (means with
    95 % intervals); per skill the day each truck level and farm stage is reached."""
    out = {}
    truck_levels = [t["level"] for t in prices.get("truck", [])]
    farm_kinds = [a["name"] for a in prices.get("farm", [])]
    for skill in skills:
        players = results.get(skill, [])
        per_day = []
        for d in range(days):
            ends = [next((v for v in reversed(p) if v["day"] == d), None) for p in players]
            ends = [e for e in ends if e]
            visits = [[v for v in p if v["day"] == d] for p in players]
            gold = {s: mean_ci([sum(v["gold"][s] for v in vs) for vs in visits if vs]) for s in SOURCES}
            per_day.append({
                "day": d + 1,
                "players": len(ends),
                "level": mean_ci([e["level"] + 1 for e in ends]),  # as the game shows them, from 1
                "city": mean_ci([e["city"] + 1 for e in ends]),
                "truck_level": mean_ci([e["truck_level"] for e in ends]),
                "gold_held": mean_ci([e["gold_held"] for e in ends]),
                "levels_played": mean_ci([sum(v["levels"] for v in vs) for vs in visits if vs]),
                "gold": gold,
            })
        # Where the players stand at the end of every visit (the first day's climb is in its visits).
        per_visit = []
        for n in range(max((len(p) for p in players), default=0)):
            ends = [p[n] for p in players if n < len(p)]
            per_visit.append({"day": ends[0]["day"] + 1, "visit": ends[0]["visit"] + 1, "players": len(ends),
                              "level": mean_ci([e["level"] + 1 for e in ends]),
                              "truck_level": mean_ci([e["truck_level"] for e in ends]),
                              "gold_held": mean_ci([e["gold_held"] for e in ends])})
        truck = {str(lv): reach_summary(players, lambda v: v["truck_level"], lv) for lv in truck_levels}
        farm = {}
        for kind, name in enumerate(farm_kinds):
            def stage_of(v, kind=kind):
                return next((a["stage"] for a in v["farm"] if a["id"] == kind), 1)

            farm[name] = {str(stage): reach_summary(players, stage_of, stage) for stage in (2, 3)}
        out[skill] = {"players": len(players), "days": per_day, "visits": per_visit, "truck_level_day": truck,
                      "farm_stage_day": farm}
    return out


LABELS = {
    "en": {
        "title": "Pellorin over {days} day(s): {players} players per skill, {visits} visits of {minutes:g} min a day, buying {buy}",
        "skill": {"novice": "novice", "casual": "casual", "expert": "expert"},
        "source": {"level": "levels", "farm": "farm", "offline": "offline income", "checkin": "check-in",
                   "radio": "radio", "advert": "adverts", "other": "other"},
        "level": "level reached",
        "gold_day": "gold earned per day, by source (bars: novice, casual, expert)",
        "held": "gold held (log scale)",
        "truck": "truck level",
        "day": "day (points: the end of each visit)",
        "policy": {"cheapest": "the cheapest useful upgrade first", "none": "nothing"},
    },
    "zh": {
        "title": "Pellorin {days} 天：每种水平 {players} 名玩家，每天 {visits} 次、每次 {minutes:g} 分钟，购买：{buy}",
        "skill": {"novice": "新手", "casual": "普通玩家", "expert": "高手"},
        "source": {"level": "关卡", "farm": "农场", "offline": "离线收益", "checkin": "签到",
                   "radio": "广播", "advert": "广告", "other": "其他"},
        "level": "到达的关卡",
        "gold_day": "每天所得金币，按来源（柱：新手、普通玩家、高手）",
        "held": "持有金币（对数刻度）",
        "truck": "卡车等级",
        "day": "天（点：每次游玩结束时）",
        "policy": {"cheapest": "先买最便宜的有用升级", "none": "不买"},
    },
}
COLOURS = {"novice": "#d95f02", "casual": "#1b9e77", "expert": "#7570b3"}
SOURCE_COLOURS = {"level": "#4c72b0", "farm": "#55a868", "offline": "#8172b2", "checkin": "#ccb974",
                  "radio": "#c44e52", "advert": "#64b5cd", "other": "#999999"}


def draw(report, path, lang="en"):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    matplotlib.rcParams["font.sans-serif"] = ["WenQuanYi Micro Hei", "DejaVu Sans"]
    matplotlib.rcParams["svg.fonttype"] = "path"
    matplotlib.rcParams["svg.hashsalt"] = "pellorin"
    words = LABELS[lang]
    skills = report["skills"]
    days = report["days"]
    x = list(range(1, days + 1))
    fig, (lv, gold, held, truck) = plt.subplots(4, 1, figsize=(10, 15), sharex=True,
                                                gridspec_kw={"height_ratios": [1, 1.6, 1, 1]})
    fig.suptitle(words["title"].format(days=days, players=report["players"], visits=len(report["visit_hours"]),
                                       minutes=report["visit_minutes"],
                                       buy=words["policy"].get(report["buy"], report["buy"])), fontsize=11)

    per_day_visits = max(1, len(report["visit_hours"]))

    def band(ax, key):
        for s in skills:
            # At the end of every visit where the report has them (visit n of day d at d + n / visits),
            # else at the end of every day.
            rows = report["summary"][s].get("visits") or report["summary"][s]["days"]
            xs = [r["day"] - 1 + r["visit"] / per_day_visits if "visit" in r else r["day"] for r in rows]
            m = [r[key]["mean"] for r in rows]
            ax.plot(xs, m, marker="o", markersize=3, color=COLOURS[s], label=words["skill"][s])
            ax.fill_between(xs, [r[key]["low"] for r in rows], [r[key]["high"] for r in rows], color=COLOURS[s],
                            alpha=0.15)
        ax.grid(alpha=0.3)
        ax.legend(loc="upper left", fontsize="small")

    band(lv, "level")
    lv.set_ylabel(words["level"])
    # Gold by source: one stacked bar per skill and day.
    width = 0.8 / max(1, len(skills))
    for i, s in enumerate(skills):
        rows = report["summary"][s]["days"]
        bottom = [0.0] * days
        xs = [v - 0.4 + width * (i + 0.5) for v in x]
        for src in SOURCES:
            ys = [r["gold"][src]["mean"] for r in rows]
            if not any(ys):
                continue
            gold.bar(xs, ys, width * 0.95, bottom=bottom, color=SOURCE_COLOURS[src],
                     label=words["source"][src] if i == 0 else None, edgecolor="white", linewidth=0.3)
            bottom = [b + y for b, y in zip(bottom, ys)]
    gold.set_ylabel(words["gold_day"])
    gold.grid(alpha=0.3, axis="y")
    gold.legend(loc="upper left", fontsize="small", ncol=3)
    band(held, "gold_held")
    held.set_yscale("symlog", linthresh=100)
    held.set_ylabel(words["held"])
    band(truck, "truck_level")
    truck.set_ylabel(words["truck"])
    truck.set_xlabel(words["day"])
    truck.set_xticks(x)
    fig.tight_layout()
    fig.savefig(path, format="svg", metadata={"Date": None})
    plt.close(fig)


def notes(report):
    """Lines a designer reads: the day each skill reaches each truck level."""
    lines = []
    for s in report["skills"]:
        parts = []
        for lv, r in report["summary"][s]["truck_level_day"].items():
            if r["reached"] == 0:
                parts.append(f"{lv}: not within {report['days']} days")
            else:
                share = "" if r["reached"] == r["of"] else f" ({r['reached']} of {r['of']})"
                visit = f", visit {r['median_visit']:g}" if "median_visit" in r else ""
                parts.append(f"{lv}: day {r['median_day']:g}{visit}{share}")
        lines.append(f"{s}: truck level " + ", ".join(parts))
    return lines


def simulate(args, game, prices, progress_class):
    hours = [float(h) for h in args.visit_hours.split(",") if h.strip()]
    if not hours or any(h < 0 or h >= 24 for h in hours) or sorted(hours) != hours:
        print("pellorin_balance: --visit-hours takes rising hours of the day from 0 to 24, e.g. 8,13,20",
              file=sys.stderr)
        return 2
    if args.visit_minutes <= 0 or args.visit_minutes > 600:
        print("pellorin_balance: --visit-minutes must be above 0 and at most 600", file=sys.stderr)
        return 2
    skills = args.skill_list
    visits = visit_times(args.start, args.days, hours)
    frames = int(round(args.visit_minutes * 60 * FRAMES_PER_SECOND))
    progress = progress_class(len(skills) * args.players * len(visits), unit="visits")
    shm = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
    workdir = tempfile.mkdtemp(prefix="pellorin-progress-", dir=shm)
    results, failures = {s: [] for s in skills}, []
    started = time.monotonic()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {pool.submit(play_player, game, args, s, i, visits, frames, workdir, progress): (s, i)
                       for s in skills for i in range(args.players)}
            for f in concurrent.futures.as_completed(futures):
                s, _ = futures[f]
                player, failure = f.result()
                if failure:
                    failures.append(failure)
                else:
                    results[s].append(player)
    except KeyboardInterrupt:
        print("\npellorin_balance: stopped", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    progress.draw(final=True)
    report = {
        "kind": "progress", "days": args.days, "players": args.players, "skills": skills,
        "visit_hours": hours, "visit_minutes": args.visit_minutes, "buy": args.buy, "ads": args.ads,
        "start": args.start, "seed": args.seed, "config": "test" if args.test_config else "production",
        "wall_seconds": round(time.monotonic() - started, 1),
        "truck_prices": prices.get("truck", []),
        "summary": summarise(results, skills, args.days, prices), "failures": failures,
    }
    report["notes"] = notes(report)
    os.makedirs(args.out, exist_ok=True)
    json_path, svg_path = os.path.join(args.out, "progress.json"), os.path.join(args.out, "progress.svg")
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump(report, f, ensure_ascii=False, indent=2)
        f.write("\n")
    draw(report, svg_path, args.lang)
    print_table(report)
    print(f"wrote {json_path} and {svg_path}")
    for line in report["notes"]:
        print(line)
    for fail in failures[:10]:
        print(f"pellorin_balance: {fail['skill']} player {fail['player']} day {fail['day']} visit {fail['visit']}: "
              f"{fail['error']}", file=sys.stderr)
    return 1 if failures else 0


def print_table(report):
    print(f"{'day':>3}  {'skill':<7} {'level':>6} {'truck':>5} {'held':>9}  " +
          " ".join(f"{s:>8}" for s in SOURCES if s != "other"))
    for s in report["skills"]:
        for r in report["summary"][s]["days"]:
            print(f"{r['day']:>3}  {s:<7} {r['level']['mean']:6.1f} {r['truck_level']['mean']:5.1f} "
                  f"{r['gold_held']['mean']:9.0f}  " +
                  " ".join(f"{r['gold'][src]['mean']:8.0f}" for src in SOURCES if src != "other"))
