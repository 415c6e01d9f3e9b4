"""The level frame: managers, camera, light, the phone-landscape canvas with the HUD, controls and in-level menu."""
from levels.kit import *  # noqa: F401,F403
from levels.cannons import CANNON_SPOT, catalogue


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(name, r, text, size=32, align="MiddleCenter", color=WHITE, bold=False, active=True, enabled=True):
    lab = {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color, "bold": bold,
           "shadow": True}
    if not enabled:
        lab["enabled"] = False
    return obj(name, comps=[r, lab], active=active)


def button(name, r, caption, ops, color=BUTTON, size=30, held=False, key=None, active=True):
    b = {"type": "Button", "onClick": ops, "held": held}
    if key:
        b["key"] = key
    return obj(name, comps=[r, {"type": "Image", "color": color, "cornerRadius": 18}, b], active=active, children=[
        obj("Caption", comps=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                              {"type": "Label", "text": caption, "fontSize": size, "bold": True, "shadow": True}])])


def level_canvas(scene_name, levels):
    menu = "Menu"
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
               [bind(menu, "MenuUSS", "NextLevel")], BUTTON_GREEN, size=26),
        button("Level Select", rect((0.5, 0.5), (0.5, 0.5), (-110, -55), (200, 70)), "Levels",
               [bind(menu, "MenuUSS", "LevelSelectionTo")]),
        button("Main Menu", rect((0.5, 0.5), (0.5, 0.5), (110, -55), (200, 70)), "Main menu",
               [bind(menu, "MenuUSS", "MenuTo")], size=26),
    ]
    for i in range(5):
        panel_buttons.append(button(f"Level {i + 1}", rect((0.5, 0.5), (0.5, 0.5), (-168 + i * 84, -132), (72, 58)),
                                    str(i + 1), [bind(menu, "MenuUSS", f"LevelLoad{i + 1}")], BUTTON_DARK, size=26))
    panel_buttons.append(button("Quit", rect((0.5, 0.5), (0.5, 0.5), (0, -196), (200, 52)), "Quit",
                                [bind(menu, "MenuUSS", "Quit")], [0.75, 0.2, 0.25, 1], size=24))
    panel = obj("Menu Panel", comps=[rect((0.5, 0.5), (0.5, 0.5), (0, -60), (520, 480)),
                                     {"type": "Image", "color": PANEL, "cornerRadius": 28}],
                children=[label("Title", rect((0.5, 1), (0.5, 1), (0, -36), (480, 56)), "Menu", 36, bold=True)]
                + panel_buttons, active=False)
    controls = [
        button("Jetpack Button", rect((0, 0), (0, 0), (120, 110), (190, 150)), "Jetpack",
               [bind("Player", "PlayerController", "ProcessInputJetPack")], [0.95, 0.45, 0.2, 0.9], size=30,
               held=True, key="w"),
        button("Jump Button", rect((1, 0), (1, 0), (-120, 110), (190, 150)), "Jump",
               [bind("Player", "PlayerController", "ProcessInputJumpOnce")], [0.22, 0.49, 0.96, 0.9], size=34,
               key="space"),
        button("Gravity Button", rect((1, 0), (1, 0), (-330, 90), (170, 110)), "Flip",
               [bind("Player", "PlayerController", "ProcessInputInvertGravity")], [0.55, 0.3, 0.85, 0.9], size=30,
               key="g"),
        button("Pause Button", rect((1, 1), (1, 1), (-60, -55), (84, 84)), "II",
               [bind(menu, "MenuUSS", "Pause")], BUTTON_DARK, size=34, key="escape"),
    ]
    hud = [
        label("Score Text", rect((0, 1), (0, 1), (30, -30), (420, 110), pivot=(0, 1)), "Score: 0\nBalls: 0/0", 34,
              align="UpperLeft", bold=True),
        label("Bonus Text", rect((0.5, 1), (0.5, 1), (0, -70), (300, 80)), "+1 ", 54, color=[1, 0.85, 0.2, 1],
              bold=True, enabled=False),
        label("Level Name", rect((0.5, 1), (0.5, 1), (0, -24), (500, 40)), scene_name.replace("Level", "Level "), 24,
              color=[1, 1, 1, 0.8]),
        label("Game Over Text", rect((0.5, 0.5), (0.5, 0.5), (0, 250), (900, 110)), "", 44, bold=True,
              color=[1, 0.95, 0.4, 1], enabled=False),
    ]
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}],
                 children=hud + controls + [panel])
    return canvas, obj(menu, tag="MainMenu", comps=[{
        "type": "MenuUSS",
        "pauseMenuUI": ref(mp), "ResumeButton": ref(mp + "/Resume"), "PauseButton": ref("Canvas/Pause Button"),
        "MainMenuButton": ref(mp + "/Main Menu"), "NextLevelButton": ref(mp + "/Next Level"),
        "ToLevelSelectButton": ref(mp + "/Level Select"), "RetryButton": ref(mp + "/Retry"),
        "QuitButton": ref(mp + "/Quit"), "ADButton": ref(mp + "/Revive"),
        "Level1": levels[0], "Level2": levels[1], "Level3": levels[2], "Level4": levels[3], "Level5": levels[4],
    }])


def level_frame(scene_name, start, pieces, levels, camera_offset=(0.1, 3.2, -15.5)):
    canvas, menu = level_canvas(scene_name, levels)
    objs = [
        # Turned a little ahead along the track, so the player sees what is coming.
        obj("Main Camera", [start[0], start[1] + camera_offset[1], camera_offset[2]], [7, 11, 0],
            comps=[{"type": "Camera", "fieldOfView": 55, "backgroundColor": SKY, "farClip": 400}]),
        obj("Sun", [0, 20, 0], [50, -30, 0], comps=[{"type": "DirectionalLight", "intensity": 1.0, "ambient": 0.45}]),
        obj("Level Manager", tag="GM", comps=[{
            "type": "GameSceneManager", "mainCamera": ref("Main Camera", "Camera"),
            "scoreText": ref("Canvas/Score Text", "Label"), "gameOverText": ref("Canvas/Game Over Text", "Label"),
            "bonusScoreText": ref("Canvas/Bonus Text", "Label"), "ballContainer": ref("Balls"),
            "SpeedX": camera_offset[0], "SpeedY": camera_offset[1], "SpeedZ": camera_offset[2]}]),
        obj("Checkpoint Holder", tag="Danger", comps=[{"type": "GameMaster", "lastCheckpointPos3D": start}]),
        avatar(start),
        menu,
        canvas,
        # The store's catalogue; GameplayManager places the equipped cannon at its template's spot,
        # on this stand behind the track near the start.
        obj("Cannons", comps=[catalogue(), {"type": "GameplayManager"}]),
        obj("Cannon Stand", [CANNON_SPOT[0], CANNON_SPOT[1] - 0.3, CANNON_SPOT[2]], None, [2.6, 0.6, 2.2],
            comps=[mesh("Box", STONE)]),
    ]
    return {"objects": objs + pieces}
