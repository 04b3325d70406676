# Draws the pause menu's pictures (a badge per button: resume, play again, home) and writes its template
# (assets/templates/ui/PausePanel.json): python3 make_pause_templates.py
# The menu is a pop-up like the offline and radio ones: a dimmed field, a framed page under the "暂停"
# ribbon and three wide buttons, one above the other, each with its badge on the left and its caption.
# Layout in canvas reference units like make_templates.py (1080 x 1920 portrait, y up).
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'authoring'))
from svg import Svg, OUT, P, n  # noqa: E402
from svgkit import CREAM, GREEN, GREEN_DARK, GOLD, GOLD_DARK, RED, RED_DARK, saver  # noqa: E402
from make_menus import disc  # noqa: E402
from make_templates import full, img, node, rt, save, text, button, BROWN  # noqa: E402

save_svg = saver(HERE)


def badge(name, base, dark, draw, title):
    W = H = 160
    s = Svg(W, H, 'Pellorin menus: pause menu %s badge' % title)
    disc(s, 80, 74, 66, base, dark)
    draw(s, 80, 74)
    save_svg(s, name)


def icon_resume(s, cx, cy):
    s.path(P((cx - 20, cy - 32), (cx + 30, cy), (cx - 20, cy + 32)), '#ffffff', OUT, 6)


def icon_restart(s, cx, cy):
    # Three quarters of a ring with an arrow head closing it.
    r = 30
    d = 'M%s %s A%s %s 0 1 0 %s %s' % (n(cx + r), n(cy), n(r), n(r), n(cx), n(cy - r))
    s.path(d, None, OUT, 20)
    s.path(d, None, '#ffffff', 10)
    s.path(P((cx - 8, cy - r - 18), (cx + 18, cy - r), (cx - 8, cy - r + 18)), '#ffffff', OUT, 5)


def icon_home(s, cx, cy):
    s.path(P((cx - 38, cy - 2), (cx, cy - 38), (cx + 38, cy - 2), (cx + 28, cy - 2), (cx + 28, cy + 34),
             (cx - 28, cy + 34), (cx - 28, cy - 2)), '#ffffff', OUT, 6)
    s.rect(cx - 10, cy + 10, 20, 24, CREAM, OUT, 4, rx=4)


def draw_badges():
    badge('pause_resume.svg', GREEN, GREEN_DARK, icon_resume, 'resume')
    badge('pause_restart.svg', GOLD, GOLD_DARK, icon_restart, 'play again')
    badge('pause_home.svg', RED, RED_DARK, icon_home, 'home')


def wide_button(name, y, face, icon, caption):
    return node(name, [rt(pos=(0, y), size=(620, 170)), img(face, raycast=True, border=(64, 40, 64, 40)),
                       button()], [
        node('Badge', [rt((0, 0.5), pos=(90, 6), size=(120, 120)), img(icon, aspect=True)]),
        node('Caption', [rt(pos=(50, 6), size=(400, 90)), text(caption, 56, outline=5, fit=34)]),
    ])


def pause_panel():
    # No background button: only the three buttons (and Escape, which resumes) end the pause.
    tree = node('PausePanel', [full(), {'type': 'PausePanel'}], [
        node('Dim', [full(), img('', '#00000099', raycast=True)]),
        node('Frame', [rt(pos=(0, 40), size=(820, 980)), img('sprites/farm/offline_frame.svg', raycast=True,
                                                             border=(96, 96, 96, 96))], [
            node('Ribbon', [rt((0.5, 1), pos=(0, 70), size=(760, 230)), img('sprites/farm/offline_ribbon.svg')], [
                node('TxtTitle', [rt(pos=(0, -17), size=(460, 80)), text('暂停', 56, outline=5, fit=34)])]),
            node('TxtHint', [rt((0.5, 1), pos=(0, -190), size=(700, 56)),
                             text('歇口气，小动物们等着你呢', 40, BROWN, outline=0, fit=26)]),
            wide_button('BtnResume', 120, 'sprites/ui/button_green.svg', 'sprites/menus/pause_resume.svg', '继续游戏'),
            wide_button('BtnRestart', -90, 'sprites/ui/button_wood.svg', 'sprites/menus/pause_restart.svg', '重新开始'),
            wide_button('BtnHome', -300, 'sprites/ui/button_red.svg', 'sprites/menus/pause_home.svg', '返回主页'),
        ]),
    ])
    save('PausePanel', tree)


if __name__ == '__main__':
    draw_badges()
    pause_panel()
