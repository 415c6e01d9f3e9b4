"""Level 2, coins and the combo: trails of coins close together, worth 1, 2, 3 and then 5 each."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level2(levels):
    t = Track("beach")
    start = [-3, 0.4, 0]
    hints = [hint("Hint Combo", [start[0], start[1]], "combo",
                  "Coins in quick succession are worth 1, 2, 3, then 5 each")]
    t.slope(11, 1.9)
    coins = coin_trail(t, 22, 2.3, count=6, lead=3)
    hazards = []
    t.flat(14)
    hazards.append(spike("Spikes", t.at(-6)))
    s0 = t.x
    t.slope(22, 2.2)
    cp = checkpoint("Checkpoint", t.at(-19))
    for i in range(8):
        x = s0 + 6 + i * 1.6
        coins.append(coin(f"Coin {i + 7}", [x, t.surface(x) + 0.9, 0]))
    t.flat(12)
    # An arc of coins over a spike: jump through them.
    hazards.append(spike("Spikes 2", t.at(-6)))
    for i, (dx, h) in enumerate([(-8.0, 1.4), (-6.6, 2.2), (-5.2, 2.4), (-3.8, 1.8)]):
        coins.append(coin(f"Coin {i + 15}", t.at(dx, h)))
    t.slope(12, 1.2)
    ending = ball_run(t, 1)
    pieces = t.objects + [obj("Coins", children=coins), obj("Hazards", children=hazards), cp,
                          obj("Hints", children=hints)] + ending + [scenery(t, 2)]
    return level_frame("Level2", start, pieces, levels, track=t, title="Coins and the combo", par_time=34, par_score=50)


LEVELS = {"Level2": level2}
