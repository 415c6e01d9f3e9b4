"""Pieces of the physics constructs: ropes built by RopeRoot, swinging vines, a plank bridge hung from
hand-placed DistanceJoint3Ds, and the sticky ball's avatar, blocks and breakable walls."""
from levels.kit import *  # noqa: F401,F403

ROPE = [0.62, 0.45, 0.26, 1]
VINE = [0.25, 0.58, 0.22, 1]
LEAF = [0.40, 0.78, 0.30, 1]
BOB = [0.30, 0.30, 0.36, 1]
WOOD = [0.66, 0.46, 0.26, 1]
IRON = [0.35, 0.36, 0.42, 1]
STICKY_BALL = [0.95, 0.45, 0.70, 1]
CAT_COLORS = {1: [0.98, 0.82, 0.25, 1], 2: [0.35, 0.80, 0.95, 1], 3: [0.60, 0.40, 0.95, 1]}
WALL_COLOR = [0.80, 0.50, 0.35, 1]

# Rope bodies sit on the rope layer (RopeRoot puts them there) and meet everything but each other;
# ropes that swing past the track's geometry leave out the ground as well.
ROPE_MASK = LAYER_ALL & ~LAYER_ROPE
ROPE_MASK_NO_GROUND = LAYER_ALL & ~LAYER_ROPE & ~LAYER_GROUND


def _links(names, spacing, bead, color, end=None):
    """A straight chain of visible links, each a child of the one above, hanging `spacing` apart.
    The root carries the bead's scale, so every link is a bead of world size `bead` and local
    positions are divided by it; `end` (name, relative scale, colour) makes the last link bigger."""
    child = None
    for i in reversed(range(len(names))):
        scale = None
        col = color
        if end is not None and i == len(names) - 1:
            scale = [end[1]] * 3
            col = end[2]
        child = obj(names[i], [0, -spacing / bead, 0], None, scale, comps=[mesh("Sphere", col)],
                    children=[child] if child else None)
    return child


def rope(name, top, links, spacing=0.45, bead=0.3, color=ROPE, radius=0.15, mass=1.0, spring=0.1, damper=5.0,
         mask=ROPE_MASK, bob=None):
    """A rope of `links` beads hanging from a root at `top`. `bob` = (relative scale, colour) gives the
    last link a weight's look."""
    names = [f"Link {i + 1}" for i in range(links)]
    end = None
    if bob is not None:
        names[-1] = f"{name} Bob"
        end = (names[-1], bob[0], bob[1])
    return obj(name, top, None, [bead] * 3, comps=[
        mesh("Sphere", IRON),
        {"type": "RopeRoot", "RigidbodyMass": mass, "ColliderRadius": radius, "JointSpring": spring,
         "JointDamper": damper, "ColliderMask": mask},
    ], children=[_links(names, spacing, bead, color, end)])


def vine(name, top, shape, spacing=0.4, bead=0.22):
    """A branching vine hanging from `top`: `shape` is a list of branches, each (links, dx per link)
    starting from the first link below the root, so the vine forks there. Light and well damped:
    it sways when the ball rolls through and settles again."""
    def branch(prefix, links, dx):
        child = None
        for i in reversed(range(links)):
            leafy = i == links - 1
            child = obj(f"{prefix} {i + 1}", [dx / bead, -spacing / bead, 0], None,
                        [1.5, 1.5, 1.5] if leafy else None,
                        comps=[mesh("Sphere", LEAF if leafy else VINE)], children=[child] if child else None)
        return child
    stem = obj("Stem", [0, -spacing / bead, 0], comps=[mesh("Sphere", VINE)],
               children=[branch(f"Branch {b + 1}", links, dx) for b, (links, dx) in enumerate(shape)])
    return obj(name, top, None, [bead] * 3, comps=[
        mesh("Sphere", VINE),
        {"type": "RopeRoot", "RigidbodyMass": 0.3, "ColliderRadius": 0.12, "ColliderMask": ROPE_MASK_NO_GROUND},
    ], children=[stem])


def gallows(name, x, base_y, top_y, arm):
    """A post with an arm over the track, for a rope to hang from; returns the piece and the arm's end."""
    h = top_y - base_y
    post_x = x - arm
    return obj(name, children=[
        obj("Post", [post_x, base_y + h / 2, DEPTH / 2 + 0.6], None, [0.35, h, 0.35], comps=[mesh("Box", WOOD)]),
        obj("Arm", [x - arm / 2, top_y + 0.15, DEPTH / 4 + 0.3], [0, 0, 0], [arm + 0.35, 0.3, DEPTH / 2 + 0.9],
            comps=[mesh("Box", WOOD)]),
    ]), [x, top_y, 0]


def beam(name, x0, x1, y):
    """An overhead beam across the track on two posts (vines hang from it)."""
    return obj(name, children=[
        obj("Beam", [(x0 + x1) / 2, y + 0.15, 0], None, [x1 - x0, 0.3, 0.4], comps=[mesh("Box", WOOD)]),
        obj("Post A", [x0, y - 4, DEPTH / 2 + 0.6], None, [0.3, 8.4, 0.3], comps=[mesh("Box", WOOD)]),
        obj("Post B", [x1, y - 4, DEPTH / 2 + 0.6], None, [0.3, 8.4, 0.3], comps=[mesh("Box", WOOD)]),
    ])


def plank_bridge(t, name, span, planks, hang=3.5, gap=0.1, pit_depth=3.0, drop=1.0, spikes=None):
    """A pit crossed by a bridge of planks, each hung from a point straight above it by a
    DistanceJoint3D (placed by hand, not by a rope builder) and slowed by a FrictionJoint3D.
    The planks ride on the rope layer, so they do not catch on each other or the pit's edges. The
    bridge falls `drop` over its span, so a ball never comes to rest on it. Returns the pieces;
    `spikes` is a list the pit's spikes are appended to."""
    x0, y = t.x, t.y
    width = (span - gap * (planks + 1)) / planks
    out = [
        obj(f"{name} Pit Floor", [x0 + span / 2, y - pit_depth - 0.5, 0], None, [span, 1, DEPTH], tag="Ground",
            comps=[{"type": "BoxCollider"}, mesh("Box", DIRT)]),
    ]
    if spikes is not None:
        n = int(span // 2.2)
        for i in range(n):
            spikes.append(spike(f"{name} Spikes {i + 1}", [x0 + 1.1 + i * 2.2, y - pit_depth, 0], count=4))
    anchors, boards = [], []
    for i in range(planks):
        cx = x0 + gap + width / 2 + i * (width + gap)
        cy = y - drop * (cx - x0) / span
        anchor = f"{name} Anchors/Anchor {i + 1}"
        anchors.append(obj(f"Anchor {i + 1}", [cx, cy + hang, 0], None, [0.18, 0.18, 0.18],
                           comps=[mesh("Sphere", IRON)]))
        boards.append(obj(f"Plank {i + 1}", [cx, cy - 0.15, 0], tag="Ground", comps=[
            {"type": "BoxCollider", "size": [width, 0.3, DEPTH], "collisionGroup": LAYER_ROPE,
             "collisionMask": ROPE_MASK_NO_GROUND},
            {"type": "RigidBody", "mass": 80, "freezeRotation": True},
            {"type": "DistanceJoint3D", "ConnectedRigidbody": ref(anchor), "DetermineDistanceOnStart": True},
            {"type": "FrictionJoint3D", "Friction": 0.03},
        ], children=[
            obj("Board", [0, 0, 0], None, [width, 0.3, DEPTH], comps=[mesh("Box", WOOD)]),
            obj("Hanger Back", [0, hang / 2, DEPTH / 2 - 0.15], None, [0.06, hang, 0.06], comps=[mesh("Box", ROPE)]),
            obj("Hanger Front", [0, hang / 2, -DEPTH / 2 + 0.15], None, [0.06, hang, 0.06], comps=[mesh("Box", ROPE)]),
        ]))
    out.append(obj(f"{name} Anchors", children=anchors))
    out.append(obj(f"{name} Planks", children=boards))
    import math
    out.append(obj(f"{name} Cable", [x0 + span / 2, y - drop / 2 + hang, 0], [0, 0, -math.degrees(math.atan2(drop, span))],
                   [math.hypot(span, drop) + 0.6, 0.12, 0.12], comps=[mesh("Box", IRON)]))
    for side, sx, sy in (("A", x0 - 0.3, y), ("B", x0 + span + 0.3, y - drop)):
        out.append(obj(f"{name} Tower {side}", [sx, sy + hang / 2, 0], None, [0.3, hang + 0.3, 0.3],
                       comps=[mesh("Box", WOOD)]))
    t.segments.append((x0, y, x0 + span, y - drop))
    t.x += span
    t.y -= drop
    return out


# ---------------------------------------------------------------------------------------------------
# the sticky ball


def sticky_avatar(start, size, thresholds, grow=0.1, grow_scale=0.05):
    """The avatar of the sticky-ball level: the rolling ball itself, with its jump, jetpack and flip,
    and a stickyball. Its two children of its own are visual only, so the first object it takes in
    is its child at index 2: the one a wall knocks off. It has no key collector: a trigger riding on
    the ball would reach category blocks while they are still solid and take them in early."""
    return obj("Player", start, tag="Player", comps=[
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "RigidBody", "mass": 40, "angularDrag": 0.0},
        mesh("Sphere", STICKY_BALL),
        {"type": "PlayerController", "jumpForce": 12000, "score": 1},
        {"type": "PlayerPos"},
        {"type": "stickyball", "size": size, "grow": grow, "growX": grow_scale, "growY": grow_scale,
         "growZ": grow_scale, "frequency": 0.5, "categorySize1": thresholds[0], "categorySize2": thresholds[1],
         "categorySize3": thresholds[2]},
    ], children=[
        obj("Stripe", [0, 0, 0], None, [1.02, 0.2, 1.02], comps=[mesh("Sphere", WHITE)]),
        obj("Band", [0, 0, 0], None, [0.2, 1.02, 1.02], comps=[mesh("Sphere", WHITE)]),
    ])


def sticky_block(name, pos, size, category=None, rot=None):
    """A block tagged "Sticky" resting on the track at pos. Without a category it is a trigger from the
    start; a category block is solid until the ball is big enough for its category."""
    comps = [{"type": "BoxCollider", "isTrigger": category is None}, mesh("Box", CAT_COLORS.get(category, WHITE))]
    if category is not None:
        comps.append({"type": f"CatBlock{category}"})
    return obj(name, [pos[0], pos[1] + size / 2, pos[2] if len(pos) > 2 else 0], rot, [size, size, size],
               tag="Sticky", comps=comps)


def breakable_wall(name, pos, height=2.2):
    """A wall tagged "Wall": the sticky ball breaks it and loses the first object it took in."""
    return obj(name, [pos[0], pos[1] + height / 2, 0], None, [0.4, height, DEPTH], tag="Wall", comps=[
        {"type": "BoxCollider"}, mesh("Box", WALL_COLOR), {"type": "DestroyableBlock"}])


def roomy_orb(pieces, size=4.0):
    """Makes the orb in an orb pit fill the pit: a ball pushed in is counted wherever it lands and
    comes to rest inside the trigger, however fast it came (a grown sticky ball pushes them hard)."""
    for o in pieces:
        if o.get("tag") == "Orb":
            o["scale"] = [size, size, size]
    return pieces
