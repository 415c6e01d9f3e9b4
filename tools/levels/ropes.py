"""Ropes: vines that sway as the ball rolls through, a weighted rope swinging over a spike pit, and a
bridge of hanging planks; then the balls into the orb."""
from levels.kit import *  # noqa: F401,F403
from levels.constructs import *  # noqa: F401,F403
from levels.hud import level_frame


def ropes(levels):
    t = Track()
    t.slope(11, 1.9)
    coins = coin_trail(t, 18, 2.0, count=4, lead=4)
    hazards = []
    deco = []
    # Vines over a gentle slope: the ball rolls through them and they sway.
    v0 = t.x
    t.slope(16, 1.0)
    top = t.surface(v0 + 8) + 3.7
    deco.append(beam("Vine Beam", v0 + 1, v0 + 15, top))
    for i, (dx, shape) in enumerate([(3, [(6, -0.12), (5, 0.15)]), (7, [(7, 0.0), (4, 0.2), (5, -0.2)]),
                                     (11, [(6, 0.1), (6, -0.1)])]):
        deco.append(vine(f"Vine {i + 1}", [v0 + dx, top, 0], shape))
    # The swinging rope: a weight on a rope over a pit of spikes, jumped when it swings clear.
    t.flat(6)
    pit_x = t.x
    pit_w = 4.0
    floor_y = t.y - 3
    pits = [obj("Rope Pit Floor", [pit_x + pit_w / 2, floor_y - 0.5, 0], None, [pit_w, 1, DEPTH], tag="Ground",
                comps=[{"type": "BoxCollider"}, mesh("Box", DIRT)])]
    hazards.append(spike("Rope Pit Spikes", [pit_x + pit_w / 2, floor_y, 0], count=6))
    t.x += pit_w
    swing_top = t.y + 4.8
    post, hook = gallows("Gallows", pit_x + pit_w / 2, t.y, swing_top, 3.0)
    deco.append(post)
    swing = rope("Swinging Rope", hook, 7, spacing=0.8, bead=0.4, radius=0.3, mass=6.0, spring=0.0, damper=0.15,
                 mask=ROPE_MASK_NO_GROUND, bob=(2.4, BOB))
    t.slope(12, 1.2)
    checkpoint_a = checkpoint("Checkpoint", t.at(-6))
    t.flat(3)
    # The bridge: planks hung from a cable over a long pit of spikes.
    bridge = plank_bridge(t, "Bridge", 12.0, 12, drop=1.2, spikes=hazards)
    t.slope(12, 1.4)
    hazards.append(spike("Spikes", t.at(-4)))
    # The end every level shares: two balls to push into the orb pit, then the finish.
    balls_at = []
    t.flat(10)
    balls_at.append(t.at(-2))
    t.slope(14, 1.6)
    t.flat(8)
    balls_at.append(t.at(-4))
    t.slope(12, 1.6)
    t.flat(3)
    pit = roomy_orb(orb_pit(t, width=4.5))
    pit_end = t.x
    t.flat(16)
    pit += pit_way_out(t, pit_end)
    pieces = t.objects + pits + pit + bridge + [
        obj("Coins", children=coins), obj("Hazards", children=hazards), obj("Decor", children=deco), swing,
        checkpoint_a, obj("Balls", children=[ball(f"Ball {i + 1}", p) for i, p in enumerate(balls_at)]),
        finish(t.at(-8)), wall("End Wall", t.at(0), 6), scenery(t, 4),
    ]
    return level_frame("Ropes", [-3, 0.4, 0], pieces, levels)


LEVELS = {"Ropes": ropes}
