#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/seed-*) from the authored assets:
every settings file, the templates up to a size the fuzzer handles quickly, the scripts of the
end-to-end tests, and stored records in the shapes the game writes. Inputs found by fuzzing are kept
as fuzz/corpus/<target>/found-* and are left alone here.

Usage: fuzz/make_corpus.py   (run again after the assets change, and commit the result)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
MAX_TEMPLATE = 24 * 1024
COMMANDS = {"wait", "until", "click", "tap", "drag", "autoplay", "key", "focus", "clock", "expect",
            "screenshot", "quit"}

# Records as the game stores them: KEY=TEXT lines (see fuzz/records_fuzz.cpp).
RECORDS = {
    "profile": [
        'UnlockedCity:int=0', 'CurCityId:int=0', 'CarId:int=2', 'Gold:float=1523.5', 'CurCarSkinId:int=1',
        'CurSkillId:int=0', 'BoughtSeeds={"0":3,"1":1}', 'UnlockCarSkins={"0":"1700000000","1":"1700003600"}',
        'UnlockedCityLevel={"0":7}', 'SkillsLevel={"0":{"sizeLv":2,"durationLv":1},"1":{"sizeLv":0,"durationLv":0}}',
    ],
    "new-profile": ['UnlockedCityLevel={"0":0}', 'SkillsLevel={"0":{"sizeLv":0,"durationLv":0}}',
                    'BoughtSeeds={}', 'UnlockCarSkins={"0":"1700000000"}'],
    "farm": ['AnimalRecord={"0":{"count":3,"lastTimeStamp":"1700000000"},"2":{"count":1,"lastTimeStamp":"1700086400"}}'],
    "farm-empty": ['AnimalRecord={}'],
    "offline": ['OfflineTimeStamp=1700000000000', 'Income:int=250', 'RevenueSeeds={"0":4,"1":2}'],
    "stars": ['LevelStars={"0":{"0":3,"1":2,"2":1}}'],
    "album": ['Album={"met":{"animal-0-1":{"delivered":12},"animal-0-2":{"delivered":3,"new":true},'
              '"prop-bomb":{"delivered":1}},"paid":["animal-0"]}'],
    "checkin": ['FirstCheckIn=1700000000', 'LastCheckIn=1700086400', 'CheckInTimes:int=2'],
    "tutorial": ['Farm_1:int=0', 'Main_1:int=0', 'Game_1:int=0', 'Game_2:int=1', 'PlayTimes:int=4'],
    "damaged": ['BoughtSeeds={"0":', 'AnimalRecord=[1,2]', 'LevelStars={"x":{"0":9}}',
                'RevenueSeeds={"0":-1,"01":2}', 'SkillsLevel={"0":{"sizeLv":"2"}}', 'UnlockCarSkins=null',
                'Album={"met":{"animal-0-7":{"delivered":-1},"prop-slow":{"new":2}},"paid":["props","props",3]}'],
}


def clear(target):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("seed-"):
            os.remove(os.path.join(folder, name))
    return folder


def copy_tree(target, source, max_size=None):
    folder = clear(target)
    count = 0
    for dirpath, _, names in sorted(os.walk(source)):
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(dirpath, name)
            if max_size is not None and os.path.getsize(path) > max_size:
                continue
            rel = os.path.relpath(path, source).replace(os.sep, "_")
            with open(path, "rb") as f, open(os.path.join(folder, "seed-" + rel), "wb") as out:
                out.write(f.read())
            count += 1
    return count


def scripts():
    folder = clear("script")
    count = 0
    heredoc = re.compile(r"<<-?\s*'?(\w+)'?\s*$")
    e2e = os.path.join(ROOT, "tests", "e2e")
    for name in sorted(os.listdir(e2e)):
        if not name.endswith(".sh"):
            continue
        lines = open(os.path.join(e2e, name), encoding="utf-8").read().split("\n")
        i, n = 0, 0
        while i < len(lines):
            m = heredoc.search(lines[i])
            i += 1
            if not m:
                continue
            body = []
            while i < len(lines) and lines[i].strip() != m.group(1):
                body.append(lines[i])
                i += 1
            words = [l.split()[0] for l in body if l.split() and not l.lstrip().startswith("#")]
            if words and all(w in COMMANDS for w in words):
                n += 1
                with open(os.path.join(folder, f"seed-{name[:-3]}-{n}.txt"), "w", encoding="utf-8") as out:
                    out.write("\n".join(body) + "\n")
                count += 1
    return count


def records():
    folder = clear("records")
    for name, lines in RECORDS.items():
        with open(os.path.join(folder, f"seed-{name}.txt"), "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
    return len(RECORDS)


# Shapes the authored files never have but damaged or hostile ones do: nesting past the limit the
# loaders enforce, numbers no float (or double) holds, long strings. Kept small; the fuzzer grows them.
def edge_json():
    deep = lambda n, o="[", c="]": o * n + c * n
    long_text = "x" * 5000
    return {
        "deep-arrays": deep(65),
        "deep-objects": '{"a":' * 80 + "1" + "}" * 80,
        "deep-mixed": '{"levels":[' + '{"Items":[' * 40 + "]}" * 40 + "]}",
        "deep-unclosed": "[" * 3000,
        "deep-in-string": '{"name":"' + "[" * 200 + '"}',
        "huge-numbers": '{"a":1e400,"b":-1e39,"c":123456789012345678901234567890,"d":3.5e38,'
                        '"e":-9223372036854775809,"f":18446744073709551616,"g":1e-400}',
        "long-strings": '{"name":"' + long_text + '","' + long_text + '":1,"sprite":"' + long_text + '.svg"}',
    }


def edge_seeds(target, wrap=lambda text: text, ext=".json"):
    folder = os.path.join(CORPUS, target)
    for name, text in edge_json().items():
        with open(os.path.join(folder, f"seed-edge-{name}{ext}"), "w", encoding="utf-8") as out:
            out.write(wrap(text))
    return len(edge_json())


def script_edges():
    folder = os.path.join(CORPUS, "script")
    lines = {
        "huge-numbers": "wait 1e400\ntap 1e39 -1e39\ndrag 0 0 1 1 99999999999999999999\nclock +1e308\n",
        "long-strings": "click " + "B" * 5000 + "\nexpect text Label " + "t" * 5000 + "\n",
        "many-lines": "wait 0\n" * 2000,
    }
    for name, text in lines.items():
        with open(os.path.join(folder, f"seed-edge-{name}.txt"), "w", encoding="utf-8") as out:
            out.write(text)
    return len(lines)


def main():
    assets = os.path.join(ROOT, "assets")
    counts = {
        "settings": copy_tree("settings", os.path.join(assets, "settings")),
        "templates": copy_tree("templates", os.path.join(assets, "templates"), MAX_TEMPLATE),
        "script": scripts(),
        "records": records(),
    }
    counts["settings"] += edge_seeds("settings")
    counts["templates"] += edge_seeds("templates")
    counts["records"] += edge_seeds("records", lambda text: "BoughtSeeds=" + text + "\nAnimalRecord=" + text + "\n",
                                    ".txt")
    counts["script"] += script_edges()
    for target, n in counts.items():
        print(f"{target}: {n} seeds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
