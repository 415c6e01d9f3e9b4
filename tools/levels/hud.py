"""The level frame: managers, camera, light, the phone-landscape canvas with the HUD, controls and in-level menu."""
from levels.kit import *  # noqa: F401,F403
from levels.cannons import CANNON_SPOT, catalogue


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(name, r, text, size=32, align="MiddleCenter", color=WHITE, bold=False, active=True, enabled=True):
    lab = {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color, "bold": bold,
           "shadow": True, "shrinkToFit": True}
    if not enabled:
        lab["enabled"] = False
    return obj(name, comps=[r, lab], active=active)


def button(name, r, caption, ops, color=BUTTON, size=30, held=False, key=None, active=True, **flags):
    """A rounded button with a caption; flags are further Button fields (actOnPress, pausable, ...)."""
    b = {"type": "Button", "onClick": ops, "held": held}
    if key:
        b["key"] = key
    b.update(flags)
    return obj(name, comps=[r, {"type": "Image", "color": color, "cornerRadius": 18}, b], active=active, children=[
        # Inset a little, and drawn smaller where a long caption would not fit.
        obj("Caption", comps=[rect((0, 0), (1, 1), (0, 0), (-16, -6)),
                              {"type": "Label", "text": caption, "fontSize": size, "bold": True, "shadow": True,
                               "shrinkToFit": True}])])


def playing_order():
    """The levels in playing order, as the generator lists them."""
    import make_levels
    return make_levels.PLAYING_ORDER


def level_canvas(scene_name, levels, title=None):
    menu = "Menu"
    # The last level has no next one: its "Next level" goes to the level selection.
    last = playing_order()[-1] == scene_name
    next_op = "LevelSelectionTo" if last else "NextLevel"
    mp = "Canvas/Menu Panel"
    panel_buttons = [
        # Escape pauses and, with the panel up, resumes (only the visible button hears its key).
        button("Resume", rect((0.5, 0.5), (0.5, 0.5), (0, 115), (420, 74)), "Resume",
               [bind(menu, "MenuUSS", "UnPause")], BUTTON_GREEN, key="escape"),
        button("Revive", rect((0.5, 0.5), (0.5, 0.5), (0, 115), (420, 74)), "Watch video to revive",
               [bind(menu, "MenuUSS", "ReviveAD")], BUTTON_ORANGE, size=26),
        button("Retry", rect((0.5, 0.5), (0.5, 0.5), (-110, 30), (200, 70)), "Retry",
               [bind(menu, "MenuUSS", "Restart")]),
        button("Next Level", rect((0.5, 0.5), (0.5, 0.5), (110, 30), (200, 70)), "Next level",
               [bind(menu, "MenuUSS", next_op)], BUTTON_GREEN, size=26),
        button("Level Select", rect((0.5, 0.5), (0.5, 0.5), (-110, -55), (200, 70)), "Levels",
               [bind(menu, "MenuUSS", "LevelSelectionTo")]),
        button("Main Menu", rect((0.5, 0.5), (0.5, 0.5), (110, -55), (200, 70)), "Main menu",
               [bind(menu, "MenuUSS", "MenuTo")], size=26),
    ]
    for i in range(5):
        panel_buttons.append(button(f"Level {i + 1}", rect((0.5, 0.5), (0.5, 0.5), (-168 + i * 84, -132), (72, 58)),
                                    str(i + 1), [bind(menu, "MenuUSS", f"LevelLoad{i + 1}")], BUTTON_DARK, size=26))
    panel_buttons.append(button("Quit", rect((0.5, 0.5), (0.5, 0.5), (-95, -196), (170, 52)), "Quit",
                                [bind(menu, "MenuUSS", "Quit")], [0.75, 0.2, 0.25, 1], size=24))
    panel_buttons.append(button("Settings Button", rect((0.5, 0.5), (0.5, 0.5), (95, -196), (170, 52)), "Settings",
                                [bind("Settings", "SettingsMenu", "Open")], BUTTON_DARK, size=24))
    # Between the end text above and the gameplay controls' corners below.
    panel = obj("Menu Panel", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, -50), (520, 480)),
                                     {"type": "Image", "color": PANEL, "cornerRadius": 28}],
                children=[label("Title", rect((0.5, 1), (0.5, 1), (0, -36), (480, 56)), "Menu", 36, bold=True)]
                + panel_buttons, active=False)
    controls = [
        button("Jetpack Button", rect((0, 0), (0, 0), (120, 110), (190, 150)), "Jetpack",
               [bind("Player", "PlayerController", "ProcessInputJetPack")], [0.95, 0.45, 0.2, 0.72], size=30,
               held=True, key="w", pausable=True),
        button("Jump Button", rect((1, 0), (1, 0), (-120, 110), (190, 150)), "Jump",
               [bind("Player", "PlayerController", "ProcessInputJumpOnce")], [0.22, 0.49, 0.96, 0.72], size=34,
               key="space", actOnPress=True, pausable=True),
        # Flip sits well clear of Jump (about 70 units at the default size), so a slip off Jump never flips.
        button("Gravity Button", rect((1, 0), (1, 0), (-370, 80), (160, 100)), "Flip",
               [bind("Player", "PlayerController", "ProcessInputInvertGravity")], [0.55, 0.3, 0.85, 0.72], size=30,
               key="g", actOnPress=True, pausable=True),
        button("Pause Button", rect((1, 1), (1, 1), (-60, -55), (84, 84)), "II",
               [bind(menu, "MenuUSS", "Pause")], BUTTON_DARK, size=34, key="escape", clickOnFocusLoss=True),
    ]
    hud = [
        label("Score Text", rect((0, 1), (0, 1), (30, -30), (420, 110), pivot=(0, 1)), "Score: 0\nBalls: 0/0", 34,
              align="UpperLeft", bold=True),
        # Beside the score: the keys held and the running time.
        label("Keys Text", rect((0, 1), (0, 1), (300, -30), (200, 50), pivot=(0, 1)), "Keys: 0", 30,
              align="UpperLeft", bold=True, color=[1, 0.75, 0.3, 1]),
        label("Time Text", rect((0, 1), (0, 1), (300, -72), (220, 50), pivot=(0, 1)), "Time 0:00.0", 30,
              align="UpperLeft", bold=True),
        # A first-time hint, or a shut door saying it needs a key.
        label("Notice Text", rect((0.5, 0), (0.5, 0), (0, 250), (760, 60)), "", 32, bold=True,
              color=[1, 1, 0.85, 1], enabled=False),
        label("Bonus Text", rect((0.5, 1), (0.5, 1), (0, -70), (300, 80)), "+1 ", 54, color=[1, 0.85, 0.2, 1],
              bold=True, enabled=False),
        label("Level Name", rect((0.5, 1), (0.5, 1), (0, -24), (500, 40)), title or scene_name.replace("Level", "Level "),
              24, color=[1, 1, 1, 0.8]),
        # The avatar's health (HealthUi moves the fill).
        obj("Health Bar", comps=[rect((0, 1), (0, 1), (30, -148), (260, 22), pivot=(0, 1)),
                                 {"type": "Image", "color": [0, 0, 0, 0.45], "cornerRadius": 11},
                                 {"type": "Slider", "value": 1, "fillRect": ref("Canvas/Health Bar/Fill")}],
            children=[obj("Fill", comps=[rect((0, 0), (1, 1), (0, 0), (-4, -4)),
                                         {"type": "Image", "color": [0.35, 0.95, 0.45, 1], "cornerRadius": 9}])]),
        label("Game Over Text", rect((0.5, 0.5), (0.5, 0.5), (0, 250), (900, 110)), "", 44, bold=True,
              color=[1, 0.95, 0.4, 1], enabled=False),
        # Why a lost level ended, beside the end text; what a win earned, under it.
        label("Death Reason Text", rect((0.5, 0.5), (0.5, 0.5), (-450, 250), (320, 60)), "", 36, bold=True,
              color=[1, 0.45, 0.4, 1], enabled=False),
        label("Progress Text", rect((0.5, 0.5), (0.5, 0.5), (450, 120), (340, 100)), "", 26, bold=True,
              color=[1, 0.9, 0.3, 1], enabled=False),
    ]
    from levels import settings
    gameplay = ["Jetpack Button", "Jump Button", "Gravity Button"]
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "expand": True},
                                  {"type": "ControlLayout", "controls": [ref("Canvas/" + n) for n in gameplay]}],
                 children=hud + controls + [panel, settings.settings_panel("Canvas/Settings Panel")])
    return canvas, obj(menu, tag="MainMenu", comps=[{
        "type": "MenuUSS",
        "pauseMenuUI": ref(mp), "ResumeButton": ref(mp + "/Resume"), "PauseButton": ref("Canvas/Pause Button"),
        "MainMenuButton": ref(mp + "/Main Menu"), "NextLevelButton": ref(mp + "/Next Level"),
        "ToLevelSelectButton": ref(mp + "/Level Select"), "RetryButton": ref(mp + "/Retry"),
        "QuitButton": ref(mp + "/Quit"), "ADButton": ref(mp + "/Revive"),
        "Level1": levels[0], "Level2": levels[1], "Level3": levels[2], "Level4": levels[3], "Level5": levels[4],
    }])


class LevelScene(dict):
    """A level's scene data, with the generator's description of its track for the level checker."""
    plan = None


def level_frame(scene_name, start, pieces, levels, camera_offset=(0.1, 3.2, -15.5), track=None, title=None,
                par_time=0.0, par_score=0.0):
    from levels import feel
    from levels.settings import settings_object
    track = track or Track.last
    theme = track.theme if track else THEMES["meadow"]
    canvas, menu = level_canvas(scene_name, levels, title)
    # The world's bounds: well around the track, below its lowest floor and far above its highest piece
    # (a long jetpack flight from a slow start climbs about 80 units).
    plan = describe(track, pieces, start) if track else None
    xs = [start[0]] + ([sg[0] for sg in track.segments] + [sg[2] for sg in track.segments] if track else [])
    ys = [start[1]] + ([sg[1] for sg in track.segments] + [sg[3] for sg in track.segments] if track else [])
    tops = ys + ([p["at"][1] for p in plan["pieces"]] if plan else [])
    world_min = [min(xs) - 30, min(ys) - 20, -25]
    world_max = [max(xs) + 30, max(tops) + 150, 25]
    objs = [
        # Turned a little ahead along the track, so the player sees what is coming.
        obj("Main Camera", [start[0], start[1] + camera_offset[1], camera_offset[2]], [7, 11, 0],
            comps=[{"type": "Camera", "fieldOfView": 55, "keepWidthBelowAspect": 1.6, "backgroundColor": theme["sky"],
                    "farClip": 400}]),
        obj("Sun", [0, 20, 0], [50, -30, 0], comps=[{"type": "DirectionalLight", "intensity": 1.0, "ambient": 0.45,
                                                      "color": theme["light"]}]),
        obj("Level Manager", tag="GM", comps=[{
            "type": "GameSceneManager", "mainCamera": ref("Main Camera", "Camera"),
            "scoreText": ref("Canvas/Score Text", "Label"), "gameOverText": ref("Canvas/Game Over Text", "Label"),
            "bonusScoreText": ref("Canvas/Bonus Text", "Label"), "ballContainer": ref("Balls"),
            "SpeedX": camera_offset[0], "SpeedY": camera_offset[1], "SpeedZ": camera_offset[2],
            "keysText": ref("Canvas/Keys Text", "Label"), "timeText": ref("Canvas/Time Text", "Label"),
            "deathReasonText": ref("Canvas/Death Reason Text", "Label"),
            "noticeText": ref("Canvas/Notice Text", "Label"), "progressText": ref("Canvas/Progress Text", "Label"),
            "worldMin": [round(v, 2) for v in world_min], "worldMax": [round(v, 2) for v in world_max],
            "parTime": par_time, "parScore": par_score}]),
        obj("Checkpoint Holder", tag="Danger", comps=[{"type": "GameMaster", "lastCheckpointPos3D": start}]),
        avatar(start),
        feel.jetpack_flame(),
        *feel.audio_objects(feel.level_track(scene_name, playing_order()), level=True),
        settings_object("Canvas/Settings Panel"),
        menu,
        canvas,
        # The store's catalogue; GameplayManager places the equipped cannon at its template's spot,
        # on this stand behind the track near the start.
        obj("Cannons", comps=[catalogue(), {"type": "GameplayManager"}]),
        obj("Cannon Stand", [CANNON_SPOT[0], CANNON_SPOT[1] - 0.3, CANNON_SPOT[2]], None, [2.6, 0.6, 2.2],
            comps=[mesh("Box", STONE)]),
    ]
    scene = LevelScene(objects=objs + pieces)
    scene.plan = plan
    return scene
