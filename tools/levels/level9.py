"""Level 9, the gauntlet: spikes, a key and its door, a jetpack wall, a gravity tunnel, a teleport and
the push pad, close together, then two sheltered balls."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level9(levels):
    t = Track("volcano")
    start = [-3, 0.4, 0]
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.4, count=5, lead=4)
    hazards = []
    t.flat(30)
    hazards.append(spike("Spikes", t.at(-24)))
    hazards.append(spike("Spikes 2", t.at(-12), count=4))
    keys = [key("Key", t.at(-5))]
    t.slope(12, 1.4)
    cp_a = checkpoint("Checkpoint", t.at(-9))
    keys.append(key("Key 2", t.at(-4)))
    t.flat(22)
    doors = [door("Door", t.at(-19))]
    jet_wall = wall("Jetpack Wall", t.at(-6), 4.2)
    wall_x = t.x - 6
    for i, (dx, h) in enumerate([(-3.0, 6.5), (-1.5, 8.0), (0.0, 9.0), (1.5, 9.4)]):
        coins.append(coin(f"Coin {i + 6}", [wall_x + dx, t.surface(wall_x) + h, 0]))
    t.slope(14, 1.4)
    cp_b = checkpoint("Checkpoint 2", t.at(-10))
    keys.append(key("Key 3", t.at(-4)))
    pit, ceiling = gravity_tunnel(t, coins, hazards, lead=7, pit_length=10, tail=9, rise=1.2, coin_count=4,
                                  coin_from=8, first_coin=10)
    t.slope(10, 1.4)
    t.slope(10, 1.0)
    tele = teleport("Teleport", t.at(-4))
    high = wall("High Wall", t.at(0), 14)
    t.slope(14, 1.5)
    exit_obj = teleport_exit(t.at(-11))
    t.pit_exit = exit_obj
    pad = push_pad("Push Pad", t.at(-3))
    t.flat(14)
    pad_wall = wall("Pad Wall", t.at(-11), 3.2)
    doors.append(door("Door 2", t.at(-4)))
    t.slope(6, 0.6)
    ending = sheltered_ball_run(t)
    pieces = t.objects + pit + [ceiling, jet_wall, high, pad_wall,
                                obj("Coins", children=coins), obj("Hazards", children=hazards),
                                obj("Keys", children=keys), obj("Doors", children=doors),
                                cp_a, cp_b, tele, exit_obj, pad] + ending + [scenery(t, 9)]
    return level_frame("Level9", start, pieces, levels, track=t, title="The gauntlet", par_time=58, par_score=27)


LEVELS = {"Level9": level9}
