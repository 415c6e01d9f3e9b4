"""Sticky: the avatar is a sticky ball. It rolls over small blocks and takes them in, grows past three
sizes to take in bigger blocks and to pass the gates they make, and knocks a block off when it breaks
a wall; then the balls into the orb."""
from levels.kit import *  # noqa: F401,F403
from levels.constructs import *  # noqa: F401,F403
from levels.hud import level_frame

START_SIZE = 1.0
# Category thresholds of size: 1 from the start, 2 after five blocks, 3 after twelve.
THRESHOLDS = (1.0, 1.5, 2.2)


def gate(name, t, dx, category, block, rows, roof):
    """Blocks of one category stacked across the track under a roof: solid (a stop) until the ball is
    big enough for the category, then the ball takes them in. Returns the pieces."""
    x = t.x + dx
    y = t.surface(x)
    blocks = [sticky_block(f"{name} Block {r + 1}", [x, y + r * block, 0], block, category) for r in range(rows)]
    roof_y = y + rows * block + 0.15
    return [obj(name, children=blocks),
            obj(f"{name} Roof", [x, roof_y + 0.25, 0], None, [block + 3.0, 0.5, DEPTH], tag="Ground",
                comps=[{"type": "BoxCollider"}, mesh("Box", CEILING)])] if roof else [obj(name, children=blocks)]


def sticky(levels):
    t = Track()
    t.slope(11, 1.9)
    blocks = []
    hazards = []
    # Small blocks along the first run: the ball takes them in as it rolls.
    s0 = t.x
    t.slope(24, 2.4)
    for i in range(6):
        x = s0 + 4 + i * 3.2
        blocks.append(sticky_block(f"Small {i + 1}", [x, t.surface(x), 0], 0.4, 1 if i % 2 == 0 else None))
    walls = [breakable_wall("Wall", t.at(-2))]
    # The first gate: category 2 blocks, passed once the ball has grown past the second size.
    t.slope(14, 1.4)
    gates = gate("Gate", t, -4, 2, 1.0, 2, roof=True)
    t.slope(10, 1.2)
    checkpoint_a = checkpoint("Checkpoint", t.at(-5))
    # Enough blocks after the checkpoint to take a ball from its starting size to the third category
    # (a restart there begins with a fresh ball): five small, then bigger category 2 blocks.
    s1 = t.x
    t.slope(22, 2.2)
    for i in range(5):
        x = s1 + 2 + i * 2.4
        blocks.append(sticky_block(f"Block {i + 1}", [x, t.surface(x), 0], 0.45, 1))
    t.slope(8, 0.8)
    hazards.append(spike("Spikes", t.at(-4)))
    s2 = t.x
    t.slope(26, 2.6)
    for i in range(7):
        x = s2 + 3 + i * 3.0
        blocks.append(sticky_block(f"Big {i + 1}", [x, t.surface(x), 0], 0.7, 2))
    walls.append(breakable_wall("Wall 2", t.at(-1.5)))
    # The last gate: category 3 blocks.
    t.slope(14, 1.4)
    gates += gate("Big Gate", t, -4, 3, 1.1, 2, roof=True)
    # The end every level shares: two balls to push into the orb pit, then the finish.
    balls_at = []
    t.slope(6, 0.6)
    t.flat(8)
    balls_at.append(t.at(-2))
    t.slope(14, 1.6)
    t.flat(8)
    balls_at.append(t.at(-4))
    t.slope(12, 1.6)
    t.flat(3)
    pit = roomy_orb(orb_pit(t, width=4.5, depth=3.4))  # deep: the grown ball jumps over it low
    pit_end = t.x
    t.flat(16)
    pit += pit_way_out(t, pit_end)
    pieces = t.objects + pit + gates + [
        obj("Blocks", children=blocks), obj("Walls", children=walls), obj("Hazards", children=hazards),
        checkpoint_a, obj("Balls", children=[ball(f"Ball {i + 1}", p) for i, p in enumerate(balls_at)]),
        obj("Boards", children=[obj("Sign", [s0 + 1, t.surface(s0) + 3.2, DEPTH / 2 + 0.3], None, [2.4, 1.2, 0.1],
                                    comps=[mesh("Box", CAT_COLORS[1]), {"type": "BoardController"}])]),
        finish(t.at(-8)), wall("End Wall", t.at(0), 6), scenery(t, 5),
    ]
    scene = level_frame("Sticky", [-3, 0.4, 0], pieces, levels, camera_offset=(0.1, 3.6, -17.0))
    # The avatar of this level is the sticky ball itself.
    objs = scene["objects"]
    i = next(k for k, o in enumerate(objs) if o["name"] == "Player")
    objs[i] = sticky_avatar([-3, 0.4, 0], START_SIZE, THRESHOLDS, grow=0.1, grow_scale=0.04)
    return scene


LEVELS = {"Sticky": sticky}
