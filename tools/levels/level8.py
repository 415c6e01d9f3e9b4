"""Level 8, checkpoints: a long run of spikes with three flags; Retry and a revive bring the ball back
to the last flag passed."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level8(levels):
    t = Track("dusk")
    start = [-3, 0.4, 0]
    t.slope(11, 1.9)
    coins = coin_trail(t, 18, 1.8, count=4, lead=4)
    hazards = []
    cps = []
    hints = []
    for i in range(3):
        t.flat(24)
        hazards.append(spike(f"Spikes {2 * i + 1}", t.at(-19), count=3))
        hazards.append(spike(f"Spikes {2 * i + 2}", t.at(-6), count=3))
        t.slope(14, 2.2)
        cps.append(checkpoint(f"Checkpoint {i + 1}" if i else "Checkpoint", t.at(-10)))
        if i == 0:
            hints.append(hint("Hint Checkpoint", t.at(-12), "checkpoint",
                              "Flags remember where you come back after Retry or a revive"))
    t.flat(8)
    ending = ball_run(t, 1)
    pieces = t.objects + [obj("Coins", children=coins), obj("Hazards", children=hazards), obj("Hints", children=hints)] \
        + cps + ending + [scenery(t, 8)]
    return level_frame("Level8", start, pieces, levels, track=t, title="Checkpoints", par_time=36, par_score=11)


LEVELS = {"Level8": level8}
