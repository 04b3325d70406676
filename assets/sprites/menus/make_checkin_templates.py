# Writes the daily check-in calendar's template (assets/templates/ui/CheckInPanel.json):
# python3 make_checkin_templates.py
# Seven day tiles on a framed page under the "每日签到" ribbon: four in the first row, three below, the
# last day on a golden card. Each tile is named after its day (Day1..Day7) and carries a CheckInItem;
# its collect button covers the whole tile, so a tap anywhere on today's card collects it. The button's
# own picture (the golden glow and the green button) is drawn only while it can be pressed: a locked
# day shows the card's grey slot with "未解锁" instead.
# Layout in canvas reference units like make_templates.py (1080 x 1920 portrait, y up); the tiles'
# places follow sprites/checkin/day_card.svg, drawn at half its size.
from make_templates import BROWN, CREAM, full, img, node, rt, save, text

TILE = (210, 330)
# Places on a tile (from its centre), taken from the card's sprite: the day band, the prize picture,
# the amount or name under it and the button slot.
BAND_Y, PICTURE_Y, AMOUNT_Y, SLOT_Y = 130, 24, -66, -131
SLOT = (166, 44)
ROWS = [(190, [-345, -115, 115, 345]), (-170, [-230, 0, 230])]
DAYS = 7
COLLECT_TINT = {'normalColor': '#FFFFFFFF', 'pressedColor': '#D9D9D9FF', 'disabledColor': '#FFFFFF00'}


def day_tile(day, x, y):
    card = 'sprites/checkin/day_card_last.svg' if day == DAYS else 'sprites/checkin/day_card.svg'
    collect = dict({'type': 'Button', 'transition': 'ColorTint'}, **COLLECT_TINT)
    return node('Day%d' % day, [rt(pos=(x, y), size=TILE), img(card), {'type': 'CheckInItem'}], [
        node('TxtDay', [rt(pos=(0, BAND_Y), size=(186, 48)), text('第%d天' % day, 36, CREAM, outline=4)]),
        node('ImgReward', [rt(pos=(0, PICTURE_Y), size=(176, 150)), img('', aspect=True)]),
        node('TxtReward', [rt(pos=(0, AMOUNT_Y), size=(196, 44)), text('', 34, BROWN, outline=0, fit=24)]),
        node('BtnFinish', [full(), img('sprites/checkin/day_done.svg')], [
            node('TxtFinish', [rt(pos=(0, SLOT_Y), size=SLOT), text('已领取', 34, outline=4, fit=24)]),
        ], active=False),
        node('ImgCheck', [rt(pos=(0, PICTURE_Y), size=(136, 136)), img('sprites/checkin/tick.svg')], active=False),
        node('BtnCollect', [full(), img('sprites/checkin/day_collect.svg', raycast=True), collect], [
            node('TxtCollect', [rt(pos=(0, SLOT_Y), size=SLOT), text('未解锁', 34, outline=4, fit=24)]),
        ]),
    ])


def check_in_panel():
    tiles = []
    day = 0
    for y, xs in ROWS:
        for x in xs:
            day += 1
            tiles.append(day_tile(day, x, y))
    assert day == DAYS
    # The page takes the taps that miss a tile; the dim backdrop around it is the background button.
    page = node('Page', [rt(pos=(0, -30), size=(980, 1020)),
                         img('sprites/farm/offline_frame.svg', raycast=True, border=(96, 96, 96, 96))], [
        node('Ribbon', [rt((0.5, 1), pos=(0, 60), size=(760, 230)), img('sprites/checkin/ribbon.svg')], [
            node('TxtTitle', [rt(pos=(0, -17), size=(460, 80)), text('每日签到', 56, outline=5, fit=34)])]),
        node('TxtHint', [rt((0.5, 1), pos=(0, -120), size=(860, 56)),
                         text('每天签到都能领取一份奖励', 38, BROWN, outline=0, fit=26)]),
        node('Days', [rt(pos=(0, -15), size=(940, 720))], tiles),
        node('TxtClose', [rt((0.5, 0), pos=(0, 100), size=(860, 50)),
                          text('点击空白处关闭', 34, '#8A6A4AFF', outline=0, bold=False)]),
    ])
    tree = node('CheckInPanel', [full(), {'type': 'CheckInPanel',
                                          'checkInItems': ['Page/Days/Day%d' % d for d in range(1, DAYS + 1)]}], [
        node('BtnBG', [full(), img('', '#00000099', raycast=True), {'type': 'Button', 'transition': 'None'}]),
        page,
    ])
    save('CheckInPanel', tree)


if __name__ == '__main__':
    check_in_panel()
