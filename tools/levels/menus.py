"""The main menu and the level selection."""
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


LEVEL_BLURBS = {"Level1": "Roll, jump and unlock", "Level2": "Fly, flip and teleport", "Level3": "The gauntlet",
               "Ropes": "Swing past the ropes", "Sticky": "Grow a sticky ball", "Crossfire": "Under fire",
               "SpikeLanes": "Spike lanes", "AxeAlley": "Axes and boulders", "Roamers": "Wanderers and chasers"}


def level_select(level_names):
    mm = "Menu Manager"
    buttons = []
    n = len(level_names)
    per_row = 3  # rows of three fit the screen; more levels take more rows, each a little lower
    rows = (n + per_row - 1) // per_row
    height, pitch = (170, 190) if rows <= 2 else (130, 155)
    for i, name in enumerate(level_names):
        row, col = divmod(i, per_row)
        in_row = min(per_row, n - row * per_row)
        x = (col - (in_row - 1) / 2) * 340
        y = (40 if rows <= 2 else 10) + ((rows - 1) / 2 - row) * pitch
        b = button(f"{name} Button", rect((0.5, 0.5), (0.5, 0.5), (x, y), (310, height)), f"Level {i + 1}",
                   [bind(mm, "MainMenuManager", "LoadLevelByName", name)], BUTTON_GREEN if i == 0 else BUTTON, size=44)
        b["children"][0]["components"][0] = rect((0, 0.4), (1, 1), (0, 0), (0, 0))
        b["children"].append(obj("Blurb", comps=[rect((0, 0.08), (1, 0.42), (0, 0), (0, 0)),
                                                 {"type": "Label", "text": LEVEL_BLURBS.get(name, ""), "fontSize": 24,
                                                  "shadow": True}]))
        buttons.append(b)
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "expand": True}], children=[
        label("Title", rect((0.5, 1), (0.5, 1), (0, -80), (900, 100)), "Choose a level", 64, bold=True),
        obj("Balance", comps=[rect((0, 1), (0, 1), (30, -30), (300, 80), pivot=(0, 1)),
                              {"type": "Image", "color": [0, 0, 0, 0.35], "cornerRadius": 20}], children=[
            obj("Coin Icon", comps=[rect((0, 0.5), (0, 0.5), (40, 0), (46, 46)),
                                    {"type": "Image", "color": COIN, "cornerRadius": 23}]),
            label("Coin Text", rect((0, 0), (1, 1), (40, 0), (-80, 0)), "0", 44, align="MiddleLeft", bold=True),
        ]),
        button("Back Button", rect((0, 0), (0, 0), (130, 70), (200, 76)), "Back",
               [bind(mm, "MainMenuManager", "LoadLevelByName", "MainMenu")], BUTTON_DARK, size=30, key="escape"),
    ] + buttons)
    return {"objects": menu_background() + [
        obj(mm, comps=[{"type": "MainMenuManager", "currentCoinText": ref("Canvas/Balance/Coin Text", "Label")}]),
        *feel.audio_objects(feel.SELECT_TRACK),
        canvas,
    ]}


SCENES = {"MainMenu": lambda order: main_menu(), "LevelSelect": level_select}
