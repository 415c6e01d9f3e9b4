"""The 64 cannons of the store: one template each ("Buyable_0" ... "Buyable_63", the template's name is the
cannon's name and its ownership key), and the catalogue entries every level and the store carry.

Each cannon is a model of simple shapes: a barrel (length, bore and colour vary) on one of four carriages
(field carriage on two big wheels, a deck truck on four small ones, a mortar bed, a fortress pedestal).
Prices rise through the catalogue: cannon 0 is free, cannon 63 costs a few thousand coins.

The template stands where every level keeps room for it (CANNON_SPOT, behind the track near the start,
in the camera's view); tools/render_cannons draws its picture for the store card from the same template.
"""
from levels.kit import *  # noqa: F401,F403
from levels.combat import player_turret_components

COUNT = 64

# Where every level places the equipped cannon (the template's own position): behind the back rail,
# a little down the first slope, on the stand that levels.hud puts there. It faces down the track (+x).
CANNON_SPOT = [2.5, -0.55, 3.6]

METALS = [
    [0.72, 0.50, 0.22, 1],  # bronze
    [0.30, 0.32, 0.36, 1],  # iron
    [0.55, 0.65, 0.78, 1],  # steel blue
    [0.92, 0.76, 0.25, 1],  # gold
    [0.78, 0.22, 0.20, 1],  # red lacquer
    [0.25, 0.55, 0.35, 1],  # green
    [0.50, 0.32, 0.70, 1],  # violet
    [0.90, 0.90, 0.92, 1],  # white
]
WOODS = [
    [0.55, 0.36, 0.20, 1],
    [0.36, 0.24, 0.15, 1],
    [0.70, 0.55, 0.35, 1],
    [0.24, 0.26, 0.30, 1],  # painted dark
]
BORE = [0.05, 0.05, 0.06, 1]
KINDS = ["field", "deck", "mortar", "fortress"]


def price(n):
    """Free for cannon 0, then rising faster and faster to a few thousand coins."""
    if n == 0:
        return 0
    return int(round((10 * n + 0.9 * n * n) / 5.0)) * 5


def shape(n):
    """The numbers that make cannon n look like itself."""
    tier = n / (COUNT - 1)
    kind = KINDS[n % 4]
    length = 1.2 + 1.3 * tier + 0.15 * ((n * 7) % 3)
    radius = 0.16 + 0.05 * ((n * 5) % 4) + 0.06 * tier
    bore = radius * (0.45 + 0.08 * ((n * 3) % 4))
    elevation = 6 + 4 * ((n * 7) % 5)
    if kind == "mortar":
        length *= 0.55
        radius *= 1.4
        bore = radius * 0.7
        elevation = 40 + 5 * (n % 3)
    return {
        "kind": kind, "length": length, "radius": radius, "bore": bore, "elevation": elevation,
        "metal": METALS[(n * 3 + n // 8) % 8], "wood": WOODS[(n // 4) % 4],
        "wheel": 0.55 + 0.2 * ((n // 4) % 3), "bands": n // 16,
    }


def barrel(s, pivot):
    """The tube along the Barrel object's +y, turned to point along +x raised by the elevation."""
    length, r, b = s["length"], s["radius"], s["bore"]
    parts = [
        obj("Tube", [0, length * 0.15, 0], None, [2 * r, length / 2, 2 * r], comps=[mesh("Cylinder", s["metal"])]),
        obj("Muzzle Ring", [0, length * 0.6, 0], None, [2.5 * r, 0.07, 2.5 * r], comps=[mesh("Cylinder", s["metal"])]),
        obj("Bore", [0, length * 0.65 + 0.005, 0], None, [2 * b, 0.01, 2 * b], comps=[mesh("Cylinder", BORE)]),
        # Where the cannon's shots start: the barrel's mouth, facing along it (invisible).
        obj("Muzzle", [0, length * 0.66, 0], [-90, 0, 0]),
        obj("Breech", [0, -length * 0.35, 0], None, [1.9 * r, 1.9 * r, 1.9 * r], comps=[mesh("Sphere", s["metal"])]),
    ]
    for i in range(s["bands"]):
        y = -length * 0.2 + (i + 1) * length * 0.7 / (s["bands"] + 1)
        parts.append(obj(f"Band {i + 1}", [0, y, 0], None, [2.25 * r, 0.05, 2.25 * r],
                         comps=[mesh("Cylinder", [0.95, 0.82, 0.35, 1])]))
    return obj("Barrel", pivot, [0, 0, -(90 - s["elevation"])], children=parts)


def wheel(name, pos, diameter, color):
    return obj(name, pos, [90, 0, 0], [diameter, 0.06, diameter], comps=[mesh("Cylinder", color)], children=[
        obj("Hub", [0, 0, 0], None, [0.3, 1.6, 0.3], comps=[mesh("Cylinder", [0.2, 0.2, 0.22, 1])])])


def carriage(s):
    """The carriage parts and the height of the barrel's pivot."""
    kind, r, wood = s["kind"], s["radius"], s["wood"]
    if kind == "field":
        d = s["wheel"]
        h = d / 2 + 0.12
        z = r + 0.12
        parts = [obj(f"Cheek {side}", [-0.25, h - 0.2, sz], [0, 0, 12], [1.0, 0.3, 0.09], comps=[mesh("Box", wood)])
                 for side, sz in (("L", z), ("R", -z))]
        parts.append(obj("Trail", [-0.75, 0.2, 0], [0, 0, 18], [1.0, 0.16, 2 * z], comps=[mesh("Box", wood)]))
        parts += [wheel(f"Wheel {side}", [0, d / 2, sz], d, wood) for side, sz in (("L", z + 0.12), ("R", -z - 0.12))]
    elif kind == "deck":
        h = 0.5 + r
        w = 2 * r + 0.35
        parts = [obj("Truck", [0, 0.3, 0], None, [1.1, 0.34, w], comps=[mesh("Box", wood)]),
                 obj("Step", [-0.35, 0.55, 0], None, [0.45, 0.2, w * 0.9], comps=[mesh("Box", wood)])]
        for i, (x, z) in enumerate([(0.38, 1), (0.38, -1), (-0.38, 1), (-0.38, -1)]):
            parts.append(wheel(f"Wheel {i + 1}", [x, 0.14, z * (w / 2 + 0.04)], 0.28, [0.25, 0.2, 0.15, 1]))
    elif kind == "mortar":
        h = 0.32 + r
        parts = [obj("Bed", [0, 0.12, 0], None, [1.1, 0.24, 1.0], comps=[mesh("Box", wood)]),
                 obj("Block L", [0, 0.3 + r * 0.4, r + 0.1], None, [0.5, 0.25 + r, 0.12], comps=[mesh("Box", wood)]),
                 obj("Block R", [0, 0.3 + r * 0.4, -r - 0.1], None, [0.5, 0.25 + r, 0.12], comps=[mesh("Box", wood)])]
    else:  # fortress
        h = 0.75 + r
        parts = [obj("Pedestal", [0, 0.3, 0], None, [0.8, 0.3, 0.8], comps=[mesh("Cylinder", STONE)]),
                 obj("Turntable", [0, 0.62, 0], None, [1.1, 0.04, 1.1], comps=[mesh("Cylinder", wood)]),
                 obj("Yoke L", [0, 0.62 + r * 0.6, r + 0.08], None, [0.35, 0.3 + r, 0.1], comps=[mesh("Box", wood)]),
                 obj("Yoke R", [0, 0.62 + r * 0.6, -r - 0.08], None, [0.35, 0.3 + r, 0.1], comps=[mesh("Box", wood)])]
    return parts, h


def turret(n):
    """Range (units), damage per shot and seconds between shots of cannon n: modest for the free cannon,
    rising smoothly with the catalogue (and so with the price) to the strongest."""
    tier = n / (COUNT - 1)
    return {"range": round(6.0 + 26.0 * tier ** 1.3, 2), "damage": int(round(5 + 35 * tier ** 1.3)),
            "fire_rate": round(1.6 - 1.25 * tier ** 0.9, 3)}


# The turret's tracker turns the root's +z toward its target, while the model faces +x: the root is turned a
# quarter to the right and the model ("Body") a quarter back, so at rest the cannon looks down the track as
# before and, once turning, its barrel points at its target.
ROOT_TURN = [0, 90, 0]


def cannon(n):
    s = shape(n)
    parts, h = carriage(s)
    t = turret(n)
    comps = [{"type": "Cannon", "cost": price(n)}] + player_turret_components(
        t["range"], t["damage"], t["fire_rate"], spawn_path="Body/Barrel/Muzzle")
    return obj(f"Buyable_{n}", CANNON_SPOT, ROOT_TURN, comps=comps,
               children=[obj("Body", [0, 0, 0], [0, -90, 0], children=parts + [barrel(s, [0, h, 0])])])


def catalogue():
    """The CannonArray entry a scene carries: picture and template of cannon N at index N."""
    return {"type": "CannonArray",
            "cannonImages": [{"sprite": f"cannons/Buyable_{n}.png"} for n in range(COUNT)],
            "cannonPrefabs": [{"template": f"Buyable_{n}"} for n in range(COUNT)]}


TEMPLATES = {f"Buyable_{n}": (lambda n=n: cannon(n)) for n in range(COUNT)}
