"""Level 4, the jetpack: hold it to fly over walls too high to jump."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level4(levels):
    t = Track("desert")
    start = [-3, 0.4, 0]
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.0, count=4, lead=5)
    t.flat(24)
    walls = [wall("Jetpack Wall", t.at(-14), 4.5)]
    hints = [hint("Hint Jetpack", t.at(-24), "jetpack", "Hold Jetpack (W) to fly over the wall")]
    wall_x = t.x - 14
    for i, (dx, h) in enumerate([(-3.2, 7.9), (-1.7, 9.5), (-0.3, 10.8), (1.2, 11.3), (2.7, 11.4)]):
        coins.append(coin(f"Coin {i + 5}", [wall_x + dx, t.surface(wall_x) + h, 0]))
    t.slope(16, 1.6)
    cp = checkpoint("Checkpoint", t.at(-12))
    t.flat(24)
    walls.append(wall("Jetpack Wall 2", t.at(-12), 5.5))
    t.slope(10, 1.0)
    ending = ball_run(t, 1)
    pieces = t.objects + walls + [obj("Coins", children=coins), cp, obj("Hints", children=hints)] + ending + [
        scenery(t, 4)]
    return level_frame("Level4", start, pieces, levels, track=t, title="The jetpack", par_time=36, par_score=27)


LEVELS = {"Level4": level4}
