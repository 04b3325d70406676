"""Regenerates every sprite under assets/sprites/ from these drawing scripts.

usage: python3 make_all.py [output root, default: the sprites folder above this one]
"""
import os, sys
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import animals, props, background, city1, city2, trucks, farm, story, setup, map as map_art

out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(here)
os.makedirs(os.path.join(out, 'enemies'), exist_ok=True)
for kind in animals.KINDS:
    for st in (1, 2, 3):
        for mood in ('normal', 'attacked'):
            animals.make(kind, st, mood).save(os.path.join(out, 'enemies', '%s_%d_%s.svg' % (kind, st, mood)))
    animals.make(kind, 2, 'burning').save(os.path.join(out, 'enemies', '%s_burning.svg' % kind))
for d in ('props', 'field', 'background', 'truck'):
    os.makedirs(os.path.join(out, d), exist_ok=True)
props.slow().save(os.path.join(out, 'props', 'slow.svg'))
props.rescue().save(os.path.join(out, 'props', 'resuce.svg'))
props.bomb().save(os.path.join(out, 'props', 'bomb.svg'))
props.double_bonus().save(os.path.join(out, 'props', 'double_bonus.svg'))
props.bomb_wave().save(os.path.join(out, 'props', 'bomb_wave.svg'))
props.fence().save(os.path.join(out, 'field', 'fence.svg'))
background.sky().save(os.path.join(out, 'background', 'sky.svg'))
background.hills().save(os.path.join(out, 'background', 'hills.svg'))
background.field().save(os.path.join(out, 'background', 'field.svg'))
for (city, module) in (('city1', city1), ('city2', city2)):
    os.makedirs(os.path.join(out, 'background', city), exist_ok=True)
    for layer in ('sky', 'hills', 'field'):
        getattr(module, layer)().save(os.path.join(out, 'background', city, layer + '.svg'))
trucks.pickup(0, '#ec4a3f', '#b8302e', '#f4f4f0', '#c8c8c0', '#d23a34', {}).save(os.path.join(out, 'truck', 'truck_0.svg'))
trucks.pickup(1, '#3d92f2', '#2462c0', '#ffffff', '#c8d4e4', '#2f7ad6',
              {'stripe': '#ffffff', 'rack': '#5a5e6a'}).save(os.path.join(out, 'truck', 'truck_1.svg'))
trucks.tractor().save(os.path.join(out, 'truck', 'truck_2.svg'))
trucks.pickup(3, '#ffcf3a', '#e09412', '#f0f4fa', '#9aa8ba', '#f0b020',
              {'stripe': '#e23b4a', 'star': '#ffffff', 'chrome': 1, 'sparkle': 1,
               'rack': '#c8d0dc'}).save(os.path.join(out, 'truck', 'truck_3.svg'))
farm.save_all(out)
story.save_all(out)
setup.save_all(out)
map_art.save_all(out)
