"""The main menu and the level selection."""
import math

from levels.kit import *  # noqa: F401,F403
from levels.hud import rect, label, button
from levels import feel
from levels import settings


def menu_background():
    """A small lit diorama behind the menus: the avatar on a hill under the sky."""
    return [
        obj("Main Camera", [0, 2.2, -9], [8, 0, 0], comps=[{"type": "Camera", "fieldOfView": 55, "keepWidthBelowAspect": 1.6, "backgroundColor": SKY}]),
        obj("Sun", [0, 20, 0], [50, -30, 0], comps=[{"type": "DirectionalLight", "ambient": 0.45}]),
        obj("Hill", [0, -9.2, 6], None, [40, 18, 20], comps=[mesh("Sphere", GRASS)]),
        obj("Ball", [-3.2, 0.35, 0.5], None, [1.4, 1.4, 1.4], comps=[mesh("Sphere", AVATAR)]),
        obj("Coin", [3.4, 1.4, 0], [90, 0, 20], [1.0, 0.15, 1.0], comps=[mesh("Cylinder", COIN)]),
        obj("Spike", [1.8, 0.2, 1], None, [0.7, 1.2, 0.7], comps=[mesh("Cone", SPIKE)]),
        obj("Far Hill", [-14, -8, 30], None, [30, 22, 14], comps=[mesh("Sphere", [0.42, 0.7, 0.46, 1])]),
        obj("Cloud", [8, 9, 30], None, [9, 2.4, 3], comps=[mesh("Sphere", [1, 1, 1, 0.95])]),
    ]


def main_menu():
    mm = "Menu Manager"
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "expand": True}], children=[
        label("Title", rect((0.5, 1), (0.5, 1), (0, -95), (900, 120)), "ORB RUNNER", 76, bold=True,
              color=[1, 0.93, 0.35, 1]),
        label("Tagline", rect((0.5, 1), (0.5, 1), (0, -170), (900, 50)), "Roll, jump, fly and flip gravity", 30),
        obj("Balance", comps=[rect((0, 1), (0, 1), (30, -30), (300, 80), pivot=(0, 1)),
                              {"type": "Image", "color": [0, 0, 0, 0.35], "cornerRadius": 20}], children=[
            obj("Coin Icon", comps=[rect((0, 0.5), (0, 0.5), (40, 0), (46, 46)),
                                    {"type": "Image", "color": COIN, "cornerRadius": 23}]),
            label("Coin Text", rect((0, 0), (1, 1), (40, 0), (-80, 0)), "0", 44, align="MiddleLeft", bold=True),
        ]),
        button("Play Button", rect((0.5, 0.5), (0.5, 0.5), (0, 10), (360, 110)), "PLAY",
               [bind(mm, "MainMenuManager", "LoadLevelByName", "LevelSelect")], BUTTON_GREEN, size=52, key="enter"),
        button("Coin Button", rect((0.5, 0.5), (0.5, 0.5), (-200, -130), (300, 84)), "+1 coin",
               [bind(mm, "MainMenuManager", "IncrementCoins")], BUTTON, size=32),
        button("Video Button", rect((0.5, 0.5), (0.5, 0.5), (200, -130), (300, 84)), "Watch video: +50",
               [bind(mm, "MainMenuManager", "IncrementCoinsByAd")], BUTTON_ORANGE, size=28),
        button("Store Button", rect((0.5, 0.5), (0.5, 0.5), (0, -235), (300, 76)), "Store",
               [bind(mm, "MainMenuManager", "LoadLevelByName", "Store")], BUTTON_ORANGE, size=32),
        button("Settings Button", rect((1, 1), (1, 1), (-110, -60), (190, 64)), "Settings",
               [bind(settings.SETTINGS, "SettingsMenu", "Open")], BUTTON_DARK, size=26),
        # Asks first: the reset itself is the confirmation's "Reset" button.
        button("Reset Button", rect((1, 0), (1, 0), (-110, 50), (190, 56)), "Reset profile",
               [bind(settings.SETTINGS, "SettingsMenu", "AskReset")], [0.4, 0.1, 0.15, 0.7], size=20),
        settings.settings_panel("Canvas/Settings Panel"),
        settings.reset_confirm("Canvas/Reset Confirm"),
    ])
    return {"objects": menu_background() + [
        obj("Game Manager", comps=[{"type": "GameManager"}]),
        obj(mm, comps=[{"type": "MainMenuManager", "currentCoinText": ref("Canvas/Balance/Coin Text", "Label")}]),
        *feel.audio_objects(feel.MENU_TRACK),
        settings.settings_object("Canvas/Settings Panel", "Canvas/Reset Confirm"),
        canvas,
    ]}


# What each level teaches, under its number on the level selection.
LEVEL_BLURBS = {
    "Level1": "Roll and jump", "Level2": "Coins and the combo", "Level3": "Keys and doors",
    "Level4": "The jetpack", "Level5": "Gravity flips", "Level6": "Teleports and pads",
    "Level7": "Balls into the orb", "Level8": "Checkpoints", "Level9": "The gauntlet",
    "Ropes": "Swing past the ropes", "Sticky": "Grow a sticky ball", "Crossfire": "Under fire",
    "SpikeLanes": "Spike lanes", "AxeAlley": "Axes and boulders", "Roamers": "Wanderers and chasers",
}
PER_PAGE = 6  # three across, two down


def level_button(name, number, x, y):
    """A level's button: number, what it teaches, stars, best time, and a lock while it is locked."""
    b = obj(f"{name} Button", comps=[
        rect((0.5, 0.5), (0.5, 0.5), (x, y), (340, 190)),
        {"type": "Image", "color": BUTTON, "cornerRadius": 18},
        {"type": "Button", "onClick": [bind(f"Canvas/Pages/Page {(number - 1) // PER_PAGE + 1}/{name} Button",
                                            "LevelButton", "Play")]},
        {"type": "LevelButton", "levelName": name,
         "starsText": ref(f"Canvas/Pages/Page {(number - 1) // PER_PAGE + 1}/{name} Button/Stars", "Label"),
         "bestText": ref(f"Canvas/Pages/Page {(number - 1) // PER_PAGE + 1}/{name} Button/Best", "Label"),
         "lockSign": ref(f"Canvas/Pages/Page {(number - 1) // PER_PAGE + 1}/{name} Button/Lock")},
    ], children=[
        obj("Caption", comps=[rect((0, 0.62), (1, 1), (0, 0), (0, 0)),
                              {"type": "Label", "text": f"Level {number}", "fontSize": 40, "bold": True, "shadow": True}]),
        obj("Blurb", comps=[rect((0, 0.42), (1, 0.66), (0, 0), (0, 0)),
                            {"type": "Label", "text": LEVEL_BLURBS.get(name, ""), "fontSize": 24, "shadow": True,
                             "shrinkToFit": True}]),
        obj("Stars", comps=[rect((0, 0.2), (1, 0.44), (0, 0), (0, 0)),
                            {"type": "Label", "text": "", "fontSize": 34, "color": [1, 0.85, 0.2, 1], "shadow": True}]),
        obj("Best", comps=[rect((0, 0.02), (1, 0.22), (0, 0), (0, 0)),
                           {"type": "Label", "text": "", "fontSize": 22, "shadow": True}]),
        obj("Lock", active=False, comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                         {"type": "Image", "color": [0.05, 0.06, 0.12, 0.62], "cornerRadius": 18}],
            children=[
                obj("Shackle", comps=[rect((1, 1), (1, 1), (-45, -36), (34, 40)),
                                      {"type": "Image", "color": [0.8, 0.82, 0.9, 1], "cornerRadius": 20}]),
                obj("Shackle Hole", comps=[rect((1, 1), (1, 1), (-45, -39), (18, 28)),
                                           {"type": "Image", "color": [0.15, 0.17, 0.3, 1], "cornerRadius": 12}]),
                obj("Body", comps=[rect((1, 1), (1, 1), (-45, -62), (54, 42)),
                                   {"type": "Image", "color": KEY, "cornerRadius": 10}]),
            ]),
    ])
    return b


def level_select(level_names):
    mm = "Menu Manager"
    ls = "Level Select"
    pages = []
    for p in range(max(1, math.ceil(len(level_names) / PER_PAGE))):
        buttons = []
        for j, name in enumerate(level_names[p * PER_PAGE:(p + 1) * PER_PAGE]):
            col, row = j % 3, j // 3
            buttons.append(level_button(name, p * PER_PAGE + j + 1, (col - 1) * 370, 105 - row * 210))
        pages.append(obj(f"Page {p + 1}", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0))], children=buttons))
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "expand": True}], children=[
        label("Title", rect((0.5, 1), (0.5, 1), (0, -60), (900, 90)), "Choose a level", 56, bold=True),
        obj("Balance", comps=[rect((0, 1), (0, 1), (30, -30), (300, 80), pivot=(0, 1)),
                              {"type": "Image", "color": [0, 0, 0, 0.35], "cornerRadius": 20}], children=[
            obj("Coin Icon", comps=[rect((0, 0.5), (0, 0.5), (40, 0), (46, 46)),
                                    {"type": "Image", "color": COIN, "cornerRadius": 23}]),
            label("Coin Text", rect((0, 0), (1, 1), (40, 0), (-80, 0)), "0", 44, align="MiddleLeft", bold=True),
        ]),
        obj("Pages", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0))], children=pages),
        button("Back Button", rect((0, 0), (0, 0), (120, 55), (180, 70)), "Back",
               [bind(mm, "MainMenuManager", "LoadLevelByName", "MainMenu")], BUTTON_DARK, size=30, key="escape"),
        button("Continue Button", rect((0.5, 0), (0.5, 0), (0, 62), (320, 96)), "Continue",
               [bind(ls, "LevelSelectManager", "Continue")], BUTTON_GREEN, size=38, key="enter"),
        button("Previous Page", rect((0.5, 0), (0.5, 0), (-300, 62), (90, 80)), "<",
               [bind(ls, "LevelSelectManager", "PreviousPage")], BUTTON_DARK, size=40),
        button("Next Page", rect((0.5, 0), (0.5, 0), (300, 62), (90, 80)), ">",
               [bind(ls, "LevelSelectManager", "NextPage")], BUTTON_DARK, size=40),
        label("Page Text", rect((1, 0), (1, 0), (-110, 55), (160, 50)), "1 / 1", 28),
    ])
    # The Continue button's second line names the level it opens.
    cont = canvas["children"][4]
    cont["children"][0]["components"][0] = rect((0, 0.4), (1, 1), (0, 0), (0, 0))
    cont["children"].append(label("Next Level Name", rect((0, 0.05), (1, 0.45), (0, 0), (0, 0)), "", 22))
    return {"objects": menu_background() + [
        obj(mm, comps=[{"type": "MainMenuManager", "currentCoinText": ref("Canvas/Balance/Coin Text", "Label")}]),
        obj(ls, comps=[{"type": "LevelSelectManager", "pages": [ref(f"Canvas/Pages/Page {i + 1}") for i in range(len(pages))],
                        "pageText": ref("Canvas/Page Text", "Label"),
                        "continueText": ref("Canvas/Continue Button/Next Level Name", "Label"),
                        "previousButton": ref("Canvas/Previous Page"), "nextButton": ref("Canvas/Next Page"),
                        "levelsPerPage": PER_PAGE}]),
        *feel.audio_objects(feel.SELECT_TRACK),
        canvas,
    ]}


SCENES = {"MainMenu": lambda order: main_menu(), "LevelSelect": level_select}
