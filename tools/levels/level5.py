"""Level 5, gravity flips: roll along a ceiling upside down over pits of spikes, then flip back."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level5(levels):
    t = Track("ice")
    start = [-3, 0.4, 0]
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.0, count=4, lead=5)
    hazards = []
    t.flat(4)
    hints = [hint("Hint Flip", t.at(-2), "flip", "Tap Flip (G) to fall up onto the ceiling, and again to come down")]
    pit, ceiling = gravity_tunnel(t, coins, hazards, lead=8, pit_length=14, tail=10, rise=1.6, coin_count=5,
                                  coin_from=10, first_coin=5)
    t.slope(16, 1.6)
    cp = checkpoint("Checkpoint", t.at(-10))
    t.flat(4)
    pit2, ceiling2 = gravity_tunnel(t, coins, hazards, lead=6, pit_length=11, tail=9, rise=1.3, coin_count=0,
                                    coin_from=0, first_coin=10)
    for o in pit2:
        o["name"] = o["name"] + " 2"
    ceiling2["name"] = "Ceiling 2"
    t.slope(10, 1.0)
    ending = ball_run(t, 2, sheltered=True)
    pieces = t.objects + pit + pit2 + [ceiling, ceiling2, obj("Coins", children=coins),
                                       obj("Hazards", children=hazards), cp, obj("Hints", children=hints)] + ending + [
        scenery(t, 5)]
    return level_frame("Level5", start, pieces, levels, track=t, title="Gravity flips", par_time=62, par_score=27)


LEVELS = {"Level5": level5}
