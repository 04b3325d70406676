# Writes the map's and the album's templates (assets/templates/ui/MapPanel.json, MapFarm.json,
# AlbumPanel.json, AlbumRow.json, AlbumCell.json): python3 make_map_templates.py
# The map: the backdrop and the road of sprites/map/ under a "地图" ribbon, the farm tiles (made by the
# screen, one per city, at the stops along the road: see sprites/authoring/map.py), the level select's
# button at the bottom. The album: a framed page with one row per animal kind and one of the props,
# each row's cells placed by the screen, and the chosen entry's picture and words below the rows.
# Layout in canvas reference units like make_templates.py (1080 x 1920 portrait, y up).
from make_templates import BROWN, CREAM, button, full, img, node, rt, save, text

GREEN_TEXT = '#3F8F2CFF'


def wrapped(t, size, color, align='MiddleCenter', outline=0, bold=False, fit=None):
    c = text(t, size, color, align=align, bold=bold, outline=outline, fit=fit)
    c['wrap'] = True
    return c


def ribbon(title):
    return node('Ribbon', [rt((0.5, 1), pos=(0, -110), size=(600, 132)),
                           img('sprites/menus/title_ribbon.svg', border=(120, 40, 120, 40))], [
        node('TxtTitle', [rt(pos=(0, 8), size=(440, 80)), text(title, 56, outline=5, fit=34)])])


def map_panel():
    farms = [{'sprite': 'sprites/map/farm_%d.svg' % i} for i in range(3)]
    tree = node('MapPanel', [full(), {'type': 'MapPanel', 'FarmPrefab': 'templates/ui/MapFarm.json', 'farms': farms,
                                      'bottomY': -560, 'topY': 480, 'sideX': 200}], [
        node('Backdrop', [full(), img('sprites/map/backdrop.svg', raycast=True)]),
        node('Road', [full(), img('sprites/map/road.svg')]),
        node('Farms', [full()]),
        ribbon('地图'),
        node('BtnClose', [rt((1, 1), pos=(-90, -110), size=(120, 120)), img('sprites/ui/button_close.svg', raycast=True),
                          button()]),
        node('BtnLevels', [rt((0.5, 0), pos=(0, 110), size=(460, 140)),
                           img('sprites/ui/button_green.svg', raycast=True, border=(64, 40, 64, 40)), button()], [
            node('TxtLevels', [rt(pos=(0, 6), size=(400, 90)), text('选择关卡', 52, outline=6, fit=30)])]),
    ])
    save('MapPanel', tree)
    save('MapFarm', node('MapFarm', [rt(size=(440, 400)), img('', '#00000000', raycast=True), button(),
                                     {'type': 'MapFarm'}], [
        node('ImgFarm', [rt(pos=(0, 40), size=(420, 300)), img('sprites/map/farm_0.svg', aspect=True)]),
        node('NamePlate', [rt(pos=(0, -150), size=(360, 96)), img('sprites/farm/tag_plate.svg', border=(44, 44, 44, 44))], [
            node('TxtName', [rt(pos=(0, 2), size=(320, 70)), text('', 44, outline=5, fit=26)])]),
        node('Lock', [rt(pos=(0, 40), size=(420, 300))], [
            node('LockIcon', [rt(pos=(0, 46), size=(100, 116)), img('sprites/menus/lock.svg', aspect=True)]),
            node('TxtLock', [rt(pos=(0, -72), size=(380, 110)), wrapped('', 34, CREAM, outline=5, bold=True, fit=22)]),
        ], active=False),
        node('Current', [rt(pos=(170, 190), size=(112, 140)), img('sprites/map/pin.svg', aspect=True)], [
            node('TxtCurrent', [rt(pos=(0, -84), size=(160, 50)), text('当前', 36, outline=5, fit=24)])],
             active=False),
    ]))


def album_panel():
    page = node('Page', [rt(pos=(0, -90), size=(1000, 1560)),
                         img('sprites/ui/panel_frame.svg', raycast=True, border=(96, 96, 96, 96))], [
        node('Ribbon', [rt((0.5, 1), pos=(0, 10), size=(600, 132)),
                        img('sprites/menus/title_ribbon.svg', border=(120, 40, 120, 40))], [
            node('TxtTitle', [rt(pos=(0, 8), size=(440, 80)), text('图鉴', 56, outline=5, fit=34)])]),
        node('Rows', [rt((0.5, 1), pos=(0, -100), size=(920, 1028), pivot=(0.5, 1)),
                      {'type': 'TileGrid', 'columns': 1, 'cellSize': [920, 140], 'spacing': [0, 8]}]),
        node('Detail', [rt((0.5, 0), pos=(0, 60), size=(920, 300), pivot=(0.5, 0)),
                        img('sprites/menus/card.svg', border=(70, 70, 70, 70))], [
            node('ImgDetail', [rt(pos=(-320, 0), size=(230, 230)), img('', aspect=True)]),
            node('TxtDetailName', [rt(pos=(110, 88), size=(620, 64)), text('', 46, BROWN, align='MiddleLeft', outline=0,
                                                                           fit=28)]),
            node('TxtDetailLine', [rt(pos=(110, -2), size=(620, 110)), wrapped('', 34, BROWN, align='MiddleLeft', fit=24)]),
            node('TxtDetailCount', [rt(pos=(110, -94), size=(620, 56)), text('', 36, GREEN_TEXT, align='MiddleLeft',
                                                                             outline=0, fit=24)]),
        ]),
        node('BtnClose', [rt((1, 1), pos=(-30, -30), size=(120, 120)), img('sprites/ui/button_close.svg', raycast=True),
                          button()]),
    ])
    tree = node('AlbumPanel', [full(), {'type': 'AlbumPanel', 'RowPrefab': 'templates/ui/AlbumRow.json',
                                        'CellPrefab': 'templates/ui/AlbumCell.json', 'cellStartX': -215,
                                        'cellStep': 132}], [
        node('BtnBG', [full(), img('', '#00000099', raycast=True), button('None')]),
        page,
    ])
    save('AlbumPanel', tree)
    save('AlbumRow', node('AlbumRow', [rt(size=(920, 140)), img('sprites/farm/row_frame.svg', border=(56, 56, 56, 56)),
                                       {'type': 'AlbumRowItem'}], [
        node('TxtName', [rt(pos=(-365, 0), size=(170, 70)), text('', 38, BROWN, outline=0, fit=22)]),
        node('Cells', [full()]),
        node('TxtState', [rt(pos=(350, 0), size=(190, 60)), text('', 36, BROWN, outline=0, fit=22)]),
        node('BtnReward', [rt(pos=(350, 0), size=(190, 96)),
                           img('sprites/ui/button_green.svg', raycast=True, border=(64, 40, 64, 40)), button()], [
            node('Coin', [rt((0, 0.5), pos=(30, 4), size=(40, 40)), img('sprites/hud/icon_coin.svg', aspect=True)]),
            node('TxtReward', [rt(pos=(18, 4), size=(130, 64)), text('', 32, outline=4, fit=20)])], active=False),
    ]))
    save('AlbumCell', node('AlbumCell', [rt(size=(120, 120)), img('sprites/farm/row_plate.svg', raycast=True), button(),
                                         {'type': 'AlbumCell'}], [
        node('Selected', [rt(size=(150, 150)), img('sprites/menus/album_ring.svg')], active=False),
        node('ImgEntry', [rt(pos=(0, 8), size=(96, 96)), img('', aspect=True)]),
        node('TxtCount', [rt(pos=(0, -46), size=(120, 40)), text('', 30, outline=4, fit=20)]),
        node('ImgNew', [rt(pos=(46, 46), size=(44, 44)), img('sprites/menus/badge_new.svg')], active=False),
    ]))


if __name__ == '__main__':
    map_panel()
    album_panel()
