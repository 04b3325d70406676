# What the menu, HUD and UI sprite scripts share: the wooden-menu palette, so the screens keep one
# look, and writing each picture into the folder of the script that draws it.
import os

WOOD = '#d9974a'
WOOD_DARK = '#a8662c'
WOOD_LIGHT = '#f0bd73'
CREAM = '#fff4d6'
CREAM_DARK = '#f2dcac'
GREEN = '#6cc04a'
GREEN_DARK = '#3f8f2c'
RED = '#ef5b4b'
RED_DARK = '#b8352b'
GOLD = '#ffd23f'
GOLD_DARK = '#e09a12'


def saver(folder):
    # A save(svg, name) that writes name into folder.
    def save(s, name):
        s.save(os.path.join(folder, name))
    return save
