"""Roamers: wanderers and critters on open ground, then chasers on a navigation mesh to outrun, and a last
pair of wanderers before the orb. The roamers walk only on their fields: off them the avatar is safe."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame
from levels.hazards import *  # noqa: F401,F403

START_HEIGHT = 5.0  # the track starts high so that the first field lies at height 0, where critters walk


def roamers(levels):
    t = Track()
    t.y = START_HEIGHT
    t.slope(11, 1.9)
    coins = coin_trail(t, 18, 1.8, count=4, lead=4)
    t.slope(8, t.y)  # down to height 0
    hazards = []
    # Open ground at height 0: wanderers amble about and come for the avatar within five units; critters
    # slide about in straight lines. Jump them.
    f0 = t.x
    wide_floor(t, 40, depth=12.0, walkable=True)
    for i, (dx, z) in enumerate([(10, 1.5), (20, -2.0), (30, 2.5)]):
        hazards.append(wanderer(f"Wanderer {i + 1}", [f0 + dx, 0, z], radius=3.0, timer=1.0))
    for i, (dx, z) in enumerate([(15, -4.0), (25, 4.0)]):
        hazards.append(critter(f"Critter {i + 1}", [f0 + dx, 0, z]))
    funnels = funnel(t, depth=12.0)
    t.slope(10, 1.0)
    checkpoint_a = checkpoint("Checkpoint", t.at(-5))  # off the field: nothing that roams reaches it
    # The chasers' field: they stand still until the avatar comes onto their ground, then all come for it.
    t.flat(3)
    c0 = t.x
    wide_floor(t, 36, drop=1.8, depth=10.0, walkable=True)
    for i, (dx, z) in enumerate([(3, 4.0), (3, -4.0), (14, -4.5), (24, 0.0)]):
        x = c0 + dx
        hazards.append(chaser(f"Chaser {i + 1}", [x, t.surface(x), z], speed=3.0))
    funnels += funnel(t, depth=10.0)
    # Off their field the chasers cannot follow: the narrow track beyond is shelter.
    t.flat(2)
    t.slope(10, 0.8)
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-4))
    # Two last wanderers on a small field before the orb.
    w0 = t.x
    wide_floor(t, 20, drop=0.6, depth=8.0, walkable=True)
    for i, (dx, z) in enumerate([(10, 0.0), (16, 1.5)]):
        x = w0 + dx
        hazards.append(wanderer(f"Last Wanderer {i + 1}", [x, t.surface(x), z], radius=1.0, timer=1.0))
    funnels += funnel(t, depth=8.0)
    pieces = []
    rails_from = t.x
    orb_finish(t, pieces, ball_lead=12)
    pieces += tall_rails(t, rails_from, t.x - 19)
    pieces = t.objects + pieces + [obj("Coins", children=coins), obj("Roamers", children=hazards),
                                   obj("Funnels", children=funnels), checkpoint_a, checkpoint_b, scenery(t, 6)]
    return rename_level(level_frame("Roamers", [-3, START_HEIGHT + 0.4, 0], pieces, levels), "Roamers")


LEVELS = {"Roamers": roamers}
