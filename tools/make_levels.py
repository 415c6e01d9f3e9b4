#!/usr/bin/env python3
"""Writes the game's scenes (assets/scenes/*.json), templates and build order.

Levels are side-on tracks that fall gently along +x, so the rolling ball keeps moving with only the
jump, jetpack and gravity controls. Each level is a list of pieces; this script turns them into scene
objects, adds the avatar, the level manager, the checkpoint holder, the camera, the light and the
phone-landscape canvas with the heads-up labels, the controls and the in-level menu.

Run it after changing a level:  python3 tools/make_levels.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ----------------------------------------------------------------------------------------------
# palette
SKY = [0.53, 0.78, 0.96, 1]
GRASS = [0.36, 0.72, 0.38, 1]
DIRT = [0.55, 0.42, 0.30, 1]
STONE = [0.62, 0.64, 0.70, 1]
CEILING = [0.45, 0.47, 0.58, 1]
SPIKE = [0.86, 0.18, 0.22, 1]
COIN = [1.0, 0.80, 0.15, 1]
KEY = [1.0, 0.62, 0.10, 1]
DOOR = [0.55, 0.30, 0.75, 1]
AVATAR = [0.20, 0.55, 1.0, 1]
BALL = [1.0, 1.0, 1.0, 1]
ORB = [0.55, 0.95, 1.0, 0.45]
TELEPORT = [0.75, 0.35, 1.0, 0.8]
PAD = [0.25, 0.95, 0.55, 1]
CHECK = [0.3, 1.0, 0.6, 0.35]
FINISH = [1.0, 1.0, 1.0, 0.5]
RAIL = [0.93, 0.86, 0.70, 1]
GLASS = [0.85, 0.95, 1.0, 0.18]

PANEL = [0.09, 0.11, 0.20, 0.92]
BUTTON = [0.22, 0.49, 0.96, 1]
BUTTON_GREEN = [0.18, 0.70, 0.38, 1]
BUTTON_ORANGE = [0.98, 0.58, 0.14, 1]
BUTTON_DARK = [0.16, 0.19, 0.30, 0.85]
WHITE = [1, 1, 1, 1]

DEPTH = 3.0  # track width along z


def obj(name, pos=None, rot=None, scale=None, tag=None, comps=None, children=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def bind(path, component, op, arg=None):
    b = {"ref": path, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def mesh(kind, color):
    return {"type": "MeshRenderer", "mesh": kind, "color": color}


# ----------------------------------------------------------------------------------------------
# track pieces


class Track:
    """Builds level geometry along +x; keeps the surface height where the last piece ended."""

    def __init__(self):
        self.x = -6.0
        self.y = 0.0
        self.objects = []
        self.count = {}
        self.segments = []  # (x0, y0, x1, y1) of each floor's top face

    def name(self, base):
        n = self.count.get(base, 0) + 1
        self.count[base] = n
        return f"{base} {n}" if n > 1 else base

    def surface(self, x):
        """Height of the floor's top face at x (the last floor there)."""
        for x0, y0, x1, y1 in reversed(self.segments):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return self.y

    def slab(self, length, drop=0.0, color=GRASS, thickness=1.0, name="Ground"):
        """A floor from the current point, falling `drop` over `length`."""
        angle = math.degrees(math.atan2(drop, length))
        run = math.hypot(length, drop)
        a = math.radians(angle)
        # The top face runs from the current point down to the end; the box hangs below it.
        cx = self.x + length / 2 - math.sin(a) * thickness / 2
        cy = self.y - drop / 2 - math.cos(a) * thickness / 2
        self.objects.append(obj(self.name(name), [cx, cy, 0], [0, 0, -angle], [run, thickness, DEPTH], tag="Ground",
                                comps=[{"type": "BoxCollider"}, mesh("Box", color)]))
        # Low rails on both edges keep balls knocked sideways on the track; the near one is glass.
        mx = self.x + length / 2 + math.sin(a) * 0.35
        my = self.y - drop / 2 + math.cos(a) * 0.35
        for side, z, col in (("Back", DEPTH / 2 + 0.1, RAIL), ("Front", -DEPTH / 2 - 0.1, GLASS)):
            self.objects.append(obj(self.name(f"Rail {side}"), [mx, my, z], [0, 0, -angle], [run, 0.7, 0.2],
                                    comps=[{"type": "BoxCollider"}, mesh("Box", col)]))
        self.segments.append((self.x, self.y, self.x + length, self.y - drop))
        self.x += length
        self.y -= drop
        return self

    def flat(self, length, **kw):
        return self.slab(length, 0.0, **kw)

    def slope(self, length, drop, **kw):
        return self.slab(length, drop, **kw)

    def at(self, dx=0.0, h=0.0):
        x = self.x + dx
        return [x, self.surface(x) + h, 0.0]


def coin(name, pos):
    return obj(name, pos, [90, 0, 0], [0.7, 0.12, 0.7], comps=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.9},
        mesh("Cylinder", COIN),
        {"type": "CoinCollectable", "dustCloud": {"template": "DustCloud"}},
    ])


def spike(name, pos, count=3):
    cones = [obj(f"Cone {i + 1}", [(i - (count - 1) / 2) * 0.55, 0, 0], None, [0.5, 0.9, 0.5],
                 comps=[mesh("Cone", SPIKE)]) for i in range(count)]
    return obj(name, [pos[0], pos[1] + 0.45, 0], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [count * 0.55, 0.8, 1.2]},
        {"type": "SpikeController"},
    ], children=cones)


def ball(name, pos):
    return obj(name, [pos[0], pos[1] + 0.45, 0], None, [0.9, 0.9, 0.9], comps=[
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "RigidBody", "mass": 20},
        mesh("Sphere", BALL),
        {"type": "BallController"},
    ])


def shelter(name, pos):
    """A roof over a resting ball: when gravity flips, the ball rises against it instead of into the sky."""
    return obj(name, [pos[0], pos[1] + 1.45, 0], None, [3.0, 0.25, DEPTH], tag="Ground",
               comps=[{"type": "BoxCollider"}, mesh("Box", [0.72, 0.45, 0.25, 1])],
               children=[obj("Post", [-0.45, -2.6, 1.2 / DEPTH * 1.5 - 0.1], None, [0.05, 5.0, 0.05],
                             comps=[mesh("Box", [0.55, 0.35, 0.2, 1])])])


def key(name, pos):
    return obj(name, [pos[0], pos[1] + 1.0, 0], [0, 0, 45], [0.5, 0.5, 0.5], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.6]},
        mesh("Box", KEY),
        {"type": "Key"},
    ])


def door(name, pos, height=3.0):
    return obj(name, [pos[0], pos[1] + height / 2, 0], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [2.2, height, DEPTH]},
        {"type": "Door"},
    ], children=[obj("Panel", [0, 0, 0], None, [0.6, height, DEPTH], comps=[
        {"type": "BoxCollider"}, mesh("Box", DOOR)])])


def checkpoint(name, pos):
    return obj(name, [pos[0], pos[1] + 1.0, 0], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.0, 2.0, DEPTH]},
        {"type": "Checkpoints"},
    ], children=[obj("Flag", [0, 1.2, 0], None, [0.1, 2.4, 0.1], comps=[mesh("Cylinder", [0.3, 1.0, 0.6, 1])]),
                 obj("Banner", [0.35, 1.9, 0], None, [0.7, 0.45, 0.05], comps=[mesh("Box", [0.3, 1.0, 0.6, 1])])])


def orb(pos):
    return obj("Orb", [pos[0], pos[1] + 1.2, 0], None, [2.4, 2.4, 2.4], tag="Orb", comps=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
        mesh("Sphere", ORB),
        {"type": "OrbController"},
    ])


def orb_pit(t, width=5.0, depth=2.6):
    """A gap in the track with the orb in it: balls pushed ahead fall in and stay; the ball jumps over."""
    x0 = t.x
    y = t.y
    pieces = [
        obj("Pit Floor", [x0 + width / 2, y - depth - 0.5, 0], None, [width, 1, DEPTH], tag="Ground",
            comps=[{"type": "BoxCollider"}, mesh("Box", DIRT)]),
        obj("Pit Back", [x0 + width / 2, y - depth / 2, DEPTH / 2 + 0.25], None, [width, depth, 0.5],
            comps=[{"type": "BoxCollider"}, mesh("Box", DIRT)]),
        obj("Pit Front", [x0 + width / 2, y - depth / 2, -DEPTH / 2 - 0.25], None, [width, depth, 0.5],
            comps=[{"type": "BoxCollider"}, mesh("Box", [0.55, 0.42, 0.30, 0.35])]),
        obj("Pit Near Wall", [x0 - 0.25, y - depth / 2 - 0.5, 0], None, [0.5, depth + 1, DEPTH], tag="Ground",
            comps=[{"type": "BoxCollider"}, mesh("Box", DIRT)]),
        obj("Pit Far Wall", [x0 + width + 0.25, y - depth / 2 - 0.5, 0], None, [0.5, depth + 1, DEPTH], tag="Ground",
            comps=[{"type": "BoxCollider"}, mesh("Box", DIRT)]),
        obj("Orb", [x0 + width / 2, y - depth + 1.0, 0], None, [2.0, 2.0, 2.0], tag="Orb", comps=[
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
            mesh("Sphere", ORB),
            {"type": "OrbController"},
        ]),
    ]
    t.x += width
    t.segments.append((x0, y - depth, x0 + width, y - depth))
    return pieces


def finish(pos):
    return obj("Finish Line", [pos[0], pos[1] + 2.0, 0], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [0.6, 4.0, DEPTH]},
        {"type": "TriggerEvent", "triggerTag": "Player",
         "onEnter": [bind("Level Manager", "GameSceneManager", "OnGameWin")]},
    ], children=[
        obj("Post A", [0, 0, 1.6], None, [0.2, 4, 0.2], comps=[mesh("Box", WHITE)]),
        obj("Post B", [0, 0, -1.6], None, [0.2, 4, 0.2], comps=[mesh("Box", WHITE)]),
        obj("Tape", [0, 1.8, 0], None, [0.15, 0.35, 3.2], comps=[mesh("Box", [0.1, 0.1, 0.1, 1])]),
    ])


def wall(name, pos, height, color=STONE, width=1.0):
    return obj(name, [pos[0], pos[1] + height / 2, 0], None, [width, height, DEPTH], tag="Ground",
               comps=[{"type": "BoxCollider"}, mesh("Box", color)])


def teleport(name, pos):
    return obj(name, [pos[0], pos[1] + 1.0, 0], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 2.0, DEPTH]},
        {"type": "Teleport"},
    ], children=[obj("Ring", [0, 0, 0], [90, 0, 0], [1.8, 0.1, 1.8], comps=[mesh("Cylinder", TELEPORT)])])


def teleport_exit(pos):
    return obj("Teleport Exit", [pos[0], pos[1] + 1.0, 0], tag="CheckP", children=[
        obj("Ring", [0, 0, 0], [90, 0, 0], [1.8, 0.1, 1.8], comps=[mesh("Cylinder", TELEPORT)])])


def push_pad(name, pos):
    return obj(name, [pos[0], pos[1] + 0.15, 0], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 0.6, DEPTH]},
        {"type": "VelocityUpTemp", "jumpForce": 26000},
        {"type": "TriggerEvent", "triggerTag": "Player", "once": False,
         "onEnter": [bind(name, "VelocityUpTemp", "JumpFunc")]},
        mesh("Box", PAD),
    ], scale=None, children=[obj("Arrow", [0, 0.35, 0], None, [0.6, 0.6, 0.6], comps=[mesh("Cone", [1, 1, 1, 1])])])


# ----------------------------------------------------------------------------------------------
# the level frame: avatar, managers, camera, light, canvas


def avatar(start):
    return obj("Player", start, tag="Player", comps=[
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "RigidBody", "mass": 40, "angularDrag": 0.0},
        mesh("Sphere", AVATAR),
        {"type": "PlayerController", "jumpForce": 12000, "score": 1},
        {"type": "PlayerPos"},
    ], children=[
        obj("Collector", [0, 0, 0], tag="Respawn", comps=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.6}]),
        obj("Stripe", [0, 0, 0], None, [1.02, 0.2, 1.02], comps=[mesh("Sphere", WHITE)]),
    ])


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
    ]
    return {"objects": objs + pieces}


def scenery(track, seed):
    """Hills and clouds in the distance, so the world reads as a place, not a test bench."""
    out = []
    x = -20
    i = 0
    while x < track.x + 40:
        h = 7 + ((seed * 7 + i * 13) % 8)
        out.append(obj(f"Hill {i + 1}", [x, track.surface(x) - 9, 60 + (i % 3) * 10], None, [34, h * 1.5, 16],
                       comps=[mesh("Sphere", [0.40 + 0.03 * (i % 2), 0.62 + 0.04 * (i % 3), 0.50, 1])]))
        if i % 2 == 0:
            out.append(obj(f"Cloud {i // 2 + 1}", [x + 5, 14 + (i % 4), 40], None, [8, 2.2, 3],
                           comps=[mesh("Sphere", [1, 1, 1, 0.9])]))
        x += 15
        i += 1
    out.append(obj("Valley", [track.x / 2, track.surface(0) - 16, 40], None, [40, 1, 14],
                   comps=[mesh("Plane", [0.33, 0.58, 0.36, 1])]))
    return obj("Scenery", children=out)


def coin_trail(t, length, drop, count, lead):
    """A slope from the current point with a trail of coins along it, close enough for the combo."""
    s0 = t.x
    t.slope(length, drop)
    return [coin(f"Coin {i + 1}", [s0 + lead + i * 1.6, t.surface(s0 + lead + i * 1.6) + 0.9, 0]) for i in range(count)]


def gravity_tunnel(t, coins, hazards, lead, pit_length, spikes, spike_from, spike_step, tail, rise, coin_count,
                   coin_from, first_coin):
    """A ceiling over a pit of spikes, crossed upside down. The ceiling rises along the tunnel, so a ball
    rolling on it with gravity flipped gathers speed. Returns the pit floor and the ceiling."""
    tunnel_start = t.x
    t.flat(lead)
    pit_floor_y = t.y - 3
    pit = [obj("Pit Floor", [t.x + pit_length / 2, pit_floor_y - 0.5, 0], None, [pit_length, 1, DEPTH], tag="Ground",
               comps=[{"type": "BoxCollider"}, mesh("Box", DIRT)])]
    for i in range(spikes):
        hazards.append(spike(f"Pit Spikes {i + 1}", [t.x + spike_from + i * spike_step, pit_floor_y, 0], count=5))
    t.x += pit_length
    t.flat(tail)
    ceiling_lo = t.y + 2.6
    length = t.x - tunnel_start
    ceiling = obj("Ceiling", [(tunnel_start + t.x) / 2, ceiling_lo + rise / 2 + 0.5, 0],
                  [0, 0, math.degrees(math.atan2(rise, length))], [math.hypot(length, rise), 1, DEPTH],
                  tag="Ground", comps=[{"type": "BoxCollider"}, mesh("Box", CEILING)])
    for i in range(coin_count):
        cx = tunnel_start + coin_from + i * 2.2
        coins.append(coin(f"Coin {i + first_coin}", [cx, ceiling_lo + rise * (cx - tunnel_start) / length - 0.8, 0]))
    return pit, ceiling


def sheltered_ball_run(t):
    """The end of a level with gravity flips: two balls under shelters to push down into the orb pit, then the
    finish line and the end wall. Returns the pieces."""
    balls_at = []
    t.flat(12)
    balls_at.append(t.at(-2))
    t.slope(14, 1.4)
    t.flat(10)
    balls_at.append(t.at(-4))
    t.slope(12, 1.4)
    t.flat(3)
    pit = orb_pit(t, width=4.5)
    t.flat(16)
    return pit + [obj("Balls", children=[ball(f"Ball {i + 1}", p) for i, p in enumerate(balls_at)]),
                  obj("Shelters", children=[shelter(f"Shelter {i + 1}", p) for i, p in enumerate(balls_at)]),
                  finish(t.at(-8)), wall("End Wall", t.at(0), 6)]


def level1(levels):
    t = Track()
    t.slope(11, 1.9)                  # the start: a slope gets the ball rolling
    coins = coin_trail(t, 22, 2.3, count=5, lead=4)  # a gentle run down with a coin trail
    hazards = []
    t.flat(26)                        # spikes to jump
    hazards.append(spike("Spikes", t.at(-19)))
    hazards.append(spike("Spikes 2", t.at(-9)))
    checkpoint_a = checkpoint("Checkpoint", t.at(-3))
    t.slope(14, 1.2)
    for i in range(4):
        x = t.x - 10 + i * 1.6
        coins.append(coin(f"Coin {i + 6}", [x, t.y + 1.2 * (t.x - x) / 14 + 0.9, 0]))
    keys = [key("Key", t.at(-9)), key("Key 2", t.at(-4))]
    t.flat(20)
    doors = [door("Door", t.at(-15)), door("Door 2", t.at(-8))]
    hazards.append(spike("Spikes 3", t.at(-3)))
    balls_at = []
    t.flat(12)
    balls_at.append(t.at(-2))         # the ball rolls on the ground here and pushes the balls ahead
    t.slope(16, 1.6)
    t.flat(10)
    balls_at.append(t.at(-4))
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-8))
    t.slope(14, 1.6)
    for i in range(5):
        coins.append(coin(f"Coin {i + 10}", t.at(-12 + i * 1.6, 0.9)))
    t.flat(3)
    pit = orb_pit(t, width=4.5)
    t.flat(16)
    fin = finish(t.at(-8))
    end = wall("End Wall", t.at(0), 6)
    pieces = t.objects + pit + [
        obj("Coins", children=coins), obj("Hazards", children=hazards), obj("Keys", children=keys),
        obj("Doors", children=doors), checkpoint_a, checkpoint_b,
        obj("Balls", children=[ball(f"Ball {i + 1}", p) for i, p in enumerate(balls_at)]),
        fin, end, scenery(t, 1),
    ]
    return level_frame("Level1", [-3, 0.4, 0], pieces, levels)


def level2(levels):
    t = Track()
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.0, count=4, lead=5)
    hazards = []
    t.flat(24)
    # A wall to fly over with the jetpack.
    jet_wall = wall("Jetpack Wall", t.at(-14), 4.5)
    # An arc of coins along a good jetpack flight over the wall.
    wall_x = t.x - 14
    for i, (dx, h) in enumerate([(-3.2, 7.9), (-1.7, 9.5), (-0.3, 10.8), (1.2, 11.3), (2.7, 11.4)]):
        coins.append(coin(f"Coin {i + 5}", [wall_x + dx, t.surface(wall_x) + h, 0]))
    checkpoint_a = checkpoint("Checkpoint", t.at(-4))
    # The gravity tunnel: a ceiling over a pit of spikes.
    pit, ceiling = gravity_tunnel(t, coins, hazards, lead=8, pit_length=14, spikes=4, spike_from=2, spike_step=3.3,
                                  tail=10, rise=1.6, coin_count=5, coin_from=10, first_coin=10)
    t.slope(8, 1.2)
    keys = [key("Key", t.at(-3))]
    # Teleport over a wall too high to fly.
    t.slope(10, 1.0)
    tele = teleport("Teleport", t.at(-5))
    high = wall("High Wall", t.at(-1), 14)
    t.slope(16, 1.6)
    exit_obj = teleport_exit(t.at(-13))
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-9))
    pad = push_pad("Push Pad", t.at(-3))
    t.flat(14)
    pad_wall = wall("Pad Wall", t.at(-11), 3.2)
    doors = [door("Door", t.at(-4))]
    ending = sheltered_ball_run(t)
    pieces = t.objects + pit + [ceiling, jet_wall, high, pad_wall,
                                obj("Coins", children=coins), obj("Hazards", children=hazards),
                                obj("Keys", children=keys), obj("Doors", children=doors),
                                checkpoint_a, checkpoint_b, tele, exit_obj, pad] + ending + [scenery(t, 2)]
    return level_frame("Level2", [-3, 0.4, 0], pieces, levels)


def level3(levels):
    """The gauntlet: everything from the first two levels, closer together."""
    t = Track()
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.4, count=5, lead=4)
    hazards = []
    t.flat(30)
    hazards.append(spike("Spikes", t.at(-24)))
    hazards.append(spike("Spikes 2", t.at(-12), count=4))
    checkpoint_a = checkpoint("Checkpoint", t.at(-6))
    t.slope(12, 1.4)
    keys = [key("Key", t.at(-5))]
    t.flat(22)
    doors = [door("Door", t.at(-19))]
    jet_wall = wall("Jetpack Wall", t.at(-6), 4.2)
    wall_x = t.x - 6
    for i, (dx, h) in enumerate([(-3.0, 6.5), (-1.5, 8.0), (0.0, 9.0), (1.5, 9.4)]):
        coins.append(coin(f"Coin {i + 6}", [wall_x + dx, t.surface(wall_x) + h, 0]))
    t.flat(14)
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-4))
    pit, ceiling = gravity_tunnel(t, coins, hazards, lead=7, pit_length=10, spikes=3, spike_from=1.8, spike_step=3.2,
                                  tail=9, rise=1.2, coin_count=4, coin_from=8, first_coin=10)
    t.slope(10, 1.4)
    keys.append(key("Key 2", t.at(-4)))
    t.slope(10, 1.0)
    tele = teleport("Teleport", t.at(-4))
    high = wall("High Wall", t.at(0), 14)
    t.slope(14, 1.5)
    exit_obj = teleport_exit(t.at(-11))
    pad = push_pad("Push Pad", t.at(-3))
    t.flat(14)
    pad_wall = wall("Pad Wall", t.at(-11), 3.2)
    doors.append(door("Door 2", t.at(-4)))
    ending = sheltered_ball_run(t)
    pieces = t.objects + pit + [ceiling, jet_wall, high, pad_wall,
                                obj("Coins", children=coins), obj("Hazards", children=hazards),
                                obj("Keys", children=keys), obj("Doors", children=doors),
                                checkpoint_a, checkpoint_b, tele, exit_obj, pad] + ending + [scenery(t, 3)]
    return level_frame("Level3", [-3, 0.4, 0], pieces, levels)


# ----------------------------------------------------------------------------------------------
# menus


def menu_background():
    """A small lit diorama behind the menus: the avatar on a hill under the sky."""
    return [
        obj("Main Camera", [0, 2.2, -9], [8, 0, 0], comps=[{"type": "Camera", "fieldOfView": 55, "backgroundColor": SKY}]),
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
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}], children=[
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
        button("Store Button", rect((0.5, 0.5), (0.5, 0.5), (0, -235), (300, 76)), "Store (soon)",
               [], BUTTON_DARK, size=28),
        button("Reset Button", rect((1, 0), (1, 0), (-110, 50), (190, 56)), "Reset profile",
               [bind("Game Manager", "GameManager", "ResetValues")], [0.4, 0.1, 0.15, 0.7], size=20),
    ])
    return {"objects": menu_background() + [
        obj("Game Manager", comps=[{"type": "GameManager"}]),
        obj(mm, comps=[{"type": "MainMenuManager", "currentCoinText": ref("Canvas/Balance/Coin Text", "Label")}]),
        canvas,
    ]}


LEVEL_BLURBS = {"Level1": "Roll, jump and unlock", "Level2": "Fly, flip and teleport", "Level3": "The gauntlet"}


def level_select(level_names):
    mm = "Menu Manager"
    buttons = []
    n = len(level_names)
    for i, name in enumerate(level_names):
        x = (i - (n - 1) / 2) * 340
        b = button(f"{name} Button", rect((0.5, 0.5), (0.5, 0.5), (x, 40), (310, 170)), f"Level {i + 1}",
                   [bind(mm, "MainMenuManager", "LoadLevelByName", name)], BUTTON_GREEN if i == 0 else BUTTON, size=44)
        b["children"][0]["components"][0] = rect((0, 0.4), (1, 1), (0, 0), (0, 0))
        b["children"].append(obj("Blurb", comps=[rect((0, 0.08), (1, 0.42), (0, 0), (0, 0)),
                                                 {"type": "Label", "text": LEVEL_BLURBS.get(name, ""), "fontSize": 24,
                                                  "shadow": True}]))
        buttons.append(b)
    canvas = obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}], children=[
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
        canvas,
    ]}


def dust_cloud():
    return obj("DustCloud", comps=[{"type": "Effect", "kind": "Dust", "lifetime": 0.6, "puffs": 7,
                                    "color": [1.0, 0.92, 0.55, 0.9], "size": 0.35, "spread": 0.8}])


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    levels = ["Level1", "Level2", "Level3"]
    # The in-level menu's five named levels point at real scenes; the same scene repeats until more exist.
    named = [levels[i % len(levels)] for i in range(5)]
    write("build.json", {"scenes": ["MainMenu", "LevelSelect"] + levels})
    write("scenes/MainMenu.json", main_menu())
    write("scenes/LevelSelect.json", level_select(levels))
    write("scenes/Level1.json", level1(named))
    write("scenes/Level2.json", level2(named))
    write("scenes/Level3.json", level3(named))
    write("templates/DustCloud.json", dust_cloud())


if __name__ == "__main__":
    main()
