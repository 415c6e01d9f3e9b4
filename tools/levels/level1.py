"""Roll, jump and unlock: spikes, a coin trail, keys and doors, balls pushed into the orb."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame


def level1(levels):
    t = Track()
    t.slope(11, 1.9)                  # the start: a slope gets the ball rolling
    coins = coin_trail(t, 22, 2.3, count=5, lead=4)  # a gentle run down with a coin trail
    hazards = []
    t.flat(26)                        # spikes to jump
    hazards.append(spike("Spikes", t.at(-19)))
    hazards.append(spike("Spikes 2", t.at(-9)))
    checkpoint_a = checkpoint("Checkpoint", t.at(-3))
    t.slope(14, 1.2)
    for i in range(4):
        x = t.x - 10 + i * 1.6
        coins.append(coin(f"Coin {i + 6}", [x, t.y + 1.2 * (t.x - x) / 14 + 0.9, 0]))
    keys = [key("Key", t.at(-9)), key("Key 2", t.at(-4))]
    t.flat(20)
    doors = [door("Door", t.at(-15)), door("Door 2", t.at(-8))]
    hazards.append(spike("Spikes 3", t.at(-3)))
    balls_at = []
    t.flat(12)
    balls_at.append(t.at(-2))         # the ball rolls on the ground here and pushes the balls ahead
    t.slope(16, 1.6)
    t.flat(10)
    balls_at.append(t.at(-4))
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-8))
    t.slope(14, 1.6)
    for i in range(5):
        coins.append(coin(f"Coin {i + 10}", t.at(-12 + i * 1.6, 0.9)))
    t.flat(3)
    pit = orb_pit(t, width=4.5)
    t.flat(16)
    fin = finish(t.at(-8))
    end = wall("End Wall", t.at(0), 6)
    pieces = t.objects + pit + [
        obj("Coins", children=coins), obj("Hazards", children=hazards), obj("Keys", children=keys),
        obj("Doors", children=doors), checkpoint_a, checkpoint_b,
        obj("Balls", children=[ball(f"Ball {i + 1}", p) for i, p in enumerate(balls_at)]),
        fin, end, scenery(t, 1),
    ]
    return level_frame("Level1", [-3, 0.4, 0], pieces, levels)


LEVELS = {"Level1": level1}
