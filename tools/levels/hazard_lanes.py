"""Spike lanes: spikes that patrol across the track, a spike that slides along it, gates that shuttle."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame
from levels.hazards import *  # noqa: F401,F403


def spike_lanes(levels):
    t = Track()
    t.slope(11, 1.9)
    coins = coin_trail(t, 18, 1.8, count=4, lead=4)
    hazards = []
    # Three lanes crossed by patrolling spikes: each spends every other second in the ball's path.
    s0 = t.x
    wide_floor(t, 36, drop=1.6, depth=7.0)
    for i, dx in enumerate((8, 17, 26)):
        x = s0 + dx
        hazards.append(spike_mover(f"Lane Spikes {i + 1}", [x, t.surface(x), 0], "SpikeHorizontal", amplitude=2.6,
                                   mass=10.0, count=2))
        hazards.append(obj(f"Lane Mark {i + 1}", [x, t.surface(x) + 0.01, 0], [0, 0, 0], [1.2, 0.02, 7.0],
                           comps=[mesh("Box", [0.9, 0.85, 0.3, 1])]))
    funnels = funnel(t)
    checkpoint_a = checkpoint("Checkpoint", t.at(-3))
    # A spike sliding back and forth along the track: jump it.
    t.slope(10, 1.0)
    t.flat(18)
    hazards.append(spike_mover("Sliding Spikes", t.at(-10), "SpikeVertical", amplitude=2.0, mass=10.0, count=3))
    # A spiky enemy bobbing over the track: pass under it while it is up, or over it while it is down.
    b = t.at(-1)
    hazards.append(bobber("Bobber", [b[0], b[1] + 1.2, 0], amplitude=1.2))
    # Gates that shuttle across a downhill run: wait against one and roll on when it has gone.
    g0 = t.x
    wide_floor(t, 28, drop=2.2, depth=7.0)
    gates = [block_mover(f"Gate {i + 1}", [g0 + dx, t.surface(g0 + dx), 0], [0.8, 2.6, 1.2], "BlockMovesHorizontal",
                         amplitude=2.4, mass=400.0) for i, dx in enumerate((9, 19))]
    funnels += funnel(t)
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-3))
    for i in range(4):
        coins.append(coin(f"Coin {i + 5}", t.at(-12 + i * 1.6, 0.9)))
    # A last sliding spike, then the ball for the orb.
    t.flat(4)
    hazards.append(spike_mover("Last Slider", t.at(0), "SpikeVertical", amplitude=1.5, mass=10.0, count=2))
    pieces = []
    rails_from = t.x - 4
    orb_finish(t, pieces, ball_lead=12)
    pieces += tall_rails(t, rails_from, t.x - 16 - 3)
    pieces = t.objects + pieces + [obj("Coins", children=coins), obj("Hazards", children=hazards),
                                   obj("Gates", children=gates),
                                   obj("Funnels", children=funnels), checkpoint_a, checkpoint_b, scenery(t, 4)]
    return rename_level(level_frame("SpikeLanes", [-3, 0.4, 0], pieces, levels), "Spike Lanes")


LEVELS = {"SpikeLanes": spike_lanes}
