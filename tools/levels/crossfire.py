"""Crossfire: the guns level. A straight-shot turret and two hovering shooters over the opening run, a beam
turret watching the jetpack wall (wait at the wall and it burns you down), a homing turret and a cannon
that fires across the track on a beat, then the balls and the orb pit."""
from levels.kit import *  # noqa: F401,F403
from levels.combat import enemy_turret, shooter_drone, wall_cannon
from levels.hud import level_frame

BACK = 2.6  # turrets stand behind the back rail, looking across the track


def crossfire(levels):
    t = Track()
    t.slope(11, 1.9)
    coins = coin_trail(t, 20, 2.4, count=5, lead=4)
    guns = []
    t.flat(18)
    x, y, _ = t.at(-9)
    guns += enemy_turret("Turret", [x, y + 1.6, BACK], "shot", range_=10, damage=20, fire_rate=1.0)
    guns.append(shooter_drone("Shooter", [x - 5, y + 4.2, 0.6]))
    guns.append(shooter_drone("Shooter 2", [x + 6, y + 4.6, 0.6]))
    # The checkpoint sits at the top of a steep run, so a ball restarted there rolls off at speed.
    t.slope(12, 3.0)
    checkpoint_a = checkpoint("Checkpoint", t.at(-11))
    t.flat(22)
    jet_wall = wall("Jetpack Wall", t.at(-6), 4.2)
    wall_x = t.x - 6
    for i, (dx, h) in enumerate([(-3.0, 6.5), (-1.5, 8.0), (0.0, 9.0), (1.5, 9.4)]):
        coins.append(coin(f"Coin {i + 6}", [wall_x + dx, t.surface(wall_x) + h, 0]))
    # The beam turret watches the foot of the wall: rolling up and lifting off at once takes a tick or two;
    # resting there is deadly.
    guns += enemy_turret("Beam Turret", [wall_x - 5, t.surface(wall_x) + 1.3, BACK], "beam", range_=8, damage=12,
                         fire_rate=0.4, fov=6, turn_speed=90, health=80)
    t.flat(16)
    x, y, _ = t.at(-6)
    guns.append(wall_cannon("Wall Cannon", [x, y + 0.7, BACK - 0.4], delay=1.0, fire_rate=1.6))
    t.slope(12, 1.4)
    x, y, _ = t.at(-4)
    guns += enemy_turret("Homing Turret", [x, y + 2.4, BACK], "homing", range_=9, damage=15, fire_rate=1.6, fov=12)
    ending = sheltered_ball_run(t)
    pieces = t.objects + [jet_wall, obj("Coins", children=coins), checkpoint_a] + guns + ending \
        + [scenery(t, 4)]
    return level_frame("Crossfire", [-3, 0.4, 0], pieces, levels)


LEVELS = {"Crossfire": crossfire}
