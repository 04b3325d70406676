# Adds the result stars to the level button and the settlement screen templates:
# python3 make_star_templates.py (make_templates.py runs it after writing ButtonLevel.json).
# Each star is a hollow slot (star_empty.svg) with the earned star (star_full.svg) as its child "Fill",
# shown only when earned. The settlement screen's three stars sit over the passed banner, the middle one
# larger and raised, and come in one by one; the level button shows the best result under its name.
# The settlement screen also gets the plain line of the gold a failed level's doubled payout brought
# ("TxtAdsScore"), in the ad button's place. Running it again replaces what it added before.
import json
import os

from make_templates import OUT_DIR, img, node, rt, text

EMPTY = 'sprites/hud/star_empty.svg'
FULL = 'sprites/hud/star_full.svg'
GOLD_TEXT = '#FFE066FF'


def star_slot(name, pos, size):
    return node(name, [rt(pos=pos, size=(size, size)), img(EMPTY, aspect=True)], [
        node('Fill', [rt((0, 0), (1, 1), size=(0, 0)), img(FULL, aspect=True)], active=False),
    ])


def replace_child(tree, child, after=None):
    # Puts `child` in place of the child of the same name, or after the child named `after`.
    kids = tree.setdefault('children', [])
    for i, k in enumerate(kids):
        if k['name'] == child['name']:
            kids[i] = child
            return
    at = next((i + 1 for i, k in enumerate(kids) if k['name'] == after), len(kids))
    kids.insert(at, child)


def patch(name, fn):
    path = os.path.join(OUT_DIR, name + '.json')
    with open(path) as f:
        tree = json.load(f)
    fn(tree)
    with open(path, 'w') as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write('\n')


def button_level(tree):
    replace_child(tree, node('Stars', [rt(pos=(0, -58), size=(180, 60))], [
        star_slot('Star1', (-56, 0), 50),
        star_slot('Star2', (0, 6), 58),
        star_slot('Star3', (56, 0), 50),
    ]))


def settlement_panel(tree):
    # Over the passed banner's free top (the banner: 900 x 300 at y 560).
    replace_child(tree, node('Stars', [rt(pos=(0, 660), size=(460, 150))], [
        star_slot('Star1', (-150, -14), 104),
        star_slot('Star2', (0, 6), 140),
        star_slot('Star3', (150, -14), 104),
    ], active=False), after='LevelFailed')
    replace_child(tree, node('TxtAdsScore', [rt(pos=(0, -590), size=(900, 90)),
                                            text('', 52, GOLD_TEXT, outline=5, fit=30)], active=False))


def main():
    patch('ButtonLevel', button_level)
    patch('SettlementPanel', settlement_panel)


if __name__ == '__main__':
    main()
