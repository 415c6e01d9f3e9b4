"""Fly, flip and teleport: a jetpack wall, a gravity tunnel, a teleport, a push pad."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level2(levels):
    t = Track()
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.0, count=4, lead=5)
    hazards = []
    t.flat(24)
    # A wall to fly over with the jetpack.
    jet_wall = wall("Jetpack Wall", t.at(-14), 4.5)
    # An arc of coins along a good jetpack flight over the wall.
    wall_x = t.x - 14
    for i, (dx, h) in enumerate([(-3.2, 7.9), (-1.7, 9.5), (-0.3, 10.8), (1.2, 11.3), (2.7, 11.4)]):
        coins.append(coin(f"Coin {i + 5}", [wall_x + dx, t.surface(wall_x) + h, 0]))
    checkpoint_a = checkpoint("Checkpoint", t.at(-4))
    # The gravity tunnel: a ceiling over a pit of spikes.
    pit, ceiling = gravity_tunnel(t, coins, hazards, lead=8, pit_length=14, spikes=4, spike_from=2, spike_step=3.3,
                                  tail=10, rise=1.6, coin_count=5, coin_from=10, first_coin=10)
    t.slope(8, 1.2)
    keys = [key("Key", t.at(-3))]
    # Teleport over a wall too high to fly.
    t.slope(10, 1.0)
    tele = teleport("Teleport", t.at(-5))
    high = wall("High Wall", t.at(-1), 14)
    t.slope(16, 1.6)
    exit_obj = teleport_exit(t.at(-13))
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-9))
    pad = push_pad("Push Pad", t.at(-3))
    t.flat(14)
    pad_wall = wall("Pad Wall", t.at(-11), 3.2)
    doors = [door("Door", t.at(-4))]
    ending = sheltered_ball_run(t)
    pieces = t.objects + pit + [ceiling, jet_wall, high, pad_wall,
                                obj("Coins", children=coins), obj("Hazards", children=hazards),
                                obj("Keys", children=keys), obj("Doors", children=doors),
                                checkpoint_a, checkpoint_b, tele, exit_obj, pad] + ending + [scenery(t, 2)]
    return level_frame("Level2", [-3, 0.4, 0], pieces, levels)


LEVELS = {"Level2": level2}
