#!/usr/bin/env python3
"""The menu entry and the AppStream description as msgfmt translates them become English by default
with the Chinese tagged zh_CN, and a text msgfmt left without English fails the build, naming it."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "packaging", "english_default.py")


def run(text):
    with tempfile.TemporaryDirectory() as tmp:
        src, out = os.path.join(tmp, "in.msgfmt"), os.path.join(tmp, "out")
        with open(src, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run([sys.executable, TOOL, src, out], capture_output=True, text=True)
        result = open(out, encoding="utf-8").read() if r.returncode == 0 else None
        return r.returncode, result, r.stderr


def main():
    failures = []

    def expect(what, ok):
        if not ok:
            failures.append(what)

    code, out, _ = run("[Desktop Entry]\nName=Pellorin\nName[en]=Pellorin\nComment=推进卡车\nComment[en]=Push\n"
                       "Comment[de]=Schieben\nExec=pellorin\n")
    expect("desktop: exit 0", code == 0)
    expect("desktop: English first, Chinese as zh_CN, other languages kept, in order",
           out == "[Desktop Entry]\nName=Pellorin\nName[zh_CN]=Pellorin\nComment=Push\nComment[zh_CN]=推进卡车\n"
                  "Comment[de]=Schieben\nExec=pellorin\n")

    code, _, err = run("[Desktop Entry]\nComment=推进卡车\nExec=pellorin\n")
    expect("desktop without English: exit 1 naming the text", code == 1 and "推进卡车" in err)

    code, out, _ = run('<?xml version="1.0"?>\n<component><summary>推进</summary><summary xml:lang="en">Push</summary>'
                       '<description><p>第一</p><p xml:lang="en">First</p><p>第二</p><p xml:lang="en">Second</p>'
                       '</description></component>\n')
    expect("xml: exit 0", code == 0)
    expect("xml: English untagged, Chinese zh_CN, each paragraph with its own",
           out is not None and '<summary>Push</summary><summary xml:lang="zh_CN">推进</summary>' in out and
           '<p>First</p><p xml:lang="zh_CN">第一</p><p>Second</p><p xml:lang="zh_CN">第二</p>' in out)

    code, _, err = run('<component><summary>推进</summary><summary xml:lang="en">Push</summary>'
                       '<description><p>没有翻译</p></description></component>\n')
    expect("xml without English: exit 1 naming the text", code == 1 and "没有翻译" in err)

    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
