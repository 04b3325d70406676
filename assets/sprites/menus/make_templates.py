# Writes the menu screens' templates (assets/templates/ui/*.json): python3 make_templates.py
# Layout in canvas reference units (1080 x 1920 portrait, y up). Texts are at least 34 units high, so
# they stay readable when the canvas is drawn at half size (540 x 960).
import copy
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT_DIR = os.path.join(ROOT, 'templates', 'ui')

OUTLINE = '#3A2416FF'
CREAM = '#FFF4D6FF'
BROWN = '#5A3A22FF'


def rt(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    c = {'type': 'RectTransform', 'anchorMin': list(amin), 'anchorMax': list(amax or amin),
         'anchoredPosition': list(pos), 'sizeDelta': list(size)}
    if pivot:
        c['pivot'] = list(pivot)
    return c


def full():
    return rt((0, 0), (1, 1), (0, 0), (0, 0))


def img(sprite, color='#FFFFFFFF', raycast=False, border=None, aspect=False):
    c = {'type': 'UiImage', 'color': color, 'raycastTarget': raycast}
    if sprite:
        c['sprite'] = sprite
    if border:
        c['imageType'] = 'Sliced'
        c['border'] = list(border)
    if aspect:
        c['preserveAspect'] = True
    return c


def text(t, size, color='#FFFFFFFF', align='MiddleCenter', bold=True, outline=5, fit=None):
    c = {'type': 'UiText', 'text': t, 'fontSize': size, 'alignment': align, 'color': color,
         'raycastTarget': False, 'wrap': False}
    if bold:
        c['fontStyle'] = 'Bold'
    if outline:
        c['outlineColor'] = OUTLINE
        c['outlineWidth'] = outline
    if fit:
        c['bestFit'] = True
        c['minSize'] = fit
        c['maxSize'] = size
    return c


def button(transition='Scale'):
    return {'type': 'Button', 'transition': transition}


def node(name, comps, children=(), active=True, scale=None):
    n = {'name': name}
    if not active:
        n['active'] = False
    if scale is not None:
        n['transform'] = {'scale': list(scale)}
    n['components'] = list(comps)
    if children:
        n['children'] = list(children)
    return n


def save(name, tree):
    with open(os.path.join(OUT_DIR, name + '.json'), 'w') as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write('\n')


def bubble(name, pos, pivot_tail=True):
    # The shared speech bubble, renamed and placed; hidden (scale 0) until it is shown.
    with open(os.path.join(OUT_DIR, 'DialogBox.json')) as f:
        tree = json.load(f)
    tree = copy.deepcopy(tree)
    tree['name'] = name
    for c in tree['components']:
        if c['type'] == 'RectTransform':
            c.update({'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'anchoredPosition': list(pos)})
    tree['transform'] = {'scale': [0, 0]}
    return tree


def burst(name, pos, radius, count=10, size=90, active=True):
    sparks = [node('Spark%d' % i, [rt(size=(size, size)), img('sprites/hud/sparkle.svg')]) for i in range(count)]
    return node(name, [rt(pos=pos, size=(10, 10)), {'type': 'UiBurst', 'radius': radius, 'duration': 0.8}],
                sparks, active)


def round_button(name, sprite, label, x, extra=()):
    return node(name, [rt((0.5, 0), pos=(x, 170), size=(190, 190)), img(sprite, raycast=True), button()],
                [node('Label', [rt((0.5, 0), pos=(0, -34), size=(220, 60)), text(label, 40, outline=5)])] +
                list(extra))


def price_tag(y=0, name='TxtPrice'):
    # A coin and its price, centred in the button below its caption.
    return node('PriceTag', [rt((0.5, 0.5), pos=(0, y), size=(300, 64))], [
        node('Coin', [rt((0, 0.5), pos=(40, 0), size=(58, 58)), img('sprites/hud/icon_coin.svg', aspect=True)]),
        node(name, [rt((0, 0.5), (1, 0.5), pos=(30, 0), size=(-80, 64)), text('0', 46, align='MiddleCenter',
                                                                               outline=4, fit=28)]),
    ])


# ------------------------------------------------------------------------------------------- main


def main_panel():
    top = [
        node('BtnSetting', [rt((0, 1), pos=(100, -100), size=(150, 150)), img('sprites/menus/btn_setting.svg',
                                                                               raycast=True), button()]),
        node('BtnCheckIn', [rt((1, 1), pos=(-100, -100), size=(150, 150)), img('sprites/menus/btn_checkin.svg',
                                                                                raycast=True), button()],
             [node('Label', [rt((0.5, 0), pos=(0, -22), size=(200, 50)), text('签到', 36, outline=4)])]),
        node('BtnAd', [rt((1, 1), pos=(-100, -300), size=(160, 160)), img('', '#00000000', raycast=True),
                       button('None')], [
            node('ImgRadio', [rt(size=(150, 150)), img('sprites/menus/radio.svg')]),
            node('ImgNew', [rt(pos=(52, 52), size=(70, 70)), img('sprites/menus/badge_new.svg')], active=False),
        ]),
    ]
    sign = node('BtnLevel', [rt((0.5, 1), pos=(0, -330), size=(700, 236)),
                             img('sprites/menus/level_sign.svg', raycast=True, border=(90, 60, 90, 60)),
                             button()], [
        node('CurBadge', [rt(pos=(-190, 26), size=(150, 150)), img('sprites/hud/badge_green.svg')], [
            node('TxtCurLevel', [rt(pos=(0, 4), size=(140, 90)), text('1', 66, outline=5, fit=36)]),
        ]),
        node('Arrow', [rt(pos=(0, 26), size=(150, 94)), img('sprites/menus/arrow.svg', aspect=True)]),
        node('TargetBadge', [rt(pos=(190, 26), size=(150, 150)), img('sprites/hud/badge_wood.svg')], [
            node('TxtTargetLevel', [rt(pos=(0, 4), size=(140, 90)), text('2', 66, outline=5, fit=36)]),
        ]),
        node('TxtCurLabel', [rt(pos=(-190, -74), size=(220, 50)), text('当前关卡', 36, CREAM, outline=4)]),
        node('TxtTargetLabel', [rt(pos=(190, -74), size=(220, 50)), text('下一关', 36, CREAM, outline=4)]),
    ])
    # The card is the garage's door: tapping it opens the car skins.
    truck_card = node('TruckCard', [rt(pos=(0, 180), size=(840, 660)),
                                    img('sprites/menus/card.svg', raycast=True, border=(70, 70, 70, 70)),
                                    button()], [
        node('TxtTitle', [rt((0.5, 1), pos=(0, -70), size=(700, 70)), text('我的卡车', 50, BROWN, outline=0)]),
        node('ImgTruck', [rt(pos=(0, 30), size=(640, 480)), img('sprites/truck/truck_0.svg', aspect=True)]),
        burst('UpgradeTruck', (0, 30), 300, count=12, size=100),
        node('CapacityPlate', [rt((0.5, 0), pos=(0, 80), size=(440, 110)),
                               img('sprites/hud/plate.svg', border=(40, 40, 40, 40))], [
            node('Heart', [rt((0, 0.5), pos=(64, 0), size=(90, 90)), img('sprites/hud/icon_heart.svg', aspect=True)]),
            node('TxtCarHpLabel', [rt((0, 0.5), pos=(180, 0), size=(120, 60)), text('容量', 38, outline=4, fit=24)]),
            node('TxtCarHp', [rt((1, 0.5), pos=(-100, 0), size=(180, 80)), text('30', 56, outline=5, fit=34)]),
        ]),
    ])
    weapon_extra = [
        node('ImgWeapon', [rt(pos=(0, 22), size=(116, 116)), img('sprites/menus/weapon_pat_lock.svg', aspect=True)]),
        node('TxtWeaponLock', [rt(pos=(0, -58), size=(180, 44)), text('', 38, outline=6, fit=24)]),
        node('GuiderWeapon', [rt(pos=(0, 190), size=(112, 144)), img('sprites/menus/hand_pointer.svg', aspect=True)], active=False),
    ]
    group = node('BtnGroup', [rt((0.5, 0), pos=(0, 640), size=(1080, 640), pivot=(0.5, 1))], [
        node('BtnStart', [rt((0.5, 1), pos=(190, -150), size=(580, 210)),
                          img('sprites/ui/button_green.svg', raycast=True, border=(64, 40, 64, 40)), button()], [
            node('TxtStart', [rt(pos=(0, 10), size=(500, 130)), text('开始游戏', 86, outline=7, fit=48)]),
        ]),
        round_button('BtnFarm', 'sprites/menus/btn_farm.svg', '农场', -420),
        round_button('BtnTruck', 'sprites/menus/btn_truck.svg', '卡车', -210),
        round_button('BtnWeapon', 'sprites/menus/btn_weapon.svg', '武器', 0, weapon_extra),
        round_button('BtnMap', 'sprites/menus/btn_map.svg', '地图', 210),
        round_button('BtnCollection', 'sprites/menus/btn_collection.svg', '图鉴', 420, [
            node('ImgAlbumNew', [rt(pos=(62, 62), size=(70, 70)), img('sprites/menus/badge_new.svg')], active=False)]),
    ])
    tree = node('MainPanel', [full(), {'type': 'MainPanel', 'BtnGroupY': 640}], top + [
        sign, truck_card,
        group,
        bubble('DialogBoxMap', (250, -640)),
        bubble('DialogBoxCollection', (400, -640)),
    ])
    save('MainPanel', tree)


# ---------------------------------------------------------------------------------------- gold


def gold_panel():
    tree = node('GoldPanel', [full(), {'type': 'GoldPanel', 'TopPos': [0, -100], 'RightPos': [-250, -100]}], [
        # The plate is a button: beside the main screen it opens the shop.
        node('GoldRoot', [rt((0.5, 1), pos=(0, -100), size=(440, 120)),
                          img('sprites/menus/gold_plate.svg', raycast=True, border=(60, 50, 60, 50)), button()], [
            node('Coin', [rt((0, 0.5), pos=(40, 4), size=(120, 120)), img('sprites/hud/icon_coin.svg', aspect=True)]),
            node('TxtGold', [rt((0, 0), (1, 1), pos=(40, 4), size=(-140, -10)),
                             text('0', 58, '#FFE066FF', outline=5, fit=32)]),
            node('TxtOfflineMultiplier', [rt((1, 0), pos=(-40, 0), size=(120, 50)), text('', 34, outline=4)]),
        ]),
    ])
    save('GoldPanel', tree)


# ------------------------------------------------------------------------------ truck and weapon


def sliding_panel(name, comp, title, content):
    root = node('PanelRoot', [rt((0.5, 0), pos=(0, -1300), size=(1040, 1300), pivot=(0.5, 0)),
                              {'type': 'CanvasGroup', 'alpha': 0}], [
        node('Frame', [full(), img('sprites/ui/panel_frame.svg', raycast=True, border=(96, 96, 96, 96))]),
        node('Ribbon', [rt((0.5, 1), pos=(0, 10), size=(560, 132)),
                        img('sprites/menus/title_ribbon.svg', border=(120, 40, 120, 40))], [
            node('TxtTitle', [rt(pos=(0, 8), size=(400, 80)), text(title, 56, outline=5)])]),
        node('BtnClose', [rt((1, 1), pos=(-60, -60), size=(110, 110)), img('sprites/ui/button_close.svg', raycast=True),
                          button()]),
    ] + content)
    # The dim backdrop swallows taps; the band above the sliding part is the background button.
    return node(name, [full(), comp], [
        node('Dim', [full(), img('', '#00000066', raycast=True)]),
        node('BtnBG', [rt((0, 1), (1, 1), pos=(0, 0), size=(0, 600), pivot=(0.5, 1)), img('', '#00000000', raycast=True),
                       button('None')]),
        root,
    ])


def upgrade_button(name, x, y, label, level_name, level_label):
    return node(name, [rt((0.5, 1), pos=(x, y), size=(440, 200)),
                       img('sprites/ui/button_green.svg', raycast=True, border=(64, 40, 64, 40)),
                       {'type': 'Button', 'transition': 'ColorTint'}], [
        node('Caption', [rt(pos=(0, 40), size=(400, 64)), text(label, 46, outline=5)]),
        price_tag(-32),
    ]), node(name + 'Level', [rt((0.5, 1), pos=(x, y + 140), size=(440, 70))], [
        # A word's width apart from the number: English needs the space that Chinese goes without.
        node('Label', [rt((0, 0.5), pos=(108, 0), size=(260, 64)), text(level_label, 42, BROWN, outline=0,
                                                                         align='MiddleRight', fit=28)]),
        node(level_name, [rt((0, 0.5), pos=(330, 0), size=(160, 64)), text('1', 48, '#3F8F2CFF', outline=0,
                                                                           align='MiddleLeft', fit=30)]),
    ])


def truck_panel():
    btn, lv = upgrade_button('BtnUpgradeTruck', 0, -760, '升级卡车', 'TxtLv', '卡车等级')
    content = [
        node('ImgTruckMain', [rt((0.5, 1), pos=(0, -380), size=(560, 420)),
                              img('sprites/truck/truck_0.svg', aspect=True)]),
        lv, btn,
        node('TxtSkins', [rt((0.5, 1), pos=(0, -880), size=(700, 60)), text('选择车型', 40, BROWN, outline=0)]),
        node('TruckItemGroup', [rt((0.5, 0), pos=(0, 270), size=(960, 240)),
                                {'type': 'TileGrid', 'columns': 4, 'cellSize': [220, 220], 'spacing': [14, 14]}]),
    ]
    tree = sliding_panel('TruckPanel', {'type': 'TruckPanel', 'TruckItemPrefab': 'templates/ui/TruckItem.json',
                                        'PanelRootYClose': -1300, 'PanelRootYOpen': 0}, '卡车', content)
    save('TruckPanel', tree)
    save('TruckItem', node('TruckItem', [rt(size=(220, 220)), img('sprites/menus/card.svg', raycast=True,
                                                                    border=(60, 60, 60, 60)), button(),
                                         {'type': 'UITruckItem'}], [
        node('ImgTruck', [rt(pos=(0, 2), size=(180, 136)), img('sprites/truck/truck_0.svg', aspect=True)]),
    ]))


def weapon_panel():
    size_btn, size_lv = upgrade_button('BtnUpgradeSize', -250, -790, '升级尺寸', 'TxtSizeLv', '尺寸')
    dur_btn, dur_lv = upgrade_button('BtnUpgradeDuration', 250, -790, '升级时长', 'TxtDurationLv', '时长')
    content = [
        node('ImgWeaponMain', [rt((0.5, 1), pos=(0, -330), size=(360, 360)),
                               img('sprites/menus/weapon_pat.svg', aspect=True)]),
        burst('UpgradeWeapon', (0, 1000), 240, count=10, size=90),
        size_lv, size_btn, dur_lv, dur_btn,
        node('TxtWeapons', [rt((0.5, 1), pos=(0, -940), size=(700, 60)), text('选择武器', 40, BROWN, outline=0)]),
        node('WeaponItemGroup', [rt((0.5, 0), pos=(0, 200), size=(960, 220)),
                                 {'type': 'TileGrid', 'columns': 2, 'cellSize': [220, 220], 'spacing': [60, 14]}]),
    ]
    tree = sliding_panel('WeaponPanel', {'type': 'WeaponPanel', 'WeaponItemPrefab': 'templates/ui/WeaponItem.json',
                                         'PanelRootYClose': -1300, 'PanelRootYOpen': 0}, '武器', content)
    save('WeaponPanel', tree)
    save('WeaponItem', node('WeaponItem', [rt(size=(220, 220)), img('sprites/menus/card.svg', raycast=True,
                                                                      border=(60, 60, 60, 60)), button(),
                                           {'type': 'UIWeaponItem'}], [
        # A locked weapon's level label sits under its picture, not over it.
        node('ImgWeapon', [rt(pos=(0, 22), size=(140, 140)), img('sprites/menus/weapon_pat.svg', aspect=True)]),
        node('TxtLock', [rt((0.5, 0), pos=(0, 36), size=(200, 44)), text('', 38, outline=4, fit=24)]),
    ]))


# ------------------------------------------------------------------------- shop, skins, levels


def framed_page(name, comp, title, content, page_blocks=False):
    # Unless the page blocks them, taps anywhere but on a tile's own button reach the background.
    children = [node('BtnBG', [full(), img('', '#00000099', raycast=True), button('None')])]
    page = node('Page', [rt(pos=(0, -40), size=(980, 1500)),
                         img('sprites/ui/panel_frame.svg', raycast=page_blocks, border=(96, 96, 96, 96))], [
        node('Ribbon', [rt((0.5, 1), pos=(0, 10), size=(600, 132)),
                        img('sprites/menus/title_ribbon.svg', border=(120, 40, 120, 40))], [
            node('TxtTitle', [rt(pos=(0, 8), size=(440, 80)), text(title, 56, outline=5)])]),
    ] + content)
    children.append(page)
    return node(name, [full(), comp], children)


def shop_panel():
    tree = framed_page('ShopPanel', {'type': 'ShopPanel'}, '商店', [
        node('TxtEmpty', [rt(pos=(0, 40), size=(800, 200)), text('商品即将上架，敬请期待', 48, BROWN, outline=0,
                                                                   fit=30)]),
        node('TxtHint', [rt((0.5, 0), pos=(0, 120), size=(800, 60)), text('点击任意处返回', 38, '#8A6A4AFF',
                                                                        outline=0, bold=False)]),
        node('BtnClose', [rt((1, 1), pos=(-30, -30), size=(120, 120)), img('sprites/ui/button_close.svg',
                                                                            raycast=True), button()]),
    ])
    save('ShopPanel', tree)


def car_skin_panel():
    tree = framed_page('CarSkinPanel', {'type': 'CarSkinPanel', 'CarSkinPrefab': 'templates/ui/CarSkinItem.json'},
                       '车库', [
        node('ProductGroup', [rt((0.5, 1), pos=(0, -170), size=(900, 1200), pivot=(0.5, 1)),
                              {'type': 'TileGrid', 'columns': 2, 'cellSize': [400, 560], 'spacing': [40, 40]}]),
        node('BtnClose', [rt((1, 1), pos=(-30, -30), size=(120, 120)), img('sprites/ui/button_close.svg',
                                                                            raycast=True), button()]),
    ])
    save('CarSkinPanel', tree)
    save('CarSkinItem', node('CarSkinItem', [rt(size=(400, 560)), img('sprites/menus/card.svg', raycast=True,
                                                                        border=(60, 60, 60, 60)),
                                             {'type': 'CarSkinProductItem'}], [
        node('TxtName', [rt((0.5, 1), pos=(0, -70), size=(340, 64)), text('', 44, BROWN, outline=0, fit=28)]),
        node('ImgProduct', [rt(pos=(0, 40), size=(320, 240)), img('sprites/truck/truck_0.svg', aspect=True)]),
        node('BtnEquip', [rt((0.5, 0), pos=(0, 100), size=(300, 120)),
                          img('sprites/ui/button_green.svg', raycast=True, border=(64, 40, 64, 40)), button()], [
            node('TxtEquip', [rt(pos=(0, 8), size=(270, 80)), text('使用', 42, outline=4, fit=26)])]),
    ]))


def level_panel():
    tree = framed_page('LevelPanel', {'type': 'LevelPanel', 'BtnLevelPrefab': 'templates/ui/ButtonLevel.json',
                                      'btnContent': 'Page/Content'}, '选择关卡', [
        node('Content', [rt((0.5, 1), pos=(0, -190), size=(900, 1200), pivot=(0.5, 1)),
                         {'type': 'TileGrid', 'columns': 3, 'cellSize': [240, 240], 'spacing': [40, 30]}]),
        node('BtnClose', [rt((1, 1), pos=(-30, -30), size=(120, 120)), img('sprites/ui/button_close.svg',
                                                                            raycast=True), button()]),
        # Below the grid: the page turners around the page's level numbers (or the endless levels' hint).
        node('BtnPrevPage', [rt((0.5, 0), pos=(-340, 140), size=(160, 110)),
                             img('sprites/menus/page_prev.svg', raycast=True, aspect=True), button()], active=False),
        node('TxtPage', [rt((0.5, 0), pos=(0, 140), size=(500, 70)), text('', 44, BROWN, outline=0, fit=30)],
             active=False),
        node('BtnNextPage', [rt((0.5, 0), pos=(340, 140), size=(160, 110)),
                             img('sprites/menus/page_next.svg', raycast=True, aspect=True), button()], active=False),
    ], page_blocks=True)
    save('LevelPanel', tree)
    save('ButtonLevel', node('ButtonLevel', [rt(size=(240, 240)), img('sprites/menus/level_button.svg',
                                                                        raycast=True), button(),
                                             {'type': 'ButtonLevel', 'sprite': 'sprites/menus/level_button.svg',
                                              'lockSprite': 'sprites/menus/level_button_lock.svg'}], [
        node('TxtName', [rt(pos=(0, 24), size=(200, 90)), text('', 48, outline=5, fit=28)]),
    ]))


# ------------------------------------------------------------------------------------------- farm

FARM_TEXTS = {
    'truck': ['今天的货装满了吗？', '卡车加满油啦！', '小动物们都在等着上车呢', '路上小心，别把鸡蛋颠碎了',
              '多养几只，下一趟就更赚了'],
    'character': ['欢迎来到我的农场！', '多买些小动物，金币会越来越多', '动物长大了，关卡里也会变样哦',
                  '离开一会儿，农场也在替你赚钱', '听，小鸡在叫你呢'],
    'chicken': [['咕咕！', '我要吃玉米', '今天下了一个蛋'], ['嘎嘎！', '池塘的水真凉快', '我会游泳哦'],
                ['胡萝卜在哪里？', '蹦蹦跳跳真开心', '我的耳朵最长'], ['咩～', '我的毛又长长了', '草地真香'],
                ['哼哼！', '泥巴浴最舒服', '开饭了吗？'], ['哞～', '今天的牛奶很香', '我力气可大了']],
}


def farm_row():
    price = node('PriceGroup', [rt((1, 0.5), pos=(-180, -10), size=(300, 120))], [
        node('BtnBuy', [rt(size=(300, 120)), img('sprites/farm/btn_buy.svg', raycast=True, border=(120, 40, 56, 40)),
                        {'type': 'Button', 'transition': 'ColorTint'}], [
            node('TxtPrice', [rt((0, 0), (1, 1), pos=(50, 4), size=(-140, -20)), text('0', 46, outline=4, fit=26)]),
        ]),
    ])
    row = node('FarmAnimal', [rt(size=(980, 230)), img('sprites/farm/row_frame.svg', border=(56, 56, 56, 56)),
                              {'type': 'UIFarmAnimal'}], [
        node('FlashArea', [rt((0, 0), (1, 1), pos=(0, 0), size=(-40, -36)), {'type': 'RectMask2D'}], [
            node('ImgFlash', [rt((0, 0.5), pos=(-200, 0), size=(160, 240)), img('sprites/farm/shine.svg')]),
        ]),
        node('Plate', [rt((0, 0.5), pos=(130, 6), size=(196, 196)), img('sprites/farm/row_plate.svg')]),
        node('ImgAnimal', [rt((0, 0.5), pos=(130, 10), size=(170, 170)),
                           img('sprites/enemies/chicken_1_normal.svg', raycast=True, aspect=True), button()]),
        node('Sign', [rt((0, 0.5), pos=(130, -70), size=(150, 108)), img('sprites/farm/sign.svg')], [
            node('TxtNum', [rt((0.5, 1), pos=(0, -30), size=(124, 50)), text('0', 38, outline=3, fit=22)]),
        ], active=False),
        node('TxtName', [rt((0, 0.5), pos=(395, 62), size=(300, 56)), text('', 44, BROWN, outline=0, align='MiddleLeft',
                                                                       fit=28)]),
        node('Income', [rt((0, 0.5), pos=(470, 8), size=(450, 50))], [
            node('Coin', [rt((0, 0.5), pos=(24, 0), size=(48, 48)), img('sprites/hud/icon_coin.svg', aspect=True)]),
            node('TxtIncome', [rt((0, 0), (1, 1), pos=(30, 0), size=(-60, 0)), text('0', 40, '#3F8F2CFF', outline=0,
                                                                                   align='MiddleLeft', fit=24)]),
        ]),
        node('SliderIncome', [rt((0, 0.5), pos=(455, -50), size=(420, 44)),
                              img('sprites/farm/cycle_track.svg', border=(22, 22, 22, 22)),
                              {'type': 'Slider', 'interactable': False, 'value': 0, 'fillRect': 'Fill'}], [
            node('Fill', [rt((0, 0), (1, 1), pos=(0, 0), size=(-8, -8)), img('sprites/farm/cycle_fill.svg',
                                                                           border=(20, 20, 20, 20))]),
        ]),
        price,
        node('UnlockTag', [rt((1, 0.5), pos=(-180, -10), size=(320, 96))], [
            node('TxtUnlock', [rt(size=(320, 96)), img('sprites/farm/tag_plate.svg', border=(44, 44, 44, 44)),
                               text('', 40, outline=4, fit=24)]),
        ]),
        burst('ChickenPurchase', (-360, 10), 140, count=8, size=56, active=True),
        burst('ChickenEvolve', (-360, 10), 180, count=10, size=64, active=True),
        bubble('DialogBoxAnimal', (-240, 150)),
    ])
    for b in row['children']:
        if b['name'] in ('ChickenPurchase', 'ChickenEvolve'):
            sprite = 'sprites/farm/particle_heart.svg' if b['name'] == 'ChickenPurchase' else 'sprites/farm/particle_star.svg'
            for spark in b['children']:
                for c in spark['components']:
                    if c['type'] == 'UiImage':
                        c['sprite'] = sprite
            for c in b['components']:
                if c['type'] == 'RectTransform':
                    c['anchorMin'] = c['anchorMax'] = [0.5, 0.5]
    save('FarmAnimal', row)


def farm_panel():
    texts = {'type': 'DialogText', 'truck': FARM_TEXTS['truck'], 'character': FARM_TEXTS['character'],
             'chicken': [{'strs': lines} for lines in FARM_TEXTS['chicken']]}
    tree = node('FarmPanel', [full(), {'type': 'FarmPanel', 'animalPerfab': 'templates/ui/FarmAnimal.json',
                                       'ContentAnima': 'ContentAnima'}], [
        node('Background', [full(), img('sprites/farm/background.svg', raycast=True)]),
        node('FarmTexts', [rt(size=(10, 10)), texts]),
        node('ContentAnima', [rt((0.5, 1), pos=(0, -240), size=(980, 1440), pivot=(0.5, 1)),
                              {'type': 'TileGrid', 'columns': 1, 'cellSize': [980, 230], 'spacing': [0, 10]}]),
        node('BtnMain', [rt((0, 1), pos=(110, -110), size=(170, 170)), img('sprites/farm/btn_main.svg', raycast=True),
                         button()]),
        node('BtnShop', [rt((1, 0), pos=(-150, 150), size=(180, 180)), img('sprites/farm/btn_shop.svg', raycast=True),
                         button()], [
            node('Label', [rt((0.5, 0), pos=(0, -30), size=(200, 56)), text('商店', 38, outline=4)])]),
        # The chatter stays clear of the rows: the truck driver by the fence below them, the farmer
        # between the home button and the gold, the shop's notice by its button.
        bubble('DialogBoxTruck', (-250, -840)),
        bubble('DialogBoxCharacter', (-130, 830)),
        bubble('DialogBoxShop', (150, -840)),
    ])
    save('FarmPanel', tree)


# ------------------------------------------------------------------------------- offline income


def offline_panel():
    tree = node('OfflinePanel', [full(), {'type': 'OfflinePanel'}], [
        node('Dim', [full(), img('', '#00000099', raycast=True)]),
        node('Frame', [rt(pos=(0, 60), size=(860, 980)), img('sprites/farm/offline_frame.svg', raycast=True,
                                                             border=(96, 96, 96, 96))], [
            node('Ribbon', [rt((0.5, 1), pos=(0, 70), size=(760, 230)), img('sprites/farm/offline_ribbon.svg')], [
                node('TxtTitle', [rt(pos=(0, -17), size=(460, 80)), text('离线收益', 56, outline=5, fit=34)])]),
            node('TxtHint', [rt((0.5, 1), pos=(0, -200), size=(740, 56)),
                             text('动物们在你离开时也没闲着', 40, BROWN, outline=0, fit=26)]),
            node('Coins', [rt(pos=(0, 150), size=(360, 320)), img('sprites/farm/offline_coins.svg', aspect=True)]),
            node('IncomeRow', [rt(pos=(0, -60), size=(680, 100)), img('sprites/hud/row.svg', border=(40, 40, 40, 40))], [
                node('Coin', [rt((0, 0.5), pos=(40, 0), size=(100, 100)), img('sprites/hud/icon_coin.svg', aspect=True)]),
                node('TxtIncome', [rt((0, 0), (1, 1), pos=(40, 0), size=(-200, -10)),
                                   text('0', 60, '#FFE066FF', outline=5, fit=32)]),
            ]),
            node('AwayRow', [rt(pos=(0, -200), size=(680, 100)), img('sprites/hud/row.svg', border=(40, 40, 40, 40))], [
                node('Clock', [rt((0, 0.5), pos=(40, 0), size=(90, 90)), img('sprites/farm/icon_clock.svg', aspect=True)]),
                node('TxtOfflineDuration', [rt((0, 0), (1, 1), pos=(40, 0), size=(-200, -10)),
                                            text('0秒', 46, BROWN, outline=0, fit=28)]),
            ]),
            node('BtnAd', [rt((0.5, 0), pos=(0, 140), size=(420, 140)),
                           img('sprites/farm/btn_ad.svg', raycast=True, border=(130, 40, 64, 40)), button()], [
                node('TxtAd', [rt(pos=(50, 6), size=(270, 90)), text('看视频 3倍领取', 42, outline=5, fit=26)])]),
        ]),
        node('BtnGet', [rt((0.5, 0.5), pos=(0, -560), size=(420, 140)),
                        img('sprites/farm/btn_get.svg', raycast=True, border=(64, 40, 64, 40)), button()], [
            node('TxtGet', [rt(pos=(0, 6), size=(340, 90)), text('领取', 52, outline=5, fit=30)])]),
    ])
    save('OfflinePanel', tree)


# ------------------------------------------------------------------------------- radio event


def radio_panel():
    # The offer view and the result view share the frame; the code shows one of them at a time.
    def view(name, content, reward, active):
        return node(name, [rt(pos=(0, 0), size=(860, 980))], [
            # The event's sentence breaks into lines rather than shrinking to one.
            node(content, [rt((0.5, 1), pos=(0, -330), size=(740, 200)),
                           dict(text('', 42, BROWN, outline=0, fit=30), wrap=True, lineSpacing=1.1)]),
            node(reward, [rt((0.5, 1), pos=(0, -470), size=(740, 70)), text('', 40, '#FFE066FF', outline=4, fit=24)]),
        ], active=active)

    tree = node('RadioPanel', [full(), {'type': 'RadioPanel'}], [
        node('Dim', [full(), img('', '#00000099', raycast=True)]),
        node('Frame', [rt(pos=(0, 60), size=(860, 980)), img('sprites/farm/offline_frame.svg', raycast=True,
                                                             border=(96, 96, 96, 96))], [
            node('Ribbon', [rt((0.5, 1), pos=(0, 70), size=(760, 230)), img('sprites/farm/offline_ribbon.svg')], [
                node('TxtTitle', [rt(pos=(0, -17), size=(460, 80)), text('农场广播', 56, outline=5, fit=34)])]),
            node('Radio', [rt((0.5, 1), pos=(0, -190), size=(200, 200)), img('sprites/menus/radio.svg', aspect=True)]),
            view('ProposalPanel', 'ProposalContent', 'TxtProposalReward', True),
            view('ResultPanel', 'ResultContent', 'TxtResultReward', False),
            node('BtnAds', [rt((0.5, 0), pos=(0, 300), size=(420, 140)),
                            img('sprites/farm/btn_ad.svg', raycast=True, border=(130, 40, 64, 40)), button()], [
                node('TxtAd', [rt(pos=(50, 6), size=(270, 90)), text('看视频领取', 42, outline=5, fit=26)])]),
            node('BtnLeave', [rt((0.5, 0), pos=(0, 130), size=(360, 120)),
                              img('sprites/farm/btn_get.svg', raycast=True, border=(64, 40, 64, 40)), button()], [
                node('TxtLeave', [rt(pos=(0, 6), size=(300, 80)), text('离开', 46, outline=5, fit=28)])]),
            node('BtnClose', [rt((1, 1), pos=(-40, -40), size=(110, 110)),
                              img('sprites/ui/button_close.svg', raycast=True), button()]),
        ]),
    ])
    save('RadioPanel', tree)


if __name__ == '__main__':
    main_panel()
    gold_panel()
    truck_panel()
    weapon_panel()
    shop_panel()
    car_skin_panel()
    level_panel()
    __import__('make_star_templates').main()
    offline_panel()
    farm_row()
    farm_panel()
    radio_panel()
