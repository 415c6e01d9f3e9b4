"""The settings panel, shared by the main menu and a level's pause menu, and the main menu's profile
reset confirmation. A SettingsMenu component on the "Settings" object drives both."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import rect, label, button

SETTINGS = "Settings"  # the object carrying the SettingsMenu component


def slider(name, y, caption):
    """A caption on the left and a draggable 0..100 bar on the right."""
    return [
        label(f"{name} Caption", rect((0.5, 1), (0.5, 1), (-150, y), (200, 50)), caption, 28, align="MiddleLeft"),
        obj(f"{name} Slider", comps=[rect((0.5, 1), (0.5, 1), (90, y), (260, 40)),
                                     {"type": "Image", "color": [0, 0, 0, 0.45], "cornerRadius": 14},
                                     {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 50,
                                      "interactable": True, "fillRect": ref(f"__PANEL__/{name} Slider/Fill")}],
            children=[obj("Fill", comps=[rect((0, 0), (0.5, 1), (0, 0), (0, 0), pivot=(0, 0.5)),
                                         {"type": "Image", "color": BUTTON_GREEN, "cornerRadius": 14,
                                          "raycastTarget": False}])]),
    ]


def settings_panel(path):
    """The panel (inactive until opened) at `path` in its scene, e.g. "Canvas/Settings Panel"."""
    op = lambda name: [bind(SETTINGS, "SettingsMenu", name)]  # noqa: E731
    children = [label("Title", rect((0.5, 1), (0.5, 1), (0, -40), (400, 56)), "Settings", 40, bold=True)]
    children += slider("Music", -110, "Music")
    children += slider("Sound", -170, "Sound")
    children += [
        button("Left Handed", rect((0.5, 1), (0.5, 1), (0, -240), (400, 58)), "Left-handed: off",
               op("ToggleLeftHanded"), BUTTON, size=26),
        button("Smaller", rect((0.5, 1), (0.5, 1), (-160, -310), (70, 58)), "-", op("ControlSmaller"), BUTTON_DARK,
               size=34),
        label("Control Size", rect((0.5, 1), (0.5, 1), (0, -310), (220, 58)), "Controls 100%", 26),
        button("Bigger", rect((0.5, 1), (0.5, 1), (160, -310), (70, 58)), "+", op("ControlBigger"), BUTTON_DARK,
               size=34),
        button("Vibration", rect((0.5, 1), (0.5, 1), (0, -378), (400, 58)), "Vibration: on", op("ToggleVibration"),
               BUTTON, size=26),
        button("Done", rect((0.5, 0), (0.5, 0), (0, 48), (240, 64)), "Done", op("Close"), BUTTON_GREEN, size=30),
    ]
    panel = obj("Settings Panel", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (560, 520)),
                                         {"type": "Image", "color": PANEL, "cornerRadius": 28}],
                children=children, active=False)
    return json_replace(panel, "__PANEL__", path)


def json_replace(o, old, new):
    if isinstance(o, dict):
        return {k: json_replace(v, old, new) for k, v in o.items()}
    if isinstance(o, list):
        return [json_replace(v, old, new) for v in o]
    if isinstance(o, str):
        return o.replace(old, new)
    return o


def reset_confirm(path):
    """Asks before the profile reset; "Reset" deletes the profile, then the settings' defaults apply."""
    return obj("Reset Confirm", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (560, 300)),
                                       {"type": "Image", "color": [0.2, 0.06, 0.1, 0.96], "cornerRadius": 28}],
               active=False, children=[
        label("Question", rect((0.5, 1), (0.5, 1), (0, -60), (500, 60)), "Reset profile?", 40, bold=True),
        label("Warning", rect((0.5, 1), (0.5, 1), (0, -125), (500, 60)),
              "Coins, cannons and settings are lost.", 24),
        button("Confirm Reset", rect((0.5, 0), (0.5, 0), (-125, 60), (220, 70)), "Reset",
               [bind("Game Manager", "GameManager", "ResetValues"), bind(SETTINGS, "SettingsMenu", "ProfileWasReset")],
               [0.8, 0.2, 0.25, 1], size=30),
        button("Cancel Reset", rect((0.5, 0), (0.5, 0), (125, 60), (220, 70)), "Cancel",
               [bind(SETTINGS, "SettingsMenu", "CancelReset")], BUTTON_DARK, size=30),
    ])


def settings_object(panel_path, confirm_path=None):
    p = panel_path
    comp = {"type": "SettingsMenu", "panel": ref(p),
            "musicSlider": ref(p + "/Music Slider", "Slider"), "soundSlider": ref(p + "/Sound Slider", "Slider"),
            "leftHandedLabel": ref(p + "/Left Handed/Caption", "Label"),
            "controlSizeLabel": ref(p + "/Control Size", "Label"),
            "vibrationRow": ref(p + "/Vibration"), "vibrationLabel": ref(p + "/Vibration/Caption", "Label")}
    if confirm_path:
        comp["resetConfirm"] = ref(confirm_path)
    return obj(SETTINGS, comps=[comp])
