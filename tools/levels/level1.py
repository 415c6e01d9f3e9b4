"""Level 1, roll and jump: the gentlest start. Slopes roll the ball, Jump clears the spikes, one ball
to push into the orb."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level1(levels):
    t = Track("meadow")
    start = [-3, 0.4, 0]
    hints = [hint("Hint Roll", [start[0], start[1]], "roll", "You roll by yourself. Tap Jump (Space) over the red spikes")]
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.0, count=4, lead=5)
    hazards = []
    t.flat(18)
    hazards.append(spike("Spikes", t.at(-8)))
    t.slope(16, 1.6)
    cp = checkpoint("Checkpoint", t.at(-11))
    t.flat(16)
    hazards.append(spike("Spikes 2", t.at(-7)))
    t.slope(10, 1.0)
    ending = ball_run(t, 1)
    hints.append(hint("Hint Orb", t.at(-40), "orb", "Push the white ball into the glowing orb, then jump the pit"))
    pieces = t.objects + [obj("Coins", children=coins), obj("Hazards", children=hazards), cp,
                          obj("Hints", children=hints)] + ending + [scenery(t, 1)]
    return level_frame("Level1", start, pieces, levels, track=t, title="Roll and jump", par_time=34, par_score=11)


LEVELS = {"Level1": level1}
