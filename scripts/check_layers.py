#!/usr/bin/env python3
"""Keeps the code's layers one-way and its includes in one form. The layers come from layers.txt at
the root (the list game/CMakeLists.txt builds the libraries from); the README's Layout table must
state the same. Every problem is printed with its file and line; the exit status is 1 when any is
found.

What is refused:
  - an include that runs against the order: a folder may use its own files and the folders listed
    before it within its top folder (engine/ or game/); game/ may use all of engine/;
  - engine/ including game/, and engine/ or game/ including app/, tools/, tests/, bench/ or fuzz/;
  - a project header included relatively ("../x.h", "./x.h") or without its folder path ("Foo.h"),
    or between angle brackets (<game/...>): project headers are "top/folder/File.h";
  - a .hpp (.hh, .hxx) header anywhere in the project;
  - a file right in engine/ or game/ (other than CMakeLists.txt and README.md), and a folder there
    that is in no layer; a folder of tests/unit/engine or tests/unit/game that names no layer folder.

Usage: check_layers.py [ROOT]   (ROOT defaults to the checkout this script lives in)
"""
import os
import re
import sys

LAYERED = ("engine", "game")
TOPS = ("engine", "game", "app", "tools", "tests", "bench", "fuzz")
SOURCE_SUFFIXES = (".h", ".cpp", ".c", ".cc", ".hpp", ".hh", ".hxx", ".cxx", ".inl")
FORBIDDEN_HEADER_SUFFIXES = (".hpp", ".hh", ".hxx")
ALLOWED_LOOSE_FILES = ("CMakeLists.txt", "README.md")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIST_LINE = re.compile(r"^([a-z]+)(?:_([a-z0-9_]+))?\s*:\s*(.*)$")
TABLE_ROW = re.compile(r"^\|\s*(\d+)\s*\|([^|]*)\|")
TABLE_FOLDER = re.compile(r"`([a-z]+/[a-z0-9_]+)/`")


def read_layers(root):
    """The list: [(library, top, [folders])] in order, or raises ValueError naming the bad line."""
    path = os.path.join(root, "layers.txt")
    layers = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            m = LIST_LINE.match(line)
            if not m or m.group(1) not in LAYERED or not m.group(3).split():
                raise ValueError(f"layers.txt:{number}: expected 'engine: FOLDERS' or 'game_NAME: FOLDERS'")
            top = m.group(1)
            name = top + ("_" + m.group(2) if m.group(2) else "")
            layers.append((name, top, m.group(3).split()))
    return layers


def ranks(layers):
    """{top: {folder: rank}}: the folder's place within its top folder, lowest 0."""
    out = {top: {} for top in LAYERED}
    for _, top, folders in layers:
        for folder in folders:
            out[top][folder] = len(out[top])
    return out


def project_headers(root):
    """The base names of every header in the project, for spotting an include without its folder."""
    names = set()
    for top in TOPS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            names.update(n for n in files if n.endswith((".h",) + FORBIDDEN_HEADER_SUFFIXES))
    return names


def check_include(rel, number, bracket, target, here_dir, root, headers, order):
    """Problems of one include line of the file rel (a path below root, '/'-separated)."""
    parts = rel.split("/")
    first = target.split("/", 1)[0]
    if bracket == "<":
        if first in TOPS:
            return [f"{rel}:{number}: includes <{target}>: a project header is included as \"{target}\""]
        return []
    if target.startswith(("./", "../")) or "/../" in target or "/./" in target:
        return [f"{rel}:{number}: includes \"{target}\" relatively: name it from the root, \"top/folder/File.h\""]
    if first not in TOPS:
        beside = os.path.isfile(os.path.join(root, here_dir, target))
        if beside or os.path.basename(target) in headers:
            return [f"{rel}:{number}: includes \"{target}\" without its folder path: name it from the root"]
        return []
    top = parts[0]
    if top not in LAYERED:
        return []
    if first not in LAYERED:
        return [f"{rel}:{number}: includes {target}: {top}/ may not use {first}/"]
    if top == "engine" and first == "game":
        return [f"{rel}:{number}: includes {target}: the engine knows nothing of the game"]
    target_parts = target.split("/")
    if len(target_parts) < 3:
        return [f"{rel}:{number}: includes {target}, which is in no layer"]
    theirs = order[first].get(target_parts[1])
    if theirs is None:
        return [f"{rel}:{number}: includes {target}, which is in no layer"]
    if first != top:
        return []  # game/ over engine/
    mine = order[top][parts[1]]
    if theirs > mine:
        return [f"{rel}:{number}: includes {target}: {top}/{parts[1]} may not use {top}/{target_parts[1]}, "
                f"which comes after it"]
    return []


def check_readme(root, layers):
    """The README's Layout table: one row per line of layers.txt, naming the same folders in order."""
    path = os.path.join(root, "README.md")
    if not os.path.isfile(path):
        return []
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = TABLE_ROW.match(line)
            if m and TABLE_FOLDER.search(m.group(2)):
                rows.append(TABLE_FOLDER.findall(m.group(2)))
    wanted = [[f"{top}/{folder}" for folder in folders] for _, top, folders in layers]
    if rows == wanted:
        return []
    shown = "; ".join(", ".join(r) for r in wanted)
    return [f"README.md: the Layout table does not state the layers of layers.txt (one row each, in order: {shown})"]


def check(root):
    try:
        layers = read_layers(root)
    except (OSError, ValueError) as e:
        return [str(e)]
    order = ranks(layers)
    headers = project_headers(root)
    problems = check_readme(root, layers)

    for top in LAYERED:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            if os.path.isdir(os.path.join(base, name)):
                if name not in order[top]:
                    problems.append(f"{top}/{name}: the folder is in no layer (layers.txt)")
            elif name not in ALLOWED_LOOSE_FILES:
                problems.append(f"{top}/{name}: a file right in {top}/ belongs to no layer; put it in a layer's folder")
        unit = os.path.join(root, "tests", "unit", top)
        if os.path.isdir(unit):
            for name in sorted(os.listdir(unit)):
                if os.path.isdir(os.path.join(unit, name)) and name not in order[top]:
                    problems.append(f"tests/unit/{top}/{name}: tests live in the folder of what they test, "
                                    f"and {top}/{name} is no layer folder")

    uses = {}
    for top in TOPS:
        for dirpath, dirs, names in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if name.endswith(FORBIDDEN_HEADER_SUFFIXES):
                    problems.append(f"{rel}: project headers end in .h")
                parts = rel.split("/")
                if top in LAYERED and (len(parts) < 3 or parts[1] not in order[top]):
                    continue  # reported above
                here_dir = os.path.dirname(rel)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            problems += check_include(rel, number, m.group(1), m.group(2).strip(), here_dir, root,
                                                      headers, order)
                            if rel.startswith("game/screens/") and m.group(2).strip().startswith("game/screens/"):
                                uses.setdefault(unit_of(rel), set()).add(unit_of(m.group(2).strip()))
    # Two screens that include each other (A.cpp includes B.h and B.cpp includes A.h) reach into each
    # other: one of them must learn of the other by an event or by the other's name.
    for a in sorted(uses):
        for b in sorted(uses[a]):
            if a < b and a in uses.get(b, ()):
                problems.append(f"{a}.* and {b}.* include each other")
    return problems


def unit_of(rel):
    """A class's files without their suffix: game/screens/menus/MainPanel for MainPanel.h and .cpp."""
    return os.path.splitext(rel)[0]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the layers or the include forms (see scripts/check_layers.py)")
        return 1
    print("layers: every include runs downward, in its one form")
    return 0


if __name__ == "__main__":
    sys.exit(main())
