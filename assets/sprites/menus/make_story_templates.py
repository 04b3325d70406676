# Writes the templates of the opening story and of the settings and about pop-ups
# (assets/templates/ui/StoryPanel.json, SetUpPanel.json, AboutPanel.json): python3 make_story_templates.py
# Same units and helpers as make_templates.py (canvas reference 1080 x 1920, y up).
from make_templates import BROWN, CREAM, button, full, img, node, rt, save, text

# How far off screen a story picture or caption waits (the StoryPanel's xpos): just past the edge.
XPOS = 1069

STORY = [
    ('sprites/story/story_1.svg', '阳光明媚的开心农场里，小动物们每天吃得饱、睡得香。'),
    ('sprites/story/story_2.svg', '今天，农场主要开着小卡车，把大家送去城里的新家！'),
    ('sprites/story/story_3.svg', '哎呀！路上一颠簸，小动物们全都跳下车跑掉啦！'),
    ('sprites/story/story_4.svg', '快用手指滑动屏幕，把它们一只只推回车斗里吧！'),
]


def story_panel():
    # Pictures come in from the left and leave to the right, captions the other way round; the last
    # change runs reversed, so the fourth picture waits on the right and its caption on the left.
    pictures, captions = [], []
    for i, (sprite, caption) in enumerate(STORY):
        last = i == len(STORY) - 1
        pictures.append(node('imgMovie%d' % (i + 1), [rt(pos=(XPOS if last else -XPOS, 0), size=(960, 1000)),
                                                      img(sprite, '#FFFFFF00', aspect=True)]))
        captions.append(node('TxtContent%d' % (i + 1), [
            rt(pos=(-XPOS if last else XPOS, 0), size=(820, 220)),
            dict(text(caption, 52, '#5A3A2200', outline=0), wrap=True, lineSpacing=1.15, bestFit=True, minSize=34,
                 maxSize=52)]))
    refs = {}
    for i in range(len(STORY)):
        refs['imgMovie%d' % (i + 1)] = 'Movies/imgMovie%d' % (i + 1)
        refs['TxtContent%d' % (i + 1)] = 'Captions/TxtContent%d' % (i + 1)
    comp = dict({'type': 'StoryPanel', 'xpos': XPOS}, **refs)
    tree = node('StoryPanel', [full(), comp, {'type': 'CanvasGroup', 'alpha': 1}], [
        node('Backdrop', [full(), img('sprites/story/backdrop.svg')]),
        # Taps anywhere skip ahead (nothing above it takes a touch).
        node('BtnBG', [full(), img('', '#00000000', raycast=True), button('None')]),
        node('Movies', [rt(pos=(0, 250), size=(960, 1000))], pictures),
        node('CaptionBoard', [rt(pos=(0, -520), size=(960, 340)), img('sprites/story/caption_board.svg')]),
        # The captions slide within the board's paper.
        node('Captions', [rt(pos=(0, -514), size=(880, 250)), {'type': 'RectMask2D'}], captions),
        node('TxtHint', [rt((0.5, 0), pos=(0, 150), size=(800, 60)), text('轻点屏幕继续', 40, outline=4)]),
    ])
    save('StoryPanel', tree)


def toggle(name, sprite, label, x):
    return node(name, [rt((0.5, 1), pos=(x, -290), size=(220, 220)), img(sprite, raycast=True), button()], [
        node('ImgDIsable', [rt(size=(220, 220)), img('sprites/setup/disabled.svg')], active=False),
        node('Label', [rt(pos=(0, -150), size=(260, 64)), text(label, 44, BROWN, outline=0, fit=28)]),
    ])


def wide_button(name, icon, label, y, sprite='sprites/ui/button_wood.svg'):
    return node(name, [rt((0.5, 1), pos=(0, y), size=(620, 140)), img(sprite, raycast=True, border=(64, 40, 64, 40)),
                       button()], [
        node('Icon', [rt((0, 0.5), pos=(90, 8), size=(100, 100)), img(icon, aspect=True)]),
        node('Label', [rt((0, 0.5), (1, 0.5), pos=(60, 8), size=(-200, 90)), text(label, 50, outline=5, fit=30)]),
    ])


def set_up_panel():
    frame = node('Frame', [rt(pos=(0, 130), size=(860, 1340)),
                           img('sprites/ui/panel_frame.svg', raycast=True, border=(96, 96, 96, 96))], [
        node('Ribbon', [rt((0.5, 1), pos=(0, 10), size=(560, 132)),
                        img('sprites/menus/title_ribbon.svg', border=(120, 40, 120, 40))], [
            node('TxtTitle', [rt(pos=(0, 8), size=(400, 80)), text('设置', 56, outline=5)])]),
        toggle('BtnVolume', 'sprites/setup/btn_sound.svg', '音效', -180),
        toggle('BtnVibrate', 'sprites/setup/btn_vibrate.svg', '震动', 180),
        wide_button('BtnAbout', 'sprites/setup/icon_about.svg', '关于游戏', -640),
        wide_button('BtnAppraise', 'sprites/setup/icon_rate.svg', '给个好评', -800),
        wide_button('BtnTutorial', 'sprites/setup/icon_tutorial.svg', '重置教程', -960, 'sprites/ui/button_green.svg'),
        # The label names the chosen language (the game fills it in); the note says when the choice
        # waits for the next start.
        wide_button('BtnLanguage', 'sprites/setup/icon_language.svg', '语言：中文', -1120),
        node('TxtRestart', [rt((0.5, 1), pos=(0, -1232), size=(760, 56)),
                            text('重启游戏后切换语言', 36, BROWN, outline=0, fit=24)], active=False),
    ])
    tree = node('SetUpPanel', [full(), {'type': 'SetUpPanel'}], [
        node('Dim', [full(), img('', '#00000099')]),
        # Everywhere but on the frame a tap closes the settings.
        node('BtnBG', [full(), img('', '#00000000', raycast=True), button('None')]),
        frame,
        node('TxtHint', [rt(pos=(0, -610), size=(800, 60)), text('点击空白处关闭', 40, outline=4)]),
    ])
    save('SetUpPanel', tree)


def about_panel():
    # A tap anywhere, on the card too, closes it: nothing above the background takes a touch.
    card = node('Frame', [rt(pos=(0, 40), size=(800, 980)), img('sprites/ui/dialog_frame.svg',
                                                                 border=(80, 80, 80, 80))], [
        node('Ribbon', [rt((0.5, 1), pos=(0, 10), size=(520, 132)),
                        img('sprites/menus/title_ribbon.svg', border=(120, 40, 120, 40))], [
            node('TxtTitle', [rt(pos=(0, 8), size=(360, 80)), text('关于', 56, outline=5)])]),
        node('Badge', [rt((0.5, 1), pos=(0, -320), size=(340, 340)), img('sprites/setup/about_badge.svg',
                                                                         aspect=True)]),
        node('TxtName', [rt((0.5, 1), pos=(0, -540), size=(700, 80)), text('Pellorin', 64, '#FFE066FF', outline=6)]),
        node('TxtSlogan', [rt((0.5, 1), pos=(0, -620), size=(700, 60)),
                           text('把跑掉的小动物们平安送上车！', 40, BROWN, outline=0, fit=26)]),
        node('TxtVersion', [rt((0.5, 1), pos=(0, -710), size=(700, 60)), text('Version', 42, '#3F8F2CFF', outline=0)]),
        node('TxtThanks', [rt((0.5, 1), pos=(0, -790), size=(700, 56)),
                           text('感谢你的游玩，祝你玩得开心～', 36, '#8A6A4AFF', outline=0, bold=False, fit=24)]),
        node('TxtHint', [rt((0.5, 0), pos=(0, 90), size=(700, 56)), text('点击任意处返回', 38, CREAM, outline=4)]),
    ])
    tree = node('AboutPanel', [full(), {'type': 'AboutPanel'}], [
        node('Dim', [full(), img('', '#00000080')]),
        node('BtnBG', [full(), img('', '#00000000', raycast=True), button('None')]),
        card,
    ])
    save('AboutPanel', tree)


if __name__ == '__main__':
    story_panel()
    set_up_panel()
    about_panel()
