"""Pieces for the hazard levels: spike and block movers, bobbing enemies, swinging axes, spinning blades,
boulder chutes, wanderers and chasers, and the wide open ground they roam on.

Every hurting part carries the spike marker (touching it ends the level as a spike does) beside a
HitFlash with its sound, so a hit is seen and heard whatever the hazard.
"""
import math

from levels.kit import *  # noqa: F401,F403

PHYSICS_STEP = 0.02  # seconds; the patrol force acts over physics steps

BLADE = [0.78, 0.80, 0.86, 1]
HANDLE = [0.45, 0.30, 0.18, 1]
BOULDER = [0.52, 0.45, 0.40, 1]
ROAMER = [0.55, 0.20, 0.65, 1]
CHASER = [0.90, 0.35, 0.15, 1]
CRITTER = [0.95, 0.75, 0.25, 1]
FIELD = [0.45, 0.70, 0.32, 1]
BEAM = [0.40, 0.32, 0.26, 1]


def patrol_force(amplitude, mass):
    """The force that carries a mover `amplitude` units in one 1-second leg from rest.

    A frame adds force × t; over a second that is `force` N acting for step-long pieces, so the velocity grows
    by force × step ÷ mass per second and a leg from rest covers half of that."""
    return 2.0 * amplitude * mass / PHYSICS_STEP


def hurts(sound, size, center=(0, 0, 0)):
    """The components of a hurting part: a trigger box, the spike marker, the flash and its sound."""
    return [
        {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(center)},
        {"type": "SpikeController"},
        {"type": "HitFlash", "flash": {"template": "HazardFlash"}},
        {"type": "AudioSource", "clip": {"clip": f"sounds/{sound}.wav"}, "playOnAwake": False, "volume": 0.9},
    ]


def cones(count, spacing=0.55, scale=(0.5, 0.9, 0.5), color=SPIKE, y=0.0):
    return [obj(f"Cone {i + 1}", [(i - (count - 1) / 2) * spacing, y, 0], None, list(scale), comps=[mesh("Cone", color)])
            for i in range(count)]


def spike_mover(name, pos, kind="SpikeHorizontal", amplitude=2.0, mass=10.0, count=3):
    """A row of spikes on a floating body that patrols along its axis (Z for SpikeHorizontal, X for
    SpikeVertical) between where it stands and `amplitude` units to one side, a side drawn at random."""
    return obj(name, [pos[0], pos[1] + 0.45, pos[2]], comps=[
        {"type": "RigidBody", "mass": mass, "useGravity": False, "freezeRotation": True},
        {"type": kind, "PATROL_FORCE": round(patrol_force(amplitude, mass), 3)},
    ], children=[obj("Blade", comps=hurts("SpikeHit", [count * 0.55, 0.8, 1.0]), children=cones(count))])


def block_mover(name, pos, size, kind="BlockMovesHorizontal", amplitude=2.0, mass=400.0):
    """A heavy floating block that shuttles along its axis: it does not hurt, it is in the way. Its position
    is frozen on the other two axes, so a ball running into it never knocks it off its line."""
    along_z = kind == "BlockMovesHorizontal"
    return obj(name, [pos[0], pos[1] + size[1] / 2 + 0.05, pos[2]], comps=[
        {"type": "RigidBody", "mass": mass, "useGravity": False, "freezeRotation": True,
         "freezePositionX": along_z, "freezePositionY": True, "freezePositionZ": not along_z},
        {"type": kind, "PATROL_FORCE": round(patrol_force(amplitude, mass), 3)},
    ], children=[obj("Body", None, None, list(size), comps=[{"type": "BoxCollider"}, mesh("Box", DOOR)])])


def bobber(name, pos, amplitude=1.5, mass=1.0):
    """A spiky enemy bobbing up and down (EnemyController): 200 N a second moves it 2 ÷ mass units a leg,
    so its mass sets how far it bobs; it goes up or down first at random."""
    mass = 200.0 * PHYSICS_STEP / (2.0 * amplitude) if amplitude else mass
    return obj(name, [pos[0], pos[1], pos[2]], comps=[
        {"type": "RigidBody", "mass": round(mass, 4), "useGravity": False, "freezeRotation": True},
        {"type": "EnemyController"},
    ] + hurts("ChaserHit", [1.0, 1.0, 1.0]), children=[
        obj("Core", None, None, [0.8, 0.8, 0.8], comps=[mesh("Sphere", ROAMER)]),
        obj("Spikes", children=[obj(f"Spike {i + 1}", [0, 0, 0], r, [0.3, 0.9, 0.3], comps=[mesh("Cone", SPIKE)])
                                for i, r in enumerate([[0, 0, 0], [180, 0, 0], [0, 0, 90], [0, 0, -90]])]),
    ])


def axe(name, pivot, length=2.6, start_deg=-100.0, mirrored=False):
    """A pendulum axe hanging from `pivot`, swinging in the x–y plane across the track: a kinematic body
    turned so its own X axis lies along world Z. It sweeps 200° from `start_deg` (0 is straight down) and back,
    passing the bottom every two seconds. A mirrored axe hangs turned the other way round, so it swings the
    other way: on the track it is two seconds out of step with its neighbour."""
    blade_y = -length
    return obj(name, pivot, [start_deg, -90 if mirrored else 90, 0], comps=[
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "PendulumAxe"},
    ], children=[
        obj("Handle", [0, -length / 2, 0], None, [0.12, length, 0.12], comps=[mesh("Cylinder", HANDLE)]),
        # The blade's own X lies across the track (world z), so it covers the whole lane.
        obj("Blade", [0, blade_y, 0], None, None, comps=hurts("AxeHit", [1.4, 0.9, 1.4]), children=[
            obj("Steel", [0, 0, 0], None, [1.3, 0.8, 1.4], comps=[mesh("Box", BLADE)]),
            obj("Edge", [0, -0.45, 0], None, [1.34, 0.12, 1.44], comps=[mesh("Box", [0.95, 0.3, 0.3, 1])]),
        ]),
        obj("Hub", [0, 0, 0], [0, 0, 90], [0.35, 0.2, 0.35], comps=[mesh("Cylinder", BEAM)]),
    ])


def axe_beam(name, x0, x1, y):
    """The beam the axes hang from, high over the track."""
    return obj(name, [(x0 + x1) / 2, y + 0.25, 0], None, [x1 - x0, 0.5, 0.6], comps=[mesh("Box", BEAM)])


def spinner(name, pos, arm=1.6, speed=120.0, start_deg=0.0):
    """A spiked bar spinning about world Z over the track (a Rotator on the transform, not physics): one of its
    tips sweeps down through the lane every 1.5 s at the default rate. Roll under it while it lies flat."""
    tips = []
    for i, a in enumerate((0, 180)):
        r = math.radians(a)
        tips.append(obj(f"Tip {i + 1}", [math.sin(r) * arm, -math.cos(r) * arm, 0], [0, 0, a], None,
                        comps=hurts("AxeHit", [0.6, 0.8, 1.2]),
                        children=[obj("Spike", [0, -0.15, 0], [180, 0, 0], [0.55, 0.8, 0.55], comps=[mesh("Cone", SPIKE)])]))
    return obj(name, pos, [0, 0, start_deg], comps=[{"type": "Rotator", "speedX": 0, "speedY": 0, "speedZ": speed}], children=[
        obj("Bar", [0, 0, 0], None, [0.25, arm * 2, 0.25], comps=[mesh("Box", BLADE)]),
        obj("Hub", [0, 0, 0], [90, 0, 0], [0.5, 0.3, 0.5], comps=[mesh("Cylinder", BEAM)]),
    ] + tips)


def boulder_template():
    """A boulder: it slides along world -Z (Boulder), its stone rolls (a Rotator about X), and it hurts."""
    return obj("Boulder", comps=[
        {"type": "Boulder", "Speed": 7.0},
    ] + hurts("BoulderHit", [1.3, 1.3, 1.3]), children=[
        obj("Stone", None, None, [1.4, 1.4, 1.4], comps=[
            mesh("Sphere", BOULDER), {"type": "Rotator", "speedX": -573.0, "speedY": 0, "speedZ": 0}]),
        obj("Band", None, None, [1.44, 0.3, 1.44], comps=[
            mesh("Sphere", [0.35, 0.30, 0.27, 1]), {"type": "Rotator", "speedX": -573.0, "speedY": 0, "speedZ": 0}]),
    ])


def boulder_chute(name, x, surface_y, interval=2.5, first_delay=0.0, back=12.0, front=-7.0, speed=7.0):
    """A trough from far behind the track to its front: a boulder leaves the mouth every `interval` seconds,
    rolls across the track toward the camera and is cleared away past the front rail."""
    y = surface_y + 0.7
    lifetime = (back - front) / speed
    length = back - 1.5
    return obj(name, children=[
        obj("Mouth", [x, y, back], comps=[{"type": "BoulderChute", "boulder": {"template": "Boulder"},
                                          "interval": interval, "firstDelay": first_delay,
                                          "lifetime": round(lifetime, 3)}]),
        obj("Trough", [x, surface_y - 0.25, 1.5 + length / 2], None, [2.0, 0.5, length], comps=[mesh("Box", STONE)]),
        obj("Wall Left", [x - 1.1, surface_y + 0.4, 1.5 + length / 2], None, [0.2, 1.3, length],
            comps=[mesh("Box", DIRT)]),
        obj("Wall Right", [x + 1.1, surface_y + 0.4, 1.5 + length / 2], None, [0.2, 1.3, length],
            comps=[mesh("Box", DIRT)]),
        obj("Arch", [x, surface_y + 2.2, back], None, [3.0, 1.2, 1.0], comps=[mesh("Box", STONE)]),
    ])


def wide_floor(t, length, drop=0.0, depth=10.0, color=FIELD, walkable=False, name="Ground"):
    """A floor as Track.slab makes it but `depth` wide along z (open ground), rails at its edges; with
    `walkable` it is navigation-mesh ground."""
    angle = math.degrees(math.atan2(drop, length))
    run = math.hypot(length, drop)
    a = math.radians(angle)
    thickness = 1.0
    cx = t.x + length / 2 - math.sin(a) * thickness / 2
    cy = t.y - drop / 2 - math.cos(a) * thickness / 2
    comps = [{"type": "BoxCollider"}, mesh("Box", color)]
    if walkable:
        comps.append({"type": "NavWalkable"})
    t.objects.append(obj(t.name(name), [cx, cy, 0], [0, 0, -angle], [run, thickness, depth], tag="Ground", comps=comps))
    mx = t.x + length / 2 + math.sin(a) * 0.35
    my = t.y - drop / 2 + math.cos(a) * 0.35
    for side, z, col in (("Back", depth / 2 + 0.1, RAIL), ("Front", -depth / 2 - 0.1, GLASS)):
        t.objects.append(obj(t.name(f"Rail {side}"), [mx, my, z], [0, 0, -angle], [run, 0.7, 0.2],
                             comps=[{"type": "BoxCollider"}, mesh("Box", col)]))
    t.segments.append((t.x, t.y, t.x + length, t.y - drop))
    t.x += length
    t.y -= drop


def funnel(t, length=7.0, depth=7.0, end_x=None, inner=0.95, name="Funnel"):
    """Two walls that lead a ball pushed aside back to the middle of the track: from the edges of a floor
    `depth` wide to `inner` either side of the middle, over `length` units ending at `end_x` (by default the
    end of the floor just laid)."""
    x0 = (t.x if end_x is None else end_x) - length
    out = []
    for side, sign in (("Back", 1), ("Front", -1)):
        z0, z1 = sign * (depth / 2), sign * inner
        angle = math.degrees(math.atan2(z0 - z1, length))
        run = math.hypot(length, z0 - z1)
        x = x0 + length / 2
        out.append(obj(t.name(f"{name} {side}"), [x, t.surface(x) + 1.3, (z0 + z1) / 2], [0, angle, 0], [run, 2.6, 0.2],
                       comps=[{"type": "BoxCollider"}, mesh("Box", RAIL if sign > 0 else GLASS)]))
    return out


def tall_rails(t, x0, x1, height=2.4):
    """Walls higher than a jump along both edges of the narrow track from x0 to x1 (glass on the camera's
    side), over the floors already laid there: a ball knocked sideways by a hazard cannot jump off the track."""
    out = []
    for sx0, sy0, sx1, sy1 in t.segments:
        a, b = max(sx0, x0), min(sx1, x1)
        if b - a < 0.01:
            continue
        ya = sy0 + (sy1 - sy0) * (a - sx0) / (sx1 - sx0)
        yb = sy0 + (sy1 - sy0) * (b - sx0) / (sx1 - sx0)
        angle = math.degrees(math.atan2(ya - yb, b - a))
        run = math.hypot(b - a, ya - yb)
        for side, z, col in (("Back", DEPTH / 2 + 0.1, [0.93, 0.86, 0.70, 0.5]), ("Front", -DEPTH / 2 - 0.1, GLASS)):
            out.append(obj(t.name(f"Tall Rail {side}"), [(a + b) / 2, (ya + yb) / 2 + height / 2, z], [0, 0, -angle],
                           [run, height, 0.2], comps=[{"type": "BoxCollider"}, mesh("Box", col)]))
    return out


def agent_body(color, eye_color=(1, 1, 1, 1)):
    return [obj("Body", [0, 0.6, 0], None, [0.9, 1.1, 0.9], comps=[mesh("Sphere", color)]),
            obj("Eye L", [0.2, 0.85, -0.4], None, [0.18, 0.18, 0.1], comps=[mesh("Sphere", list(eye_color))]),
            obj("Eye R", [-0.2, 0.85, -0.4], None, [0.18, 0.18, 0.1], comps=[mesh("Sphere", list(eye_color))])]


def wanderer(name, pos, radius=3.0, timer=1.5, speed=2.5):
    """A navigation-mesh wanderer (WanderingAI): ambles to random points nearby and chases the avatar within
    five units."""
    return obj(name, pos, comps=[
        {"type": "NavAgent", "speed": speed, "acceleration": 10, "angularSpeed": 360, "radius": 0.45},
        {"type": "WanderingAI", "wanderRadius": radius, "wanderTimer": timer},
    ] + hurts("ChaserHit", [0.9, 1.1, 0.9], center=[0, 0.6, 0]), children=agent_body(ROAMER))


def chaser(name, pos, speed=3.0):
    """An agent that heads for the avatar's collector (tag "Respawn") wherever it is (MoveDestination)."""
    return obj(name, pos, comps=[
        {"type": "NavAgent", "speed": speed, "acceleration": 12, "angularSpeed": 360, "radius": 0.45},
        {"type": "MoveDestination"},
    ] + hurts("ChaserHit", [0.9, 1.1, 0.9], center=[0, 0.6, 0]), children=agent_body(CHASER, (1, 0.9, 0.2, 1)))


def critter(name, pos):
    """A random walker (AIRandom) sliding over ground at height 0."""
    return obj(name, [pos[0], 0, pos[2]], comps=[{"type": "AIRandom"}] + hurts("ChaserHit", [0.8, 0.8, 0.8], center=[0, 0.4, 0]),
               children=[obj("Shell", [0, 0.35, 0], None, [0.8, 0.7, 0.8], comps=[mesh("Sphere", CRITTER)]),
                         obj("Spikes", [0, 0.75, 0], None, [0.4, 0.4, 0.4], comps=[mesh("Cone", SPIKE)])])


def orb_basin(t, width=4.5, depth=2.6):
    """The orb pit, with the orb's trigger filling the whole pit: a ball that has dropped in is in for good,
    however it rolls about on the pit floor, so it counts once."""
    pieces = orb_pit(t, width, depth)
    for p in pieces:
        if p["name"] == "Orb":
            x, y, z = p["position"]
            floor_top = y - 1.0
            p["position"] = [x, round(floor_top + 1.0, 4), z]
            p.pop("scale", None)
            p["components"] = [{"type": "BoxCollider", "isTrigger": True, "size": [width - 0.4, 2.0, DEPTH - 0.4]},
                               {"type": "OrbController"}]
            p["children"] = [obj("Glow", [0, 0.2, 0], None, [2.0, 2.0, 2.0], comps=[mesh("Sphere", ORB)])]
    return pieces


def orb_finish(t, pieces, ball_lead=16):
    """One ball to push into the orb pit, then the finish and the end wall. A squeeze puts the avatar in the
    middle of the track, whatever pushed it aside, so it meets the ball."""
    t.flat(ball_lead)
    ball_at = t.at(-3)
    pieces += funnel(t, length=5.0, depth=DEPTH, end_x=ball_at[0] + 0.6, inner=0.65, name="Squeeze")
    t.slope(12, 2.6)
    t.flat(3)
    pieces += orb_basin(t, width=4.5)
    pit_end = t.x
    t.flat(16)
    pieces += pit_way_out(t, pit_end)
    pieces += [obj("Balls", children=[ball("Ball", ball_at)]), finish(t.at(-8)), wall("End Wall", t.at(0), 6)]


def hazard_flash():
    return obj("HazardFlash", comps=[{"type": "Effect", "kind": "Flash", "lifetime": 0.5, "puffs": 9,
                                      "color": [1.0, 0.35, 0.2, 0.95], "size": 0.9, "spread": 1.2}])


def rename_level(scene, title):
    """Gives a level's heads-up name label a readable title."""
    for o in scene["objects"]:
        if o["name"] == "Canvas":
            for c in o.get("children", []):
                if c["name"] == "Level Name":
                    for comp in c["components"]:
                        if comp["type"] == "Label":
                            comp["text"] = title
    return scene


TEMPLATES = {"HazardFlash": hazard_flash, "Boulder": boulder_template}

# What a level module takes with `from levels.hazards import *`: the pieces, not the templates (those are
# this module's own; the generator would see them twice).
__all__ = [n for n in dir() if not n.startswith("_") and n not in ("TEMPLATES", "math")]
