#!/usr/bin/env python3
"""The game's message catalogues: the Chinese texts the player sees are the message ids, po/en.po
translates them.

  po_tool.py extract OUT.pot   collect every id into a template: the texts of the JSON assets (every
                               string with Chinese in it; the assets' authoring scripts are skipped) and
                               the strings of engine/, game/ and app/ marked Tr("...") or N_("...")
                               (through xgettext), and the menu entry and AppStream description
                               templates of packaging/ (xgettext's Desktop language and its
                               AppStream ITS rules)
  po_tool.py check [PO]        fail, naming each one, when an id has no translation in PO (default
                               po/en.po), when a translation is fuzzy, keeps Chinese, or drops or adds a
                               {0} placeholder; ids in PO that no longer occur are listed as a warning
  po_tool.py update            write po/pellorin.pot and merge its new ids into po/en.po (msgmerge),
                               then check

Usage from the checkout: scripts/update-po.sh [check]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOMAIN = "pellorin"
# Han ideographs, CJK punctuation and full-width forms: a string with any of them is a player's text.
CHINESE = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]")
PLACEHOLDER = re.compile(r"\{\d+\}")
CODE_DIRS = ("engine", "game", "app")
# The desktop's texts: the menu entry and the AppStream description, translated at build time.
DESKTOP_TEMPLATE = os.path.join("packaging", "org.pellorin.pellorin.desktop.in")
METAINFO_TEMPLATE = os.path.join("packaging", "org.pellorin.pellorin.metainfo.xml.in")
METAINFO_ITS = "/usr/share/gettext/its/metainfo.its"


def asset_texts():
    """(id, "file:json.path") for every Chinese string of the JSON assets, in file order."""
    found = []
    base = os.path.join(ROOT, "assets")
    for dirpath, dirs, names in os.walk(base):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, ROOT)
            with open(path, encoding="utf-8") as f:
                tree = json.load(f)

            def walk(node, where):
                if isinstance(node, str):
                    if CHINESE.search(node):
                        found.append((node, rel + ":" + where))
                elif isinstance(node, list):
                    for i, v in enumerate(node):
                        walk(v, "%s[%d]" % (where, i))
                elif isinstance(node, dict):
                    for k, v in node.items():
                        walk(v, "%s.%s" % (where, k) if where else k)

            walk(tree, "")
    return found


def po_quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")
    return '"' + s + '"'


def write_asset_pot(path, texts):
    by_id = {}
    for msgid, where in texts:
        by_id.setdefault(msgid, []).append(where)
    with open(path, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for msgid, places in by_id.items():
            # Where it is: the first JSON path, and every file.
            f.write("#. %s\n" % places[0].split(":", 1)[1])
            files = []
            for p in places:
                if p.split(":")[0] not in files:
                    files.append(p.split(":")[0])
            for name in files:
                f.write("#: %s\n" % name)
            f.write("msgid %s\nmsgstr \"\"\n\n" % po_quote(msgid))


def code_files():
    out = []
    for top in CODE_DIRS:
        for dirpath, dirs, names in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    out.append(os.path.relpath(os.path.join(dirpath, name), ROOT))
    return out


def extract(out_pot):
    with tempfile.TemporaryDirectory() as tmp:
        assets_pot = os.path.join(tmp, "assets.pot")
        code_pot = os.path.join(tmp, "code.pot")
        write_asset_pot(assets_pot, asset_texts())
        subprocess.run(["xgettext", "--from-code=UTF-8", "--language=C++", "-k", "--keyword=Tr", "--keyword=N_",
                        "--add-comments=TRANSLATORS:", "--sort-by-file", "--package-name=Pellorin",
                        "--force-po", "-o", code_pot, *code_files()], cwd=ROOT, check=True)
        desktop_pot = os.path.join(tmp, "desktop.pot")
        metainfo_pot = os.path.join(tmp, "metainfo.pot")
        subprocess.run(["xgettext", "--from-code=UTF-8", "--language=Desktop", "--force-po", "-o", desktop_pot,
                        DESKTOP_TEMPLATE], cwd=ROOT, check=True)
        subprocess.run(["xgettext", "--from-code=UTF-8", "--its=" + METAINFO_ITS, "--force-po", "-o", metainfo_pot,
                        METAINFO_TEMPLATE], cwd=ROOT, check=True)
        subprocess.run(["msgcat", "--use-first", "--to-code=UTF-8", "-o", out_pot, code_pot, assets_pot,
                        desktop_pot, metainfo_pot], check=True)


def unquote(parts):
    text = "".join(json.loads(p) for p in parts)
    return text


def read_po(path):
    """{msgid: (msgstr, fuzzy)} for the non-obsolete entries of a .po file (no plural forms used)."""
    entries = {}
    msgid = msgstr = None
    fuzzy = False
    current = None

    def flush():
        if msgid is not None and msgstr is not None:
            entries[unquote(msgid)] = (unquote(msgstr), fuzzy)

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#~"):
                continue
            if not line.strip():
                flush()
                msgid = msgstr = None
                fuzzy = False
                current = None
            elif line.startswith("#,"):
                fuzzy = fuzzy or "fuzzy" in line
            elif line.startswith("#"):
                continue
            elif line.startswith("msgid "):
                msgid, current = [line[6:]], "id"
            elif line.startswith("msgstr "):
                msgstr, current = [line[7:]], "str"
            elif line.startswith('"'):
                (msgid if current == "id" else msgstr).append(line)
    flush()
    return entries


def check(po_path):
    with tempfile.TemporaryDirectory() as tmp:
        pot = os.path.join(tmp, DOMAIN + ".pot")
        extract(pot)
        wanted = [m for m in read_po(pot) if m]
    have = read_po(po_path)
    problems = []
    for msgid in wanted:
        if msgid not in have or not have[msgid][0]:
            problems.append("no translation: %s" % json.dumps(msgid, ensure_ascii=False))
            continue
        text, fuzzy = have[msgid]
        if fuzzy:
            problems.append("fuzzy translation: %s" % json.dumps(msgid, ensure_ascii=False))
        if CHINESE.search(text):
            problems.append("Chinese left in the translation of %s: %s" %
                            (json.dumps(msgid, ensure_ascii=False), json.dumps(text, ensure_ascii=False)))
        if sorted(PLACEHOLDER.findall(msgid)) != sorted(PLACEHOLDER.findall(text)):
            problems.append("placeholders differ in %s: %s" %
                            (json.dumps(msgid, ensure_ascii=False), json.dumps(text, ensure_ascii=False)))
    unused = [m for m in have if m and m not in set(wanted)]
    for m in unused:
        print("%s: not used any more: %s" % (po_path, json.dumps(m, ensure_ascii=False)), file=sys.stderr)
    for p in problems:
        print("%s: %s" % (po_path, p), file=sys.stderr)
    print("%s: %d texts, %d problems" % (os.path.relpath(po_path, ROOT), len(wanted), len(problems)))
    return 1 if problems else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "extract" and len(argv) == 3:
        extract(argv[2])
        return 0
    if len(argv) in (2, 3) and argv[1] == "check":
        return check(argv[2] if len(argv) == 3 else os.path.join(ROOT, "po", "en.po"))
    if len(argv) == 2 and argv[1] == "update":
        pot = os.path.join(ROOT, "po", DOMAIN + ".pot")
        po = os.path.join(ROOT, "po", "en.po")
        extract(pot)
        if os.path.exists(po):
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-fuzzy-matching", po, pot],
                           check=True)
        else:
            subprocess.run(["msginit", "--no-translator", "--locale=en", "-i", pot, "-o", po], check=True)
        return check(po)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
