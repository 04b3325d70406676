#!/usr/bin/env python3
"""The catalogue check finds what a translator can get wrong: a text with no translation, a fuzzy
one, Chinese left in it, a {0} dropped; and it passes the catalogue as it is."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "scripts", "po_tool.py")
PO = os.path.join(ROOT, "po", "en.po")


def run_check(text):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "en.po")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run([sys.executable, TOOL, "check", path], capture_output=True, text=True)
        return r.returncode, r.stderr


def replace_once(text, old, new):
    assert old in text, old
    return text.replace(old, new, 1)


def main():
    with open(PO, encoding="utf-8") as f:
        good = f.read()
    code, err = run_check(good)
    assert code == 0, err

    bad = replace_once(good, 'msgstr "Play"', 'msgstr ""')
    bad = replace_once(bad, 'msgstr "Level {0}"', 'msgstr "Level"')
    bad = replace_once(bad, 'msgid "暂停"', '#, fuzzy\nmsgid "暂停"')
    bad = replace_once(bad, 'msgstr "Settings"', 'msgstr "设置 Settings"')
    bad = replace_once(bad, 'msgid "金币"\nmsgstr "Gold"', 'msgid "金币不用了"\nmsgstr "Gold"')
    code, err = run_check(bad)
    assert code == 1, (code, err)
    for want in ['no translation: "开始游戏"', 'placeholders differ in "第{0}关"', 'fuzzy translation: "暂停"',
                 'Chinese left in the translation of "设置"', 'no translation: "金币"',
                 'not used any more: "金币不用了"']:
        assert want in err, (want, err)
    print("ok")


if __name__ == "__main__":
    main()
