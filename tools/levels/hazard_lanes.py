"""Spike lanes: spikes that patrol across the track, a spike that slides along it, gates that shuttle."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame
from levels.hazards import *  # noqa: F401,F403


def ball_run(t, pieces, hazards):
    """A last sliding spike, one ball to push into the orb pit, then the finish."""
    t.flat(16)
    hazards.append(spike_mover("Last Slider", t.at(-12), "SpikeVertical", amplitude=1.5, mass=10.0, count=2))
    # A squeeze puts the avatar in the middle of the track, whatever pushed it aside, so it meets the ball.
    ball_at = t.at(-3)
    pieces += funnel(t, length=5.0, depth=3.0, end_x=ball_at[0] + 0.6, inner=0.65, name="Squeeze")
    t.slope(12, 2.6)
    t.flat(3)
    pieces += orb_pit(t, width=4.5)
    t.flat(16)
    pieces += [obj("Balls", children=[ball("Ball", ball_at)]), finish(t.at(-8)), wall("End Wall", t.at(0), 6)]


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
    # Gates that shuttle across a downhill run: wait against one and roll on when it has gone.
    g0 = t.x
    wide_floor(t, 28, drop=2.2, depth=7.0)
    gates = [block_mover(f"Gate {i + 1}", [g0 + dx, t.surface(g0 + dx), 0], [0.8, 2.6, 1.2], "BlockMovesHorizontal",
                         amplitude=2.4, mass=400.0) for i, dx in enumerate((9, 19))]
    funnels += funnel(t)
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-3))
    for i in range(4):
        coins.append(coin(f"Coin {i + 5}", t.at(-12 + i * 1.6, 0.9)))
    pieces = []
    ball_run(t, pieces, hazards)
    pieces = t.objects + pieces + [obj("Coins", children=coins), obj("Hazards", children=hazards),
                                   obj("Gates", children=gates),
                                   obj("Funnels", children=funnels), checkpoint_a, checkpoint_b, scenery(t, 4)]
    return rename_level(level_frame("SpikeLanes", [-3, 0.4, 0], pieces, levels), "Spike Lanes")


LEVELS = {"SpikeLanes": spike_lanes}
