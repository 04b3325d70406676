#!/usr/bin/env python3
"""Makes English the default of a menu entry or an AppStream file translated by msgfmt.

  english_default.py IN OUT

The templates are written in Chinese, the game's own language, whose texts are the message ids of
po/en.po; msgfmt --desktop / --xml adds the English of every text beside it (Key[en]=..., or an
element with xml:lang="en"). Desktops show a file's untagged texts to every language it does not
translate, so those must be English: each Chinese original becomes the zh_CN text and its English
translation the untagged one. Every translatable text must have its English (a build that lacks one
fails here, naming the text).
"""
import re
import sys
import xml.etree.ElementTree as ET

CHINESE = "zh_CN"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
DESKTOP_LINE = re.compile(r"^([A-Za-z0-9-]+)(\[[^\]]+\])?=(.*)$")
HAN = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]")


def fail(message):
    print("english_default.py: " + message, file=sys.stderr)
    sys.exit(1)


def desktop(text):
    lines = text.splitlines()
    english = {}
    for line in lines:
        m = DESKTOP_LINE.match(line)
        if m and m.group(2) == "[en]":
            english[m.group(1)] = m.group(3)
    out = []
    for line in lines:
        m = DESKTOP_LINE.match(line)
        if not m:
            out.append(line)
        elif m.group(2) == "[en]":
            continue
        elif m.group(2) is None and m.group(1) in english:
            out.append("%s=%s" % (m.group(1), english[m.group(1)]))
            out.append("%s[%s]=%s" % (m.group(1), CHINESE, m.group(3)))
        else:
            if m.group(2) is None and HAN.search(m.group(3)):
                fail("%s has no English: %s" % (m.group(1), m.group(3)))
            out.append(line)
    return "\n".join(out) + "\n"


def xml(text):
    root = ET.fromstring(text)
    for parent in root.iter():
        children = list(parent)
        for i, child in enumerate(children):
            if child.get(XML_LANG) != "en":
                continue
            original = next((c for c in reversed(children[:i]) if c.tag == child.tag and c.get(XML_LANG) is None),
                            None)
            if original is None:
                fail("<%s xml:lang=\"en\"> follows no untranslated <%s>" % (child.tag, child.tag))
            original.text, child.text = child.text, original.text
            child.set(XML_LANG, CHINESE)
    for element in root.iter():
        if element.get(XML_LANG) is None and element.text and HAN.search(element.text):
            fail("<%s> has no English: %s" % (element.tag, element.text.strip()))
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(root, encoding="unicode") + "\n"


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = f.read()
    result = xml(text) if text.lstrip().startswith("<") else desktop(text)
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
