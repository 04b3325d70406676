# Writes the guided tutorial overlay's template (assets/templates/ui/NewTutorialPanel.json) and the
# plain slide show's (TutorialPanel.json): python3 make_tutorial_templates.py
# Lesson buttons sit exactly where the real buttons of the screen below are (same anchors, positions and
# sizes as in make_templates.py), drawn over the dimmed screen, so that the player taps the button
# the lesson points at.
import copy
import json
import os

from make_templates import BROWN, CREAM, OUT_DIR, button, full, img, node, rt, save, text

TIP_FRAME = 'sprites/ui/dialog_frame.svg'
HAND = 'sprites/menus/hand_pointer.svg'


def tip(lines, pos, anchor=(0.5, 0.5), size=(900, 300), hint=None, extra=()):
    # A speech card with the lesson's words; `hint` is the small line under them, on a band of its own.
    if hint:
        size = (size[0], size[1] + 70)
    kids = [node('TxtTip', [rt((0, 0), (1, 1), pos=(0, 24 if hint else 0), size=(-90, -110 if hint else -70)),
                            dict(text(lines, 46, BROWN, outline=0, fit=28), wrap=True)])]
    if hint:
        kids.append(node('TxtHint', [rt((0.5, 0), pos=(0, 80), size=(700, 50)),
                                     text(hint, 36, '#8A6A4AFF', outline=0, fit=26)]))
    return node('Tip', [rt(anchor, pos=pos, size=size), img(TIP_FRAME, border=(80, 80, 80, 80))], kids + list(extra))


def hand_pos(anchor, pos, from_below=False):
    # Where the pointing hand goes on this page: its fingertip touches this spot. From below, the hand
    # is turned over, for buttons at the top edge of the screen.
    n = node('HandPos', [rt(anchor, pos=pos, size=(10, 10))])
    if from_below:
        n['transform'] = {'rotation': 180}
    return n


def copy_button(name, anchor, pos, size, sprite, label=None, label_size=40, label_pos=(0, -34), border=None,
                children=()):
    kids = []
    if label:
        kids.append(node('Label', [rt((0.5, 0), pos=label_pos, size=(260, 60)), text(label, label_size, outline=5)]))
    return node(name, [rt(anchor, pos=pos, size=size), img(sprite, raycast=True, border=border), button()],
                kids + list(children))


def page(name, children):
    return node(name, [full()], children)


def lesson(name, pages):
    return node(name, [full()], pages, active=False)


def farm_card(name, anchor, pos):
    # A farm row of its own (the overlay's card buys like the farm screen's row does).
    with open(os.path.join(OUT_DIR, 'FarmAnimal.json')) as f:
        tree = copy.deepcopy(json.load(f))
    tree['name'] = name
    for c in tree['components']:
        if c['type'] == 'RectTransform':
            c.update({'anchorMin': list(anchor), 'anchorMax': list(anchor), 'anchoredPosition': list(pos)})
    return tree


def swipe_hand(name, length=420):
    # The level lessons' hand: rotated by the code so that its left points from the animal to the truck;
    # the finger passes from the animal (the hand's origin) to `length` along that way, leaving a streak.
    finger = node('Finger', [rt(pos=(-length, 0), size=(112, 144), pivot=(0.5, 0.0)),
                             img(HAND, aspect=True),
                             {'type': 'AutoMove', 'duration': 1.1, 'curve': 'OutQuad', 'unTimeScale': True,
                              'targetDelta': [length, 0, 0]}])
    trail = node('Trail', [rt(pos=(0, 0), size=(0, 46), pivot=(0.0, 0.5)),
                           img('sprites/menus/guide_streak.svg', '#FFFFFFCC'),
                           {'type': 'GuideTrail', 'width': 46}])
    return node(name, [rt(size=(10, 10)), {'type': 'GuideHand'}], [trail, finger])


def later_button():
    # The way out of a farm lesson the player cannot afford yet: the lesson waits for a later visit.
    return node('BtnLater', [rt((0.5, 0), pos=(-40, 150), size=(380, 120)),
                             img('sprites/ui/button_wood.svg', raycast=True, border=(64, 40, 64, 40)), button()], [
        node('TxtLater', [rt(pos=(0, 6), size=(320, 80)), text('稍后再来', 44, outline=5, fit=28)])])


def main_lessons():
    start = copy_button('StartGame', (0.5, 0), (190, 490), (580, 210), 'sprites/ui/button_green.svg',
                        border=(64, 40, 64, 40),
                        children=[node('TxtStart', [rt(pos=(0, 10), size=(500, 130)),
                                                    text('开始游戏', 86, outline=7, fit=48)])])
    main1 = lesson('Main_1', [
        page('Page1', [tip('欢迎来到农场！\n小动物们总想溜出去玩，卡车司机就靠你帮忙把它们送回去。', (0, 120),
                           hint='点击任意处继续')]),
        page('Page2', [tip('用手指划过小动物，把它们推进卡车的车斗里！\n点“开始游戏”试一试。', (0, 40)),
                       start, hand_pos((0.5, 0), (190, 560))]),
    ])
    truck_btn = copy_button('BtnTruck', (0.5, 0), (-210, 170), (190, 190), 'sprites/menus/btn_truck.svg', '卡车')
    upgrade = copy_button('BtnUpgradeTruck', (0.5, 0), (0, 540), (440, 200), 'sprites/ui/button_green.svg',
                          border=(64, 40, 64, 40),
                          children=[node('Caption', [rt(pos=(0, 40), size=(400, 64)), text('升级卡车', 46, outline=5)]),
                                    node('PriceTag', [rt(pos=(0, -32), size=(300, 64))], [
                                        node('Coin', [rt((0, 0.5), pos=(40, 0), size=(58, 58)),
                                                      img('sprites/hud/icon_coin.svg', aspect=True)]),
                                        node('TxtPrice', [rt((0, 0.5), (1, 0.5), pos=(30, 0), size=(-80, 64)),
                                                          text('0', 46, outline=4, fit=28)])])])
    info = node('TruckInfo', [rt((0.5, 1), pos=(0, -330), size=(900, 400)), img(TIP_FRAME, border=(80, 80, 80, 80))], [
        node('ImgTruckMain', [rt((0, 0.5), pos=(190, 10), size=(300, 230)), img('sprites/truck/truck_0.svg', aspect=True)]),
        node('TxtLvLabel', [rt((0, 1), pos=(500, -90), size=(200, 56)), text('卡车等级', 38, BROWN, outline=0)]),
        node('TxtLv', [rt((0, 1), pos=(700, -90), size=(150, 60)), text('1', 48, '#3F8F2CFF', outline=0, fit=30)]),
        node('TxtCarHpLabel', [rt((0, 1), pos=(500, -170), size=(200, 56)), text('车斗容量', 38, BROWN, outline=0, fit=24)]),
        node('TxtCarHp', [rt((0, 1), pos=(700, -170), size=(150, 60)), text('30', 48, '#3F8F2CFF', outline=0, fit=30)]),
        node('TxtInfo', [rt((0.5, 0), pos=(0, 90), size=(800, 110)),
                         dict(text('车斗越大，装下的小动物越多，\n关卡也更容易通过！', 34, BROWN, outline=0, fit=24), wrap=True)]),
    ])
    farm_btn = copy_button('BtnFarm', (0.5, 0), (-420, 170), (190, 190), 'sprites/menus/btn_farm.svg', '农场')
    main2 = lesson('Main_2', [
        page('Page1', [tip('干得好！用赚到的金币给卡车升级吧。\n点“卡车”打开车库。', (0, 60)), truck_btn,
                       hand_pos((0.5, 0), (-210, 270))]),
        page('Page2', [info, upgrade, hand_pos((0.5, 0), (0, 640))]),
        page('Page3', [tip('卡车变强了！\n再去农场看看，那里的小动物会一直帮你赚金币。', (0, 60)), farm_btn,
                       hand_pos((0.5, 0), (-420, 270))]),
    ])
    checkin = copy_button('CheckIn', (1, 1), (-100, -100), (150, 150), 'sprites/menus/btn_checkin.svg', '签到',
                          label_size=36, label_pos=(0, -22))
    main3 = lesson('Main_3', [
        page('Page1', [tip('每天回来签到都有礼物！\n点“签到”领取今天的奖励。', (0, 300)), checkin,
                       hand_pos((1, 1), (-100, -190), from_below=True)]),
    ])
    farm2 = copy_button('BtnFarm2', (0.5, 0), (-420, 170), (190, 190), 'sprites/menus/btn_farm.svg', '农场')
    main4 = lesson('Main_4', [
        page('Page1', [tip('签到的金币可以买更多小鸡。\n去农场看看吧！', (0, 60)), farm2,
                       hand_pos((0.5, 0), (-420, 270))]),
    ])
    return [main1, main2, main3, main4]


def farm_lessons():
    row_anchor, row_pos = (0.5, 1), (0, -355)
    # The buy button of a row: (1, 0.5) of the row, (-180, -10) → in the row's frame, 980 wide.
    buy_spot = (0.5, 1), (490 - 180 - 0, -355 + 50)
    main_btn = copy_button('BtnMain', (0, 1), (110, -110), (170, 170), 'sprites/farm/btn_main.svg')
    farm1 = lesson('Farm_1', [
        page('Page1', [farm_card('AnimalItem', row_anchor, row_pos),
                       tip('这是你的农场！\n买一只小鸡，它会定时为你产出金币。', (0, 120), extra=()),
                       later_button(), hand_pos(*buy_spot)]),
        page('Page2', [tip('小鸡到家啦！\n回到主页继续闯关，赚更多金币。', (0, 120)), main_btn,
                       hand_pos((0, 1), (110, -200), from_below=True)]),
    ])
    stage = farm_card('AnimalItem_Stage', row_anchor, row_pos)
    unlock = farm_card('AnimalItem_Unlock', row_anchor, (0, -595))
    count = node('UpgradeTip', [rt((0.5, 0.5), pos=(0, 40), size=(900, 300)), img(TIP_FRAME, border=(80, 80, 80, 80))], [
        node('TxtTip1', [rt((0.5, 1), pos=(0, -80), size=(800, 60)),
                         text('小鸡数量够多就会长大，收益更高！', 44, BROWN, outline=0, fit=28)]),
        node('TxtTip2', [rt((0.5, 0), pos=(-200, 80), size=(420, 70)), text('再买', 46, BROWN, outline=0, align='MiddleRight')]),
        node('TxtUpgradeNum', [rt((0.5, 0), pos=(60, 80), size=(100, 80)), text('5', 64, '#3F8F2CFF', outline=0)]),
        node('TxtTip3', [rt((0.5, 0), pos=(210, 80), size=(200, 70)), text('只小鸡', 46, BROWN, outline=0, align='MiddleLeft', fit=28)]),
    ])
    main2_btn = copy_button('BtnMain2', (0, 1), (110, -110), (170, 170), 'sprites/farm/btn_main.svg')
    farm2 = lesson('Farm_2', [
        page('Page1', [stage, unlock, count, later_button(), hand_pos(*buy_spot)]),
        page('Page2', [tip('小鸡长大了！\n长大的小鸡每次产出的金币更多。', (0, 120), hint='点击任意处继续')]),
        page('Page3', [tip('记得常回农场看看。\n回到主页继续闯关吧！', (0, 120)), main2_btn, hand_pos((0, 1), (110, -200), from_below=True)]),
    ])
    checkin = copy_button('CheckIn', (1, 1), (-100, -100), (150, 150), 'sprites/menus/btn_checkin.svg', '签到',
                          label_size=36, label_pos=(0, -22))
    farm3 = lesson('Farm_3', [page('Page1', [tip('别忘了每天签到领奖励！', (0, 300)), checkin,
                                              hand_pos((1, 1), (-100, -190), from_below=True)])])
    farm4 = lesson('Farm_4', [page('Page1', [farm_card('AnimalItem_Stage', row_anchor, row_pos),
                                              tip('继续购买，让小鸡长大！', (0, 120)), hand_pos(*buy_spot)])])
    return [farm1, farm2, farm3, farm4]


def game_lessons():
    # The tips of a running level hang below the HUD's top rows (plates, level bar and clock, down to
    # y 410 from the top), so the player still sees the hit points, the score and the level's progress.
    game1 = lesson('Game_1', [
        page('Page1', []),
        page('Page2', [tip('小动物要逃跑啦！\n顺着小手划过去，把它推进卡车的车斗。', (0, -540), (0.5, 1), size=(900, 260)),
                       swipe_hand('GuideHand_1')]),
    ])
    game2 = lesson('Game_2', [
        page('Page1', [tip('漂亮！动物掉进车斗才算得分。', (0, 120), hint='点击任意处继续')]),
        page('Page2', [tip('被推出场地边缘的动物会逃走，卡车的血量就会减少。', (0, 120), hint='点击任意处继续')]),
        page('Page3', [tip('时间结束时血量还在，就能过关！\n加油吧！', (0, 120), hint='点击开始')]),
    ])
    game3 = lesson('Game_3', [
        page('Page1', [tip('沙漏道具！把它推进车斗，时间会变慢。', (0, -520), (0.5, 1), size=(900, 220)),
                       swipe_hand('GuideHand_3')]),
    ])
    game4 = lesson('Game_4', [
        page('Page1', [tip('救援道具！把它推进车斗，逃走的动物会被送回来。', (0, -520), (0.5, 1), size=(900, 220)),
                       swipe_hand('GuideHand_4')]),
    ])
    game5 = lesson('Game_5', [
        page('Page1', [tip('救援进行中：这段时间里逃走的动物不扣血量！', (0, -510), (0.5, 1), size=(900, 200))]),
    ])
    return [game1, game2, game3, game4, game5]


def new_tutorial_panel():
    tree = node('NewTutorialPanel', [full(), {'type': 'NewTutorialPanel'}], [
        node('ImgBG', [full(), img('', '#000000A6')]),
        node('BtnBG', [full(), img('', '#00000000', raycast=True), button('None')]),
        node('BtnBGMask', [full(), img('', '#00000000', raycast=True), button('None')], active=False),
    ] + main_lessons() + farm_lessons() + game_lessons() + [
        node('ImgHand', [rt(size=(112, 144), pivot=(0.5, 0.0)), img(HAND, aspect=True)], active=False),
    ])
    save('NewTutorialPanel', tree)


def tutorial_panel():
    def slides(name, lines):
        return node(name, [full()], [node('Slide%d' % (i + 1), [full()], [tip(t, (0, 0))], active=False)
                                     for i, t in enumerate(lines)])
    tree = node('TutorialPanel', [full(), {'type': 'TutorialPanel'}], [
        node('ImgBG', [full(), img('', '#000000A6')]),
        node('BtnBG', [full(), img('', '#00000000', raycast=True), button('None')]),
        slides('FarmTutorial', ['农场里的小动物会定时产出金币。', '数量越多，它们长得越大。']),
        slides('MainTutorial', ['点“开始游戏”进入关卡。', '用金币升级卡车，能装下更多动物。']),
        slides('GameTutorial', ['划过小动物，把它们推进车斗。', '推出边缘的动物会逃走。', '时间结束时还有血量就能过关！']),
    ])
    save('TutorialPanel', tree)


if __name__ == '__main__':
    new_tutorial_panel()
    tutorial_panel()
