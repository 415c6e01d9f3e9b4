"""Axes and boulders: a corridor of swinging axes to jump, boulders rolling down chutes across the track, a\nspinning bar."""
from levels.kit import *  # noqa: F401,F403
from levels.hud import level_frame
from levels.hazards import *  # noqa: F401,F403

AXE_LENGTH = 2.6


def axe_alley(levels):
    t = Track()
    t.slope(11, 1.9)
    coins = coin_trail(t, 18, 1.8, count=4, lead=4)
    hazards = []
    # The axe corridor: three axes on one beam, each blade sweeping the track every two seconds; a ball
    # rolling freely meets each in the same part of its swing (every other axe swings the other way, as the
    # ball takes two seconds from one to the next), so the jump that clears one clears them all.
    t.flat(6)
    a0 = t.x
    t.flat(38)
    surface = t.surface(a0)
    pivot_y = surface + AXE_LENGTH + 0.6  # the blade's lowest edge passes 0.15 above the floor
    for i, dx in enumerate((6, 19, 32)):
        hazards.append(axe(f"Axe {i + 1}", [a0 + dx, pivot_y, 0], AXE_LENGTH, mirrored=i % 2 == 1))
    beam = axe_beam("Axe Beam", a0 + 2, a0 + 36, pivot_y)
    checkpoint_a = checkpoint("Checkpoint", t.at(-3))
    t.slope(10, 1.0)
    # The first chute: a boulder every 2.5 s.
    t.flat(16)
    # Timed so that a ball rolling straight on from the axes meets a boulder: jump it.
    chutes = [boulder_chute("Chute", t.x - 8, t.y, interval=2.5, first_delay=2.14)]
    for i in range(3):
        coins.append(coin(f"Coin {i + 5}", t.at(-8 + (i - 1) * 1.2, 2.2 + (1 - abs(i - 1)) * 0.5)))
    checkpoint_b = checkpoint("Checkpoint 2", t.at(-2))
    t.slope(8, 0.8)
    # Two chutes close together, in step: the boulders cross side by side, and a ball that has jumped the
    # first pair reaches the second chute between boulders.
    t.flat(20)
    chutes.append(boulder_chute("Chute 2", t.x - 14, t.y, interval=2.0, first_delay=1.586))
    chutes.append(boulder_chute("Chute 3", t.x - 6, t.y, interval=2.0, first_delay=1.586))
    # A spinning bar on a post, its tips sweeping the lane; turned so that a ball rolling straight on from the
    # chutes meets a tip.
    t.flat(10)
    arm = 1.6
    spin = spinner("Spinner", t.at(-5, arm + 0.9), arm=arm, speed=120.0, start_deg=98.4)
    post = obj("Spinner Post", [t.x - 5, t.surface(t.x - 5) + (arm + 0.9) / 2, 1.0], None, [0.2, arm + 0.9, 0.2],
               comps=[mesh("Box", BEAM)])
    pieces = [spin, post]
    orb_finish(t, pieces, ball_lead=12)
    pieces = t.objects + pieces + [beam, obj("Coins", children=coins), obj("Hazards", children=hazards),
                                   obj("Chutes", children=chutes), checkpoint_a, checkpoint_b, scenery(t, 5)]
    return rename_level(level_frame("AxeAlley", [-3, 0.4, 0], pieces, levels), "Axe Alley")


LEVELS = {"AxeAlley": axe_alley}
