"""Draws the game's desktop icon: a chick in front of the red truck, on a round meadow badge.

usage: python3 make_icon.py [output file, default: pellorin.svg beside this script]

The truck and the chick come from the sprite scripts, so the icon keeps the game's look; the build
renders the 256 px PNG from the SVG with rsvg-convert.
"""
import os, sys
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'sprites', 'authoring'))
from svg import *
import animals, trucks


def embed(s, part, transform):
    # Draws another picture's shapes into s under transform; its gradients keep their own prefix.
    s.defs.extend(part.defs)
    s.gopen(transform=transform)
    s.body.extend(part.body)
    s.gclose()


def icon():
    s = Svg(256, 256, 'Pellorin icon: a chick in front of the red truck')
    s.prefix = 'ic'
    s.comment('badge: sky over a green meadow')
    s.rect(8, 8, 240, 240, s.lin(0, 8, 0, 248, [(0, '#8fd8ff'), (0.62, '#d8f3ff'), (0.63, '#7ccf4f'), (1, '#4f9f33')]),
           OUT, 6, rx=48)
    s.path('M20 160Q70 140 128 152Q190 164 236 146', None, '#a6e070', 5, opacity=0.8)
    s.comment('the red truck, from the truck skin script')
    truck = trucks.pickup(0, '#ec4a3f', '#b8302e', '#f4f4f0', '#c8c8c0', '#d23a34', {})
    embed(s, truck, 'translate(22 58) scale(0.42)')
    s.comment('the chick, from the animal script')
    chick = animals.make('chicken', 1, 'normal')
    embed(s, chick, 'translate(118 96) scale(0.52)')
    return s


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'pellorin.svg')
    icon().save(out)
