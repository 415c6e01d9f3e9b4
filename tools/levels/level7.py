"""Level 7, balls into the orb: three balls to push ahead and drop into the orb's pit."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level7(levels):
    t = Track("autumn")
    start = [-3, 0.4, 0]
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.0, count=4, lead=5)
    hazards = []
    t.flat(14)
    hazards.append(spike("Spikes", t.at(-7)))
    t.slope(14, 1.4)
    cp = checkpoint("Checkpoint", t.at(-10))
    hints = [hint("Hint Balls", t.at(-4), "balls", "Every ball must reach the orb before the finish line")]
    ending = ball_run(t, 3)
    pieces = t.objects + [obj("Coins", children=coins), obj("Hazards", children=hazards), cp,
                          obj("Hints", children=hints)] + ending + [scenery(t, 7)]
    return level_frame("Level7", start, pieces, levels, track=t, title="Balls into the orb", par_time=40, par_score=11)


LEVELS = {"Level7": level7}
