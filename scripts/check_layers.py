#!/usr/bin/env python3
"""Keeps the game's layers one-way: reads the #include lines of every source file and fails, naming
the file, the line and the include, when one reaches a layer it may not use.

The order, lowest first (a folder may include its own files and the folders listed before it):
  engine/ knows nothing of the game;
  game/settings, game/data, game/services, game/economy, game/level, game/features, game/items,
  game/weapons, game/ui, game/screens, game/bootstrap;
  app/, tools/, tests/ and bench/ sit on top and may use everything.

Usage: check_layers.py [ROOT]   (ROOT defaults to the checkout this script lives in)
"""
import os
import re
import sys

GAME_ORDER = ["settings", "data", "services", "economy", "level", "features", "items", "weapons", "ui",
              "screens", "bootstrap"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"((engine|game)/([A-Za-z0-9_]+)/[^"]+)"')


def rank(top, folder):
    """Where a folder stands: engine below every game folder; None for a folder outside the order."""
    if top == "engine":
        return -1
    if top == "game" and folder in GAME_ORDER:
        return GAME_ORDER.index(folder)
    return None


def check(root):
    problems = []
    for top in ("engine", "game"):
        base = os.path.join(root, top)
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                parts = rel.split(os.sep)
                if len(parts) < 3:
                    continue  # a file right in engine/ or game/ belongs to no layer
                mine = rank(top, parts[1])
                if mine is None:
                    problems.append(f"{rel}: folder {top}/{parts[1]} is not one of the layers")
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target, ttop, tfolder = m.groups()
                        if top == "engine":
                            if ttop == "game":
                                problems.append(f"{rel}:{number}: includes {target}: the engine knows nothing of the game")
                            continue
                        if ttop == "engine" or tfolder == parts[1]:
                            continue
                        theirs = rank(ttop, tfolder)
                        if theirs is None:
                            problems.append(f"{rel}:{number}: includes {target}, which is in no layer")
                        elif theirs > mine:
                            problems.append(f"{rel}:{number}: includes {target}: game/{parts[1]} may not use "
                                            f"game/{tfolder}, which comes after it")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layer order (see scripts/check_layers.py)")
        return 1
    print("layers: every include runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
