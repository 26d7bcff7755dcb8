#!/usr/bin/env python3
"""The balancing report: reads the autoplay bot's round lines, writes rounds.csv, draws the plots
with gnuplot and writes README.md with the figures. Run by scripts/balance."""

import argparse
import csv
import json
import math
import os
import re
import statistics
import subprocess
import sys

SKILLS = ["weak", "normal", "strong"]
# What the bot's levels mean (app/Autoplay.cpp, AutoplaySkill::Named).
SKILL_SETTINGS = {
    "weak": "shots stray 1.4 times the width of the gap the keeper leaves, the thumb lands up to 0.12 units off, "
    "0.6 s between touches",
    "normal": "shots anywhere in the gap the keeper leaves, the thumb on its mark, 0.35 s between touches",
    "strong": "shots in the middle 55 % of the gap the keeper leaves, the thumb on its mark, 0.25 s between touches, "
    "shoots at an angle with the ball up to 1.2 units off the goal's centre line (the others within 0.45)",
}
KINDS = ["goal", "longGoal", "crossbarGoal", "longCrossbarGoal", "dribbleGoal"]
LINE = re.compile(
    r"round (\d+): goals (\d+) \((.*)\), dollars (\d+), saves (\d+), misses (\d+), seconds ([\d.]+), shots (\d+), "
    r"shuttle from (\S+)"
)
ITEM_NAMES = {0: "ball", 1: "pitch", 2: "trail"}


def read_rounds(folder, skill, seed):
    rows = []
    path = os.path.join(folder, f"{skill}-{seed}.txt")
    with open(path) as f:
        for line in f:
            m = LINE.match(line.strip())
            if not m:
                continue
            kinds = dict((k, int(v)) for k, v in (p.split(" ") for p in m.group(3).split(", ")))
            rows.append(
                {
                    "skill": skill,
                    "seed": seed,
                    "round": int(m.group(1)),
                    "goals": int(m.group(2)),
                    **{k: kinds.get(k, 0) for k in KINDS},
                    "dollars": int(m.group(4)),
                    "seconds": float(m.group(7)),
                    "shots": int(m.group(8)),
                    "saves": int(m.group(5)),
                    "misses": int(m.group(6)),
                    "shuttle_from": "" if m.group(9) == "-" else int(m.group(9)),
                }
            )
    return rows


def percentile(values, q):
    if not values:
        return float("nan")
    ordered = sorted(values)
    # The nearest-rank percentile: a value a round actually had.
    rank = max(1, math.ceil(q / 100 * len(ordered)))
    return ordered[rank - 1]


def summary(values):
    return statistics.mean(values), statistics.median(values), percentile(values, 90)


def gnuplot(script, out):
    subprocess.run(["gnuplot"], input=script, text=True, check=True, cwd=out)


def histogram_data(rows_by_skill, field, width, out, name):
    """One column per skill: the share of rounds in each bin."""
    top = max((r[field] for rows in rows_by_skill.values() for r in rows), default=0)
    bins = int(top // width) + 1
    with open(os.path.join(out, name), "w") as f:
        f.write("# bin " + " ".join(SKILLS) + "\n")
        for b in range(bins):
            shares = []
            for s in SKILLS:
                rows = rows_by_skill[s]
                n = sum(1 for r in rows if int(r[field] // width) == b)
                shares.append(100.0 * n / len(rows) if rows else 0)
            f.write(f"{b * width} " + " ".join(f"{x:.3f}" for x in shares) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", required=True)
    ap.add_argument("--rounds", type=int, required=True)
    ap.add_argument("--per", type=int, required=True)
    ap.add_argument("--shop", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()

    seeds = sorted({int(n.split("-")[1].split(".")[0]) for n in os.listdir(a.runs) if n.endswith(".txt")})
    players = {s: {seed: read_rounds(a.runs, s, seed) for seed in seeds} for s in SKILLS}
    for s in SKILLS:
        for seed, rows in players[s].items():
            if len(rows) != a.per:
                sys.exit(f"report: the {s} player of seed {seed} played {len(rows)} rounds, not {a.per}")
    # The first ROUNDS rounds of each level, taken round by round across its players.
    rows_by_skill = {}
    for s in SKILLS:
        ordered = [players[s][seed][i] for i in range(a.per) for seed in seeds]
        rows_by_skill[s] = ordered[: a.rounds]

    out = a.out
    with open(os.path.join(out, "rounds.csv"), "w", newline="") as f:
        fields = ["skill", "seed", "round", "goals", *KINDS, "dollars", "seconds", "shots", "saves", "misses", "shuttle_from"]
        w = csv.DictWriter(f, fieldnames=fields)
        w.writeheader()
        for s in SKILLS:
            w.writerows(rows_by_skill[s])

    with open(a.shop) as f:
        shop = json.load(f)["dataArray"]
    priced = [i for i in shop if i["itemunlock"] == 0 and i["itemprice"] > 0]
    priced.sort(key=lambda i: i["itemprice"])
    quests = [i for i in shop if i["itemunlock"] != 0]

    # Dollars a player holds after n rounds, before spending any: per skill, the median over players.
    cumulative = {}
    for s in SKILLS:
        per_player = []
        for seed in seeds:
            total, run = 0, []
            for r in players[s][seed]:
                total += r["dollars"]
                run.append(total)
            per_player.append(run)
        cumulative[s] = [statistics.median(p[n] for p in per_player) for n in range(a.per)]

    def rounds_to(s, dollars):
        for n, have in enumerate(cumulative[s]):
            if have >= dollars:
                return n + 1
        return None

    with open(os.path.join(out, "dollars-after-rounds.dat"), "w") as f:
        f.write("# rounds " + " ".join(SKILLS) + "\n")
        for n in range(a.per):
            f.write(f"{n + 1} " + " ".join(str(cumulative[s][n]) for s in SKILLS) + "\n")

    histogram_data(rows_by_skill, "goals", 1, out, "goals.dat")
    histogram_data(rows_by_skill, "dollars", 20, out, "dollars.dat")
    histogram_data(rows_by_skill, "seconds", 5, out, "seconds.dat")
    with open(os.path.join(out, "kinds.dat"), "w") as f:
        f.write("# kind " + " ".join(SKILLS) + "\n")
        for k in KINDS:
            shares = []
            for s in SKILLS:
                total = sum(r["goals"] for r in rows_by_skill[s])
                shares.append(100.0 * sum(r[k] for r in rows_by_skill[s]) / total if total else 0)
            f.write(f"{k} " + " ".join(f"{x:.2f}" for x in shares) + "\n")

    common = (
        "set terminal pngcairo size 900,560 font 'Liberation Sans,12'\n"
        "set style data histograms\nset style histogram clustered gap 1\nset style fill solid 0.85 border -1\n"
        "set grid ytics\nset key top right\nset yrange [0:*]\nset offsets 0, 0, graph 0.08, 0\n"
        "set linetype 1 lc rgb '#d1495b'\nset linetype 2 lc rgb '#2e86ab'\nset linetype 3 lc rgb '#3c9d5d'\n"
    )
    for name, title, xlabel, every in [
        ("goals", "Goals per round", "goals in the round", 1),
        ("dollars", "Dollars per round", "dollars earned in the round (bins of 20)", 2),
        ("seconds", "Round length", "seconds the round lasted (bins of 5)", 2),
    ]:
        gnuplot(
            common
            + f"set output '{name}.png'\nset title '{title} ({a.rounds} rounds per level)'\n"
            f"set xlabel '{xlabel}'\nset ylabel 'share of rounds (%)'\nset xtics rotate by -45 font ',10'\n"
            f"plot '{name}.dat' using 2:xtic(int($0) % {every} == 0 ? stringcolumn(1) : '') title 'weak', "
            "'' using 3 title 'normal', '' using 4 title 'strong'\n",
            out,
        )
    gnuplot(
        common + f"set output 'kinds.png'\nset title 'Share of each goal kind'\nset ylabel 'share of goals (%)'\n"
        "set yrange [0:100]\n"
        "plot 'kinds.dat' using 2:xtic(1) title 'weak', '' using 3 title 'normal', '' using 4 title 'strong'\n",
        out,
    )
    # Prices lie close together next to what players gather, so the dollars go on a log scale and
    # the price labels alternate between the two ends of their lines.
    marks = priced + [{"itemtype": -1, "itemid": 0, "itemprice": sum(i["itemprice"] for i in priced)}]
    lines = "".join(
        f"set arrow from graph 0, first {i['itemprice']} to graph 1, first {i['itemprice']} nohead dt 2 lc rgb '#888888'\n"
        f"set label '{ITEM_NAMES.get(i['itemtype'], 'everything')}{'' if i['itemtype'] < 0 else ' ' + str(i['itemid'])} "
        f"({i['itemprice']})' at graph {0.01 if n % 2 == 0 else 0.80}, first {i['itemprice']} "
        "offset 0,0.45 font ',9' tc rgb '#555555'\n"
        for n, i in enumerate(marks)
    )
    gnuplot(
        "set terminal pngcairo size 900,560 font 'Liberation Sans,12'\nset grid\nset key bottom right\n"
        "set output 'dollars-after-rounds.png'\n"
        "set title 'Dollars a player has after N rounds (median player, nothing spent) and the shop prices'\n"
        "set xlabel 'rounds played'\nset ylabel 'dollars (log scale)'\nset logscale y\nset yrange [20:*]\n" + lines + "plot 'dollars-after-rounds.dat' using 1:2 with lines lw 2 lc rgb '#d1495b' title 'weak', "
        "'' using 1:3 with lines lw 2 lc rgb '#2e86ab' title 'normal', "
        "'' using 1:4 with lines lw 2 lc rgb '#3c9d5d' title 'strong'\n",
        out,
    )

    # The page.
    md = ["# Balancing report", ""]
    md.append(
        f"The autoplay bot played {a.rounds} rounds at each skill level: {len(seeds)} players (seeds 1 to "
        f"{len(seeds)}) of {a.per} rounds each, every player keeping their dollars from round to round as a real "
        "player would. `rounds.csv` holds one row per round. Figures are the mean, the median and the 90th "
        "percentile (nearest rank) over the rounds."
    )
    md += ["", "| level | the bot's settings |", "| --- | --- |"]
    md += [f"| {s} | {SKILL_SETTINGS[s]} |" for s in SKILLS]
    md += ["", "| level | goals: mean / median / p90 | dollars | seconds | shots | saved by the keeper | shots wide | "
           "rounds without a goal | rounds reaching the shuttling goal |",
           "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
    for s in SKILLS:
        rows = rows_by_skill[s]
        cells = []
        for field in ["goals", "dollars", "seconds", "shots", "saves", "misses"]:
            mean, median, p90 = summary([r[field] for r in rows])
            cells.append(f"{mean:.1f} / {median:g} / {p90:g}")
        zero = 100.0 * sum(1 for r in rows if r["goals"] == 0) / len(rows)
        shuttle = 100.0 * sum(1 for r in rows if r["shuttle_from"] != "") / len(rows)
        md.append(f"| {s} | " + " | ".join(cells) + f" | {zero:.1f} % | {shuttle:.1f} % |")
    md += ["", "| level | " + " | ".join(KINDS) + " |", "| --- |" + " --- |" * len(KINDS)]
    for s in SKILLS:
        total = sum(r["goals"] for r in rows_by_skill[s])
        shares = [100.0 * sum(r[k] for r in rows_by_skill[s]) / total if total else 0 for k in KINDS]
        md.append(f"| {s} | " + " | ".join(f"{x:.1f} %" for x in shares) + " |")

    md += ["", "Rounds the median player needs before they hold an item's price (one item at a time, nothing "
           "else bought), and before they could have bought every item sold for dollars, in order of price:", "",
           "| item | price | " + " | ".join(SKILLS) + " |", "| --- | --- |" + " --- |" * len(SKILLS)]
    def cell(n):
        return str(n) if n is not None else f"more than {a.per}"
    running = 0
    for i in priced:
        md.append(f"| {ITEM_NAMES[i['itemtype']]} {i['itemid']} | {i['itemprice']} | "
                  + " | ".join(cell(rounds_to(s, i["itemprice"])) for s in SKILLS) + " |")
        running += i["itemprice"]
    md.append(f"| everything | {running} | " + " | ".join(cell(rounds_to(s, running)) for s in SKILLS) + " |")
    md += ["", f"The last {len(quests)} balls are quests (a statistic to reach), not bought with dollars, so "
           "they are not in the table."]
    md += ["", "## Plots", ""]
    for name, what in [
        ("goals", "how many goals a round brings, as a share of the rounds of each level"),
        ("dollars", "the dollars a round pays"),
        ("seconds", "how long a round lasts"),
        ("kinds", "the share of each kind of goal"),
        ("dollars-after-rounds", "the dollars a player holds after N rounds, against the shop's prices"),
    ]:
        md.append(f"![{name}]({name}.png)")
        md.append("")
        md.append(f"`{name}.png`: {what}.")
        md.append("")
    with open(os.path.join(out, "README.md"), "w") as f:
        f.write("\n".join(md))


if __name__ == "__main__":
    main()
