"""The store: the catalogue and the profile on one object, the card template, the scrolling strip of 64
cards, the coin counter, the equipped panel, the not-enough-coins panel and the way back to the menu.

Laid out for a phone in landscape (1280 x 720 reference): the strip fills the middle, a card is 272 x 400
on screen (its template is 320 x 470, scaled 0.85 by the store) with a 230 x 85 button, and the strip
gives each card 300 units (StoreManager.varScrollLength).
"""
from levels.kit import *  # noqa: F401,F403
from levels.hud import rect, label, button
from levels.cannons import catalogue
from levels import feel

CARD = [0.13, 0.15, 0.27, 0.96]
FRAME = [0.22, 0.25, 0.40, 1]
CARD_W, CARD_H = 320, 470
STRIP_H = 430


def store_card():
    """The card template StoreManager copies once per cannon; its CardPanel points into its own parts."""
    return obj("Store Card", comps=[
        rect((0.5, 0.5), (0.5, 0.5), (0, 0), (CARD_W, CARD_H)),
        {"type": "Image", "color": CARD, "cornerRadius": 26},
        {"type": "CardPanel", "cannonName": ref("Name", "Label"), "cannonPrice": ref("Price/Price Text", "Label"),
         "cannonImage": ref("Picture", "Image"), "buyAndUseButton": ref("Buy Button", "Button")},
    ], children=[
        obj("Name", comps=[rect((0.5, 1), (0.5, 1), (0, -40), (300, 54)),
                           {"type": "Label", "text": "Cannon", "fontSize": 34, "bold": True, "shadow": True}]),
        obj("Picture Frame", comps=[rect((0.5, 1), (0.5, 1), (0, -160), (290, 170)),
                                    {"type": "Image", "color": FRAME, "cornerRadius": 18, "raycastTarget": False}]),
        # The store gives it the cannon's picture at its native size, then scales it by 0.3.
        obj("Picture", comps=[rect((0.5, 1), (0.5, 1), (0, -160), (240, 150)),
                              {"type": "Image", "raycastTarget": False}]),
        obj("Price", comps=[rect((0.5, 1), (0.5, 1), (0, -292), (290, 64))], children=[
            obj("Coin Icon", comps=[rect((0.5, 0.5), (0.5, 0.5), (-70, 0), (44, 44)),
                                    {"type": "Image", "color": COIN, "cornerRadius": 22, "raycastTarget": False}]),
            obj("Price Text", comps=[rect((0.5, 0.5), (0.5, 0.5), (40, 0), (170, 64)),
                                     {"type": "Label", "text": "0", "fontSize": 42, "bold": True, "alignment": "MiddleLeft",
                                      "color": [1, 0.88, 0.35, 1], "shadow": True}]),
        ]),
        obj("Buy Button", comps=[
            rect((0.5, 0), (0.5, 0), (0, 72), (270, 100)),
            {"type": "Image", "color": BUTTON_GREEN, "cornerRadius": 22},
            {"type": "Button"},
            {"type": "BuyAndUseCard"},
        ], children=[obj("Caption", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                           {"type": "Label", "text": "Buy", "fontSize": 44, "bold": True, "shadow": True}])]),
    ])


def store(order):
    sm = "Store Manager"
    strip = obj("Scroll Area", comps=[
        # Stretches across the screen; its left middle is the origin the strip is placed from.
        rect((0, 0), (1, 0), (0, 148 + STRIP_H / 2), (0, STRIP_H), pivot=(0, 0.5)),
    ], children=[
        obj("Card Holder", comps=[
            rect((0, 0.5), (0, 0.5), (0, 0), (300, CARD_H), pivot=(0, 0.5)),
            {"type": "HorizontalLayout", "spacing": 28, "padding": [14, 14, 0, 0], "fitContentWidth": False},
        ]),
    ])
    equipped = obj("Equiped Panel", comps=[
        rect((0.5, 0), (0.5, 0), (0, 70), (620, 120)),
        {"type": "Image", "color": PANEL, "cornerRadius": 24},
    ], children=[
        # The first label is the equipped cannon's name (StoreManager.EquippedCannon).
        label("Equipped Name", rect((0.5, 0.5), (0.5, 0.5), (90, -16), (380, 56)), "Tap Use to equip", 36, bold=True),
        label("Equipped Title", rect((0.5, 0.5), (0.5, 0.5), (90, 30), (380, 36)), "EQUIPPED", 22,
              color=[0.7, 0.85, 1, 1]),
        obj("cannonImage", comps=[rect((0, 0.5), (0, 0.5), (110, 0), (176, 110)),
                                  {"type": "Image", "sprite": {"sprite": "cannons/Empty.png"}, "raycastTarget": False}]),
    ])
    nec = obj("Not Enough Coins Panel", active=False, comps=[
        # Fills the screen so nothing behind it takes a tap while it is up.
        rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": "Image", "color": [0, 0, 0, 0.55]},
    ], children=[
        obj("Dialog", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 330)),
                             {"type": "Image", "color": [0.12, 0.15, 0.27, 1], "cornerRadius": 30}], children=[
            label("Title", rect((0.5, 1), (0.5, 1), (0, -60), (560, 70)), "Not enough coins", 48, bold=True,
                  color=[1, 0.85, 0.3, 1]),
            label("Hint", rect((0.5, 1), (0.5, 1), (0, -135), (560, 60)), "Get more coins in the main menu", 30),
            button("Close Button", rect((0.5, 0), (0.5, 0), (0, 70), (260, 90)), "OK",
                   [bind(sm, "StoreManager", "CloseNECPanel")], BUTTON, size=40),
        ]),
    ])
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}], children=[
        label("Title", rect((0.5, 1), (0.5, 1), (0, -62), (600, 90)), "Cannon Store", 60, bold=True,
              color=[1, 0.93, 0.35, 1]),
        button("Back Button", rect((0, 1), (0, 1), (120, -62), (190, 84)), "Back",
               [bind("Menu Manager", "MainMenuManager", "LoadLevelByName", "MainMenu")], BUTTON_DARK, size=34,
               key="escape"),
        obj("Balance", comps=[rect((1, 1), (1, 1), (-30, -22), (280, 84), pivot=(1, 1)),
                              {"type": "Image", "color": [0, 0, 0, 0.35], "cornerRadius": 20}], children=[
            obj("Coin Icon", comps=[rect((0, 0.5), (0, 0.5), (42, 0), (48, 48)),
                                    {"type": "Image", "color": COIN, "cornerRadius": 24}]),
            label("Coin Text", rect((0, 0), (1, 1), (40, 0), (-80, 0)), "0", 46, align="MiddleLeft", bold=True),
        ]),
        strip,
        equipped,
        nec,
        # The menu manager (here only for its scene loads) writes the balance every frame: into this
        # hidden label, so it never fights the store's running-down counter.
        label("Menu Balance", rect((0, 0), (0, 0), (0, 0), (10, 10)), "", 10, active=False),
    ])
    return {"objects": [
        # No 3D scene behind the store: the camera only clears to the store's own colour.
        obj("Main Camera", comps=[{"type": "Camera", "backgroundColor": [0.20, 0.29, 0.46, 1]}]),
        # The profile's holder carries the catalogue; StoreManager is created after it (its createOrder).
        obj("Game Manager", comps=[{"type": "GameManager"}, catalogue()]),
        obj(sm, comps=[{
            "type": "StoreManager", "cardPanelPrefabs": {"template": "StoreCard"},
            "coinCountText": ref("Canvas/Balance/Coin Text", "Label"),
            "notEnoughCoinsPanel": ref("Canvas/Not Enough Coins Panel"),
            "scrollArea": ref("Canvas/Scroll Area"), "equippedCannonPanel": ref("Canvas/Equiped Panel"),
            # The strip's left middle at the scroll area's left middle (the defaults, 553 and 144,
            # suit a strip centred in a smaller area).
            "varScrollTransformX": 0, "varScrollTransformY": 0,
        }]),
        obj("Menu Manager", comps=[{"type": "MainMenuManager", "currentCoinText": ref("Canvas/Menu Balance", "Label")}]),
        # Taps and the menu's music, which goes on from the main menu.
        *feel.audio_objects(feel.MENU_TRACK),
        canvas,
    ]}


SCENES = {"Store": store}
TEMPLATES = {"StoreCard": store_card}
