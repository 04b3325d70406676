"""The balance report's judgements: confidence ranges of pass rates (Wilson score intervals), which
levels moved between two reports (Newcombe's interval of the difference), and the comparison chart of
two reports (pellorin_balance --compare A.json B.json)."""

import json
import math
import os
import sys

Z95 = 1.959963984540054


def wilson(passes, plays, z=Z95):
    """The 95 % Wilson score interval (low, high) of a pass rate of PASSES in PLAYS; (0, 1) without plays."""
    if plays <= 0:
        return 0.0, 1.0
    p = passes / plays
    denom = 1 + z * z / plays
    centre = (p + z * z / (2 * plays)) / denom
    half = z * math.sqrt(p * (1 - p) / plays + z * z / (4 * plays * plays)) / denom
    # Exact ends where the rate sits on one: rounding must not put 1 outside its own interval.
    return (0.0 if passes == 0 else max(0.0, centre - half)), (1.0 if passes == plays else min(1.0, centre + half))


def difference_interval(a, b, z=Z95):
    """Newcombe's 95 % interval of rate(b) - rate(a), each given as (passes, plays)."""
    (pa, na), (pb, nb) = a, b
    ra, rb = pa / na, pb / nb
    la, ua = wilson(pa, na, z)
    lb, ub = wilson(pb, nb, z)
    d = rb - ra
    return d - math.sqrt((rb - lb) ** 2 + (ua - ra) ** 2), d + math.sqrt((ub - rb) ** 2 + (ra - la) ** 2)


def add_intervals(rows, skills):
    """Puts each pass rate's Wilson interval into its row (pass_low, pass_high)."""
    for row in rows:
        for s in skills:
            r = row["skills"].get(s)
            if r and r.get("plays"):
                r["pass_low"], r["pass_high"] = wilson(r["passes"], r["plays"])
    return rows


def moved_levels(a, b):
    """Levels and skills whose pass rate moved between reports A and B beyond chance: the 95 %
    interval of the difference leaves out 0. Each as (level id, skill, rate A, rate B, low, high)."""
    out = []
    by_id = {row["id"]: row for row in a["levels"]}
    for row in b["levels"]:
        old = by_id.get(row["id"])
        if not old:
            continue
        for s, new in row["skills"].items():
            was = old["skills"].get(s)
            if not was or not was.get("plays") or not new.get("plays"):
                continue
            low, high = difference_interval((was["passes"], was["plays"]), (new["passes"], new["plays"]))
            if low > 0 or high < 0:
                out.append((row["id"], s, was["passes"] / was["plays"], new["passes"] / new["plays"], low, high))
    return out


WORDS = {
    "en": {
        "title": "Pellorin balance: {a} against {b}",
        "skill": {"novice": "novice", "casual": "casual", "expert": "expert"},
        "passed": "levels passed (%, 95 % interval)",
        "level": "level",
        "moved": "moved: {items}",
        "none_moved": "no level moved beyond chance",
        "up": "up", "down": "down",
        "line": "level {level} {skill}: {a} % → {b} % ({way}, difference {low:+.0f} to {high:+.0f} points)",
    },
    "zh": {
        "title": "Pellorin 平衡：{a} 对比 {b}",
        "skill": {"novice": "新手", "casual": "普通玩家", "expert": "高手"},
        "passed": "过关率（%，95 % 区间）",
        "level": "关卡",
        "moved": "有变化：{items}",
        "none_moved": "没有超出偶然范围的变化",
        "up": "上升", "down": "下降",
        "line": "第 {level} 关 {skill}：{a} % → {b} %（{way}，差 {low:+.0f} 到 {high:+.0f} 个百分点）",
    },
}
COLOURS = {"novice": "#d95f02", "casual": "#1b9e77", "expert": "#7570b3"}


def moved_lines(moved, lang):
    w = WORDS[lang]
    return [w["line"].format(level=lv + 1, skill=w["skill"].get(s, s), a=round(100 * ra), b=round(100 * rb),
                             way=w["up"] if rb > ra else w["down"], low=100 * lo, high=100 * hi)
            for lv, s, ra, rb, lo, hi in moved]


def draw_compare(a, b, names, moved, path, lang):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    matplotlib.rcParams["font.sans-serif"] = ["WenQuanYi Micro Hei", "DejaVu Sans"]
    matplotlib.rcParams["svg.fonttype"] = "path"
    matplotlib.rcParams["svg.hashsalt"] = "pellorin"
    w = WORDS[lang]
    skills = [s for s in b["skills"] if s in a["skills"]]
    fig, ax = plt.subplots(1, 1, figsize=(10, 6.5))
    fig.suptitle(w["title"].format(a=names[0], b=names[1]))
    for report, style, name, shift in ((a, "--", names[0], -0.08), (b, "-", names[1], 0.08)):
        add_intervals(report["levels"], skills)
        for s in skills:
            rows = [r for r in report["levels"] if s in r["skills"]]
            xs = [r["id"] + 1 + shift for r in rows]
            ys = [100 * r["skills"][s]["pass_rate"] for r in rows]
            lo = [100 * (r["skills"][s]["pass_rate"] - r["skills"][s].get("pass_low", r["skills"][s]["pass_rate"]))
                  for r in rows]
            hi = [100 * (r["skills"][s].get("pass_high", r["skills"][s]["pass_rate"]) - r["skills"][s]["pass_rate"])
                  for r in rows]
            ax.errorbar(xs, ys, yerr=[lo, hi], fmt="o" + style, color=COLOURS.get(s), capsize=2,
                        alpha=0.55 if style == "--" else 1.0, label=f"{w['skill'].get(s, s)} · {name}")
    for lv, s, ra, rb, _, _ in moved:
        ax.annotate("", xy=(lv + 1.08, 100 * rb), xytext=(lv + 0.92, 100 * ra),
                    arrowprops={"arrowstyle": "->", "color": COLOURS.get(s), "lw": 1.5})
    ax.set_ylim(-3, 103)
    ax.set_ylabel(w["passed"])
    ax.set_xlabel(w["level"])
    ax.set_xticks(sorted({r["id"] + 1 for r in b["levels"]}))
    ax.grid(alpha=0.3)
    ax.legend(loc="lower left", fontsize="x-small", ncol=2)
    lines = moved_lines(moved, lang)
    text = w["moved"].format(items="") + "\n" + "\n".join(lines[:14]) if lines else w["none_moved"]
    if len(lines) > 14:
        text += f"\n… (+{len(lines) - 14})"
    fig.text(0.01, 0.005, text, fontsize=7, va="bottom", ha="left")
    fig.tight_layout(rect=(0, min(0.4, 0.04 + 0.0165 * (min(len(lines), 15) + 1)), 1, 1))
    fig.savefig(path, format="svg", metadata={"Date": None})
    plt.close(fig)


def compare(path_a, path_b, out, lang):
    reports = []
    for path in (path_a, path_b):
        try:
            with open(path, encoding="utf-8") as f:
                r = json.load(f)
            if r.get("kind") == "progress" or not isinstance(r.get("levels"), list):
                raise ValueError("it is not a balance report of levels (a progress report has no pass rates)")
            for row in r["levels"]:
                for s, v in row["skills"].items():
                    int(v["plays"]), int(v["passes"]), float(v["pass_rate"])
            reports.append(r)
        except (OSError, ValueError, KeyError, TypeError) as e:
            print(f"pellorin_balance: cannot compare {path}: {e}", file=sys.stderr)
            return 2
    a, b = reports
    names = (os.path.basename(path_a), os.path.basename(path_b))
    moved = moved_levels(a, b)
    os.makedirs(out, exist_ok=True)
    svg = os.path.join(out, "compare.svg")
    draw_compare(a, b, names, moved, svg, lang)
    json_path = os.path.join(out, "compare.json")
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump({"a": path_a, "b": path_b,
                   "moved": [{"level": lv, "skill": s, "rate_a": ra, "rate_b": rb, "difference_low": lo,
                              "difference_high": hi} for lv, s, ra, rb, lo, hi in moved]},
                  f, ensure_ascii=False, indent=2)
        f.write("\n")
    lines = moved_lines(moved, lang)
    print("\n".join(lines) if lines else WORDS[lang]["none_moved"])
    print(f"wrote {svg} and {json_path}")
    return 0


BAND_WORDS = {
    "en": {"skill": WORDS["en"]["skill"], "below": "below", "above": "above",
           "line": "level {level} {skill}: {rate} % ({low}-{high} %) is {side} its band {band}",
           "none": "every level is within each skill's band"},
    "zh": {"skill": WORDS["zh"]["skill"], "below": "低于", "above": "高于",
           "line": "第 {level} 关 {skill}：{rate} %（{low}-{high} %）{side}目标 {band}",
           "none": "每一关都在各水平的目标范围内"},
}


def band_lines(rows, skills, lang, edge=1e-9):
    """The chart's words: every level and skill whose pass rate leaves its band, with its interval."""
    w = BAND_WORDS[lang]
    out = []
    for row in rows:
        for s in skills:
            b = row.get("bands", {}).get(s)
            r = row["skills"].get(s)
            if not b or not r:
                continue
            rate = r["pass_rate"]
            side = "below" if rate < b["low"] - edge else "above" if rate > b["high"] + edge else None
            if not side:
                continue
            low, high = wilson(r["passes"], r["plays"]) if r.get("plays") else (rate, rate)
            band = (f"{round(100 * b['low'])}-{round(100 * b['high'])} %" if b["high"] < 1 - edge
                    else f">= {round(100 * b['low'])} %" if b["low"] < 1 - edge else "100 %")
            out.append(w["line"].format(level=row["id"] + 1, skill=w["skill"].get(s, s), rate=round(100 * rate),
                                        low=round(100 * low), high=round(100 * high), side=w[side], band=band))
    return out
