"""Level 3, keys and doors: each door takes one key, and the key always lies before its door."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level3(levels):
    t = Track("forest")
    start = [-3, 0.4, 0]
    t.slope(11, 1.9)
    coins = coin_trail(t, 18, 1.9, count=4, lead=4)
    hazards = []
    t.slope(12, 1.2)
    keys = [key("Key", t.at(-5))]
    hints = [hint("Hint Keys", t.at(-9), "keys", "Keys open doors: one key for each door")]
    t.flat(16)
    doors = [door("Door", t.at(-8))]
    t.slope(16, 1.6)
    cp = checkpoint("Checkpoint", t.at(-12))
    keys.append(key("Key 2", t.at(-6)))
    t.flat(18)
    hazards.append(spike("Spikes", t.at(-13)))
    doors.append(door("Door 2", t.at(-5)))
    t.slope(10, 1.0)
    ending = ball_run(t, 1)
    pieces = t.objects + [obj("Coins", children=coins), obj("Hazards", children=hazards), obj("Keys", children=keys),
                          obj("Doors", children=doors), cp, obj("Hints", children=hints)] + ending + [scenery(t, 3)]
    return level_frame("Level3", start, pieces, levels, track=t, title="Keys and doors", par_time=36, par_score=11)


LEVELS = {"Level3": level3}
