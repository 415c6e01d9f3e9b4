"""Shared pieces of the level generator: the palette, object helpers, the track and its pieces."""
import math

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

# Each level has a look of its own: sky, floors, pit walls, ceilings, distant hills and props.
THEMES = {
    "meadow": {"sky": SKY, "ground": GRASS, "dirt": DIRT, "stone": STONE, "ceiling": CEILING,
               "hills": [0.40, 0.64, 0.50], "props": "trees", "prop": [0.20, 0.55, 0.25, 1], "light": [1, 1, 1, 1]},
    "beach": {"sky": [0.98, 0.78, 0.58, 1], "ground": [0.93, 0.84, 0.58, 1], "dirt": [0.80, 0.66, 0.42, 1],
              "stone": [0.86, 0.74, 0.60, 1], "ceiling": [0.55, 0.45, 0.40, 1],
              "hills": [0.25, 0.60, 0.75], "props": "palms", "prop": [0.25, 0.65, 0.30, 1], "light": [1, 0.92, 0.8, 1]},
    "forest": {"sky": [0.62, 0.80, 0.72, 1], "ground": [0.20, 0.46, 0.24, 1], "dirt": [0.40, 0.28, 0.18, 1],
               "stone": [0.45, 0.42, 0.38, 1], "ceiling": [0.30, 0.26, 0.22, 1],
               "hills": [0.16, 0.36, 0.22], "props": "pines", "prop": [0.10, 0.32, 0.16, 1], "light": [0.95, 1, 0.9, 1]},
    "desert": {"sky": [0.96, 0.86, 0.62, 1], "ground": [0.90, 0.70, 0.40, 1], "dirt": [0.70, 0.48, 0.26, 1],
               "stone": [0.78, 0.52, 0.34, 1], "ceiling": [0.55, 0.36, 0.24, 1],
               "hills": [0.85, 0.60, 0.38], "props": "cacti", "prop": [0.30, 0.58, 0.30, 1], "light": [1, 0.95, 0.85, 1]},
    "ice": {"sky": [0.80, 0.90, 1.0, 1], "ground": [0.90, 0.95, 1.0, 1], "dirt": [0.55, 0.70, 0.85, 1],
            "stone": [0.70, 0.82, 0.95, 1], "ceiling": [0.45, 0.60, 0.80, 1],
            "hills": [0.85, 0.90, 0.98], "props": "crystals", "prop": [0.55, 0.85, 1.0, 1], "light": [0.9, 0.95, 1, 1]},
    "candy": {"sky": [1.0, 0.80, 0.90, 1], "ground": [0.98, 0.55, 0.72, 1], "dirt": [0.70, 0.40, 0.60, 1],
              "stone": [0.65, 0.85, 0.95, 1], "ceiling": [0.60, 0.45, 0.80, 1],
              "hills": [0.95, 0.70, 0.85], "props": "lollipops", "prop": [1.0, 0.95, 0.45, 1], "light": [1, 0.95, 1, 1]},
    "autumn": {"sky": [0.85, 0.80, 0.70, 1], "ground": [0.80, 0.50, 0.20, 1], "dirt": [0.50, 0.32, 0.18, 1],
               "stone": [0.60, 0.55, 0.50, 1], "ceiling": [0.42, 0.30, 0.22, 1],
               "hills": [0.70, 0.45, 0.25], "props": "trees", "prop": [0.85, 0.35, 0.12, 1], "light": [1, 0.9, 0.8, 1]},
    "dusk": {"sky": [0.30, 0.28, 0.52, 1], "ground": [0.36, 0.50, 0.62, 1], "dirt": [0.25, 0.28, 0.40, 1],
             "stone": [0.50, 0.50, 0.66, 1], "ceiling": [0.28, 0.26, 0.42, 1],
             "hills": [0.22, 0.24, 0.40], "props": "lanterns", "prop": [1.0, 0.80, 0.35, 1], "light": [0.85, 0.8, 1, 1]},
    "volcano": {"sky": [0.35, 0.18, 0.16, 1], "ground": [0.32, 0.30, 0.30, 1], "dirt": [0.22, 0.18, 0.18, 1],
                "stone": [0.45, 0.30, 0.26, 1], "ceiling": [0.25, 0.20, 0.20, 1],
                "hills": [0.30, 0.16, 0.12], "props": "embers", "prop": [1.0, 0.45, 0.10, 1], "light": [1, 0.8, 0.7, 1]},
}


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
    """Builds level geometry along +x; keeps the surface height where the last piece ended.

    Its segments (each floor's top face) are the level checker's description of the track, with the
    pieces the level places on it (tools/check_levels.py)."""

    last = None  # the track built most recently, for level_frame when a level does not pass its own

    def __init__(self, theme="meadow"):
        self.x = -6.0
        self.y = 0.0
        self.objects = []
        self.count = {}
        self.segments = []  # (x0, y0, x1, y1) of each floor's top face
        self.theme = THEMES[theme] if isinstance(theme, str) else theme
        self.pit_exit = None  # where an avatar fallen into the orb pit comes out (a teleport exit)
        Track.last = self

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

    def slab(self, length, drop=0.0, color=None, thickness=1.0, name="Ground"):
        """A floor from the current point, falling `drop` over `length`."""
        color = color or self.theme["ground"]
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


def pickup(collider):
    """A trigger the avatar (or a ball, or the orb) takes or sets off: it never needs to see the ground."""
    collider["collisionGroup"] = LAYER_PICKUP
    collider["collisionMask"] = PICKUP_MASK
    return collider


def coin(name, pos):
    return obj(name, pos, [90, 0, 0], [0.7, 0.12, 0.7], comps=[
        pickup({"type": "SphereCollider", "isTrigger": True, "radius": 0.9}),
        mesh("Cylinder", COIN),
        {"type": "CoinCollectable", "dustCloud": {"template": "DustCloud"}},
    ])


def spike(name, pos, count=3):
    cones = [obj(f"Cone {i + 1}", [(i - (count - 1) / 2) * 0.55, 0, 0], None, [0.5, 0.9, 0.5],
                 comps=[mesh("Cone", SPIKE)]) for i in range(count)]
    return obj(name, [pos[0], pos[1] + 0.45, 0], comps=[
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [count * 0.55, 0.8, 1.2]}),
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
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.6]}),
        mesh("Box", KEY),
        {"type": "Key"},
    ])


def door(name, pos, height=3.0):
    return obj(name, [pos[0], pos[1] + height / 2, 0], comps=[
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [2.2, height, DEPTH]}),
        {"type": "Door"},
    ], children=[obj("Panel", [0, 0, 0], None, [0.6, height, DEPTH], comps=[
        {"type": "BoxCollider"}, mesh("Box", DOOR)]),
        # The lock sign on the player's side; it goes with the door when a key opens it.
        obj("Lock", [-0.35, 0.1, -0.8], None, [0.15, 0.7, 0.6], comps=[mesh("Box", KEY)], children=[
            obj("Shackle", [0, 0.75, 0], [90, 0, 0], [0.5, 0.25, 0.5], comps=[mesh("Cylinder", [0.85, 0.85, 0.9, 1])]),
            obj("Keyhole", [-0.6, -0.1, 0], None, [0.3, 0.35, 0.25], comps=[mesh("Sphere", [0.1, 0.08, 0.05, 1])])])])


def hint(name, pos, key, text, size=(3.0, 6.0)):
    """A first-time hint: shown when the avatar first enters here, once per profile."""
    return obj(name, [pos[0], pos[1] + size[1] / 2 - 1, 0], comps=[
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [size[0], size[1], DEPTH + 2]}),
        {"type": "FirstTimeHint", "hintKey": key, "text": text},
    ])


def checkpoint(name, pos):
    return obj(name, [pos[0], pos[1] + 1.0, 0], comps=[
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [1.0, 2.0, DEPTH]}),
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
    """A gap in the track with the orb in it: balls pushed ahead fall in and stay; the ball jumps over.

    The orb's trigger fills the whole pit up to its rim, so a ball resting anywhere in it stays inside
    (leaving and coming back would count it twice). An avatar that falls in is taken out by a teleport
    on the pit floor (balls are not) to the level's exit tagged "CheckP"; without one, `t.pit_exit`
    is placed just past the pit."""
    x0 = t.x
    y = t.y
    dirt = t.theme["dirt"]
    pieces = [
        obj("Pit Floor", [x0 + width / 2, y - depth - 0.5, 0], None, [width, 1, DEPTH], tag="Ground",
            comps=[{"type": "BoxCollider"}, mesh("Box", dirt)]),
        obj("Pit Back", [x0 + width / 2, y - depth / 2, DEPTH / 2 + 0.25], None, [width, depth, 0.5],
            comps=[{"type": "BoxCollider"}, mesh("Box", dirt)]),
        obj("Pit Front", [x0 + width / 2, y - depth / 2, -DEPTH / 2 - 0.25], None, [width, depth, 0.5],
            comps=[{"type": "BoxCollider"}, mesh("Box", dirt[:3] + [0.35])]),
        obj("Pit Near Wall", [x0 - 0.25, y - depth / 2 - 0.5, 0], None, [0.5, depth + 1, DEPTH], tag="Ground",
            comps=[{"type": "BoxCollider"}, mesh("Box", dirt)]),
        obj("Pit Far Wall", [x0 + width + 0.25, y - depth / 2 - 0.5, 0], None, [0.5, depth + 1, DEPTH], tag="Ground",
            comps=[{"type": "BoxCollider"}, mesh("Box", dirt)]),
        obj("Orb", [x0 + width / 2, y - depth / 2, 0], tag="Orb", comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [width, depth + 0.2, DEPTH]},
            {"type": "OrbController"},
        ], children=[obj("Glow", [0, -depth / 2 + 1.0, 0], None, [2.0, 2.0, 2.0], comps=[mesh("Sphere", ORB)])]),
        obj("Pit Teleport", [x0 + width / 2, y - depth + 0.6, 0], comps=[
            {"type": "BoxCollider", "isTrigger": True, "size": [width, 1.2, DEPTH]},
            {"type": "Teleport"},
        ]),
    ]
    t.x += width
    t.segments.append((x0, y - depth, x0 + width, y - depth))
    return pieces


def finish(pos):
    return obj("Finish Line", [pos[0], pos[1] + 2.0, 0], comps=[
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [0.6, 4.0, DEPTH]}),
        {"type": "TriggerEvent", "triggerTag": "Player",
         "onEnter": [bind("Level Manager", "GameSceneManager", "OnGameWin")]},
    ], children=[
        obj("Post A", [0, 0, 1.6], None, [0.2, 4, 0.2], comps=[mesh("Box", WHITE)]),
        obj("Post B", [0, 0, -1.6], None, [0.2, 4, 0.2], comps=[mesh("Box", WHITE)]),
        obj("Tape", [0, 1.8, 0], None, [0.15, 0.35, 3.2], comps=[mesh("Box", [0.1, 0.1, 0.1, 1])]),
    ])


def wall(name, pos, height, color=None, width=1.0):
    color = color or (Track.last.theme["stone"] if Track.last else STONE)
    return obj(name, [pos[0], pos[1] + height / 2, 0], None, [width, height, DEPTH], tag="Ground",
               comps=[{"type": "BoxCollider"}, mesh("Box", color)])


def teleport(name, pos):
    return obj(name, [pos[0], pos[1] + 1.0, 0], comps=[
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [1.2, 2.0, DEPTH]}),
        {"type": "Teleport"},
    ], children=[obj("Ring", [0, 0, 0], [90, 0, 0], [1.8, 0.1, 1.8], comps=[mesh("Cylinder", TELEPORT)])])


def teleport_exit(pos):
    return obj("Teleport Exit", [pos[0], pos[1] + 1.0, 0], tag="CheckP", children=[
        obj("Ring", [0, 0, 0], [90, 0, 0], [1.8, 0.1, 1.8], comps=[mesh("Cylinder", TELEPORT)])])


def push_pad(name, pos):
    return obj(name, [pos[0], pos[1] + 0.15, 0], comps=[
        pickup({"type": "BoxCollider", "isTrigger": True, "size": [1.6, 0.6, DEPTH]}),
        {"type": "VelocityUpTemp", "jumpForce": 26000},
        {"type": "TriggerEvent", "triggerTag": "Player", "once": False,
         "onEnter": [bind(name, "VelocityUpTemp", "JumpFunc")]},
        mesh("Box", PAD),
    ], scale=None, children=[obj("Arrow", [0, 0.35, 0], None, [0.6, 0.6, 0.6], comps=[mesh("Cone", [1, 1, 1, 1])])])


def avatar(start):
    return obj("Player", start, tag="Player", comps=[
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "RigidBody", "mass": 40, "angularDrag": 0.0},
        mesh("Sphere", AVATAR),
        {"type": "PlayerController", "jumpForce": 12000, "score": 1},
        {"type": "PlayerPos"},
        # Combat: the avatar can be hurt; its bar is on the HUD, and dying by fire ends the level like a spike.
        {"type": "MessageHandler", "messages": ["DAMAGED", "HEALTHCHANGED", "DIED"]},
        {"type": "Health", "maxHealth": 100},
        {"type": "HealthUi", "slider": ref("Canvas/Health Bar", "Slider")},
        {"type": "AvatarDeath", "deathSound": "PlayerDeath"},
        {"type": "HitFeedback", "hitEffect": {"template": "combat/HitPuff"}, "hitSound": "PlayerHit"},
    ], children=[
        obj("Collector", [0, 0, 0], tag="Respawn", comps=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.6}]),
        obj("Stripe", [0, 0, 0], None, [1.02, 0.2, 1.02], comps=[mesh("Sphere", WHITE)]),
    ])


def prop(kind, i, pos, color):
    """A distant prop of the level's look."""
    trunk = [0.45, 0.30, 0.18, 1]
    if kind in ("trees", "pines", "palms"):
        top = {"trees": ("Sphere", [3.2, 3.0, 3.2]), "pines": ("Cone", [2.6, 4.5, 2.6]),
               "palms": ("Sphere", [4.0, 0.8, 4.0])}[kind]
        h = 5.5 if kind == "palms" else 3.0
        return obj(f"Prop {i}", pos, children=[
            obj("Trunk", [0, h / 2, 0], None, [0.5, h, 0.5], comps=[mesh("Cylinder", trunk)]),
            obj("Top", [0, h + top[1][1] / 2 - 0.3, 0], None, top[1], comps=[mesh(top[0], color)])])
    if kind == "cacti":
        return obj(f"Prop {i}", pos, children=[
            obj("Stem", [0, 1.8, 0], None, [0.8, 3.6, 0.8], comps=[mesh("Cylinder", color)]),
            obj("Arm", [0.8, 2.2, 0], None, [0.5, 1.4, 0.5], comps=[mesh("Cylinder", color)])])
    if kind == "crystals":
        return obj(f"Prop {i}", pos, [0, 0, 12 - (i % 3) * 12], [1.4, 4.5, 1.4], comps=[mesh("Cone", color)])
    if kind == "lollipops":
        return obj(f"Prop {i}", pos, children=[
            obj("Stick", [0, 2.0, 0], None, [0.2, 4.0, 0.2], comps=[mesh("Cylinder", [1, 1, 1, 1])]),
            obj("Candy", [0, 4.4, 0], [90, 0, 0], [2.4, 0.5, 2.4], comps=[mesh("Cylinder", color)])])
    if kind == "lanterns":
        return obj(f"Prop {i}", pos, children=[
            obj("Pole", [0, 2.0, 0], None, [0.15, 4.0, 0.15], comps=[mesh("Cylinder", [0.2, 0.2, 0.25, 1])]),
            obj("Light", [0, 4.2, 0], None, [0.8, 0.8, 0.8], comps=[mesh("Sphere", color)])])
    # embers: glowing rocks
    return obj(f"Prop {i}", pos, None, [2.0, 1.2, 2.0], comps=[mesh("Sphere", color)])


def scenery(track, seed):
    """Hills, props and clouds in the distance, in the level's own colours, so a player knows the
    place from its first frame."""
    theme = track.theme
    out = []
    x = -20
    i = 0
    hc = theme["hills"]
    while x < track.x + 40:
        h = 7 + ((seed * 7 + i * 13) % 8)
        out.append(obj(f"Hill {i + 1}", [x, track.surface(x) - 9, 60 + (i % 3) * 10], None, [34, h * 1.5, 16],
                       comps=[mesh("Sphere", [hc[0] + 0.03 * (i % 2), hc[1] + 0.04 * (i % 3), hc[2], 1])]))
        out.append(prop(theme["props"], i + 1, [x + 7, track.surface(x + 7) - 0.6, 9 + (i % 2) * 5], theme["prop"]))
        if i % 2 == 0 and theme["props"] not in ("embers", "lanterns"):
            out.append(obj(f"Cloud {i // 2 + 1}", [x + 5, 14 + (i % 4), 40], None, [8, 2.2, 3],
                           comps=[mesh("Sphere", [1, 1, 1, 0.9])]))
        x += 15
        i += 1
    out.append(obj("Valley", [track.x / 2, track.surface(0) - 16, 40], None, [40, 1, 14],
                   comps=[mesh("Plane", [hc[0] * 0.8, hc[1] * 0.9, hc[2] * 0.8, 1])]))
    return obj("Scenery", children=out)


def coin_trail(t, length, drop, count, lead):
    """A slope from the current point with a trail of coins along it, close enough for the combo."""
    s0 = t.x
    t.slope(length, drop)
    return [coin(f"Coin {i + 1}", [s0 + lead + i * 1.6, t.surface(s0 + lead + i * 1.6) + 0.9, 0]) for i in range(count)]


def gravity_tunnel(t, coins, hazards, lead, pit_length, tail, rise, coin_count, coin_from, first_coin):
    """A ceiling over a pit of spikes, crossed upside down. The ceiling rises along the tunnel, so a ball
    rolling on it with gravity flipped gathers speed. Spikes cover the whole pit floor (nowhere to rest
    in it). Returns the pit's pieces and the ceiling."""
    tunnel_start = t.x
    t.flat(lead)
    pit_floor_y = t.y - 3
    pit = [obj("Pit Floor", [t.x + pit_length / 2, pit_floor_y - 0.5, 0], None, [pit_length, 1, DEPTH], tag="Ground",
               comps=[{"type": "BoxCollider"}, mesh("Box", t.theme["dirt"])])]
    n = max(1, math.ceil(pit_length / 2.75))
    step = pit_length / n
    for i in range(n):
        hazards.append(spike(f"Pit Spikes {i + 1}", [t.x + step * (i + 0.5), pit_floor_y, 0], count=5))
    t.segments.append((t.x, pit_floor_y, t.x + pit_length, pit_floor_y))
    t.x += pit_length
    t.flat(tail)
    ceiling_lo = t.y + 2.6
    length = t.x - tunnel_start
    ceiling = obj("Ceiling", [(tunnel_start + t.x) / 2, ceiling_lo + rise / 2 + 0.5, 0],
                  [0, 0, math.degrees(math.atan2(rise, length))], [math.hypot(length, rise), 1, DEPTH],
                  tag="Ground", comps=[{"type": "BoxCollider"}, mesh("Box", t.theme["ceiling"])])
    for i in range(coin_count):
        cx = tunnel_start + coin_from + i * 2.2
        coins.append(coin(f"Coin {i + first_coin}", [cx, ceiling_lo + rise * (cx - tunnel_start) / length - 0.8, 0]))
    return pit, ceiling


def ball_run(t, balls=2, sheltered=False, gap=10):
    """The end of a level: balls resting on flat track ahead of slopes, for the rolling avatar to push
    down into the orb pit; past the pit a slope with the pit's teleport exit (unless the level has its
    own exit), the finish line and the end wall. Sheltered balls sit under roofs, so a gravity flip
    does not throw them into the sky. Returns the pieces."""
    balls_at = []
    for i in range(balls):
        t.flat(gap if i else 12)
        balls_at.append(t.at(-2 if i == 0 else -4))
        t.slope(14, 1.4)
    t.flat(3)
    pit = orb_pit(t, width=4.5)
    t.flat(1.5)
    out = pit + [obj("Balls", children=[ball(f"Ball {i + 1}", p) for i, p in enumerate(balls_at)])]
    if sheltered:
        out.append(obj("Shelters", children=[shelter(f"Shelter {i + 1}", p) for i, p in enumerate(balls_at)]))
    if t.pit_exit is None:
        out.append(teleport_exit(t.at(1.0)))
    t.slope(10, 1.0)
    t.flat(12)
    return out + [finish(t.at(-8)), wall("End Wall", t.at(0), 6)]


def sheltered_ball_run(t):
    return ball_run(t, 2, sheltered=True)


def describe(track, pieces, start):
    """The level checker's view of a level: the track's floors and every piece that matters to
    finishing it, with world positions (containers carry no rotation)."""
    plan = {"start": list(start), "segments": [list(sg) for sg in track.segments], "pieces": []}

    def walk(o, base):
        pos = o.get("position", [0, 0, 0])
        at = [base[i] + pos[i] for i in range(3)]
        scale = o.get("scale", [1, 1, 1])
        types = {c["type"]: c for c in o.get("components", [])}
        box = types.get("BoxCollider")
        sphere = types.get("SphereCollider")
        size = None
        if box and box.get("isTrigger"):
            bs = box.get("size", [1, 1, 1])
            size = [bs[i] * scale[i] for i in range(3)]
        elif sphere and sphere.get("isTrigger"):
            d = 2 * sphere.get("radius", 0.5)
            size = [d * scale[i] for i in range(3)]
        kind = None
        for comp, k in (("Checkpoints", "checkpoint"), ("Key", "key"), ("Door", "door"), ("BallController", "ball"),
                        ("SpikeController", "spike"), ("Teleport", "teleport"), ("OrbController", "orb"),
                        ("VelocityUpTemp", "pad")):
            if comp in types:
                kind = k
                break
        if kind is None and o.get("tag") == "CheckP":
            kind = "exit"
        if kind is None and "TriggerEvent" in types and any(
                b.get("op") == "OnGameWin" for b in types["TriggerEvent"].get("onEnter", [])):
            kind = "finish"
        if kind:
            plan["pieces"].append({"kind": kind, "name": o["name"], "at": at, "size": size,
                                   "sphere": bool(sphere and sphere.get("isTrigger") and not box)})
        for c in o.get("children", []):
            walk(c, at)

    for o in pieces:
        walk(o, [0, 0, 0])
    return plan


# Collision layers (src/engine/physics/CollisionLayers.h): a collider's collisionGroup and collisionMask.
LAYER_DEFAULT = 1 << 0
LAYER_GROUND = 1 << 1
LAYER_PLAYER = 1 << 2
LAYER_PICKUP = 1 << 3
LAYER_PROJECTILE = 1 << 4
LAYER_ROPE = 1 << 5
LAYER_ENEMY = 1 << 6
LAYER_PLAYER_SHOT = 1 << 7
LAYER_ALL = -1
PICKUP_MASK = LAYER_ALL & ~LAYER_GROUND  # triggers that meet everything but the level geometry
