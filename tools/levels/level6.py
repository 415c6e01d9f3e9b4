"""Level 6, teleports and the push pad: a ring that moves the ball past a wall too high to fly, and a
pad that throws it over a lower one."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level6(levels):
    t = Track("candy")
    start = [-3, 0.4, 0]
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.0, count=4, lead=5)
    t.slope(14, 1.4)
    tele = teleport("Teleport", t.at(-5))
    hints = [hint("Hint Teleport", t.at(-10), "teleport", "Roll into the purple ring to jump ahead")]
    high = wall("High Wall", t.at(-1), 14)
    t.slope(16, 2.4)
    exit_obj = teleport_exit(t.at(-14))
    t.pit_exit = exit_obj
    cp = checkpoint("Checkpoint", t.at(-11))
    pad = push_pad("Push Pad", t.at(-2))
    hints.append(hint("Hint Pad", t.at(-6), "pad", "Green pads throw you up over walls"))
    t.flat(14)
    pad_wall = wall("Pad Wall", t.at(-13.8), 3.2)
    t.slope(10, 1.0)
    ending = ball_run(t, 1)
    pieces = t.objects + [high, pad_wall, tele, exit_obj, pad, cp, obj("Coins", children=coins),
                          obj("Hints", children=hints)] + ending + [scenery(t, 6)]
    return level_frame("Level6", start, pieces, levels, track=t, title="Teleports and the push pad", par_time=26,
                       par_score=11)


LEVELS = {"Level6": level6}
