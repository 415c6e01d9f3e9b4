"""Combat pieces: shots, beams, bullets and their effects (templates), enemy turrets of three kinds, enemy
shooters, a timed wall cannon, health bars over enemies, the level's audio manager, and the components of a
turret on the player's side (the store's cannon)."""
from levels.kit import *  # noqa: F401,F403

SHOT_RED = [1.0, 0.25, 0.2, 1]
SHOT_GOLD = [1.0, 0.85, 0.25, 1]
BEAM_RED = [1.0, 0.2, 0.35, 0.85]
BEAM_BLUE = [0.3, 0.85, 1.0, 0.85]
TURRET = [0.32, 0.33, 0.40, 1]
TURRET_HEAD = [0.70, 0.22, 0.25, 1]
DRONE = [0.85, 0.35, 0.15, 1]

IDENTITY = [0, 0, 0]

# Enemy fire flies in the projectile layer and meets the avatar and the level, never enemies (so a shot
# leaving a turret or a shooter does not end on it) nor pick-ups; the player's side fires in its own layer
# and never meets the avatar.
ENEMY_SHOT_MASK = LAYER_DEFAULT | LAYER_GROUND | LAYER_PLAYER
PLAYER_SHOT_MASK = LAYER_DEFAULT | LAYER_GROUND | LAYER_ENEMY
PLAYER_BEAM_RAY = LAYER_ALL & ~(LAYER_PLAYER | LAYER_PROJECTILE | LAYER_PLAYER_SHOT | LAYER_PICKUP)

# Names combat plays through the level's audio manager (tools/make_sounds.py makes the clips; every level's
# table, tools/levels/feel.py, holds them).
COMBAT_SOUNDS = ["LaserShotEnemy", "LaserShotEnemy2", "TurretShot", "BeamOn", "Impact", "PlayerHit", "EnemyHit",
                 "EnemyDeath", "PlayerDeath"]


# ----------------------------------------------------------------------------------------------
# templates


def effect(name, kind, color, lifetime, puffs, size, spread):
    return obj(name, comps=[{"type": "Effect", "kind": kind, "lifetime": lifetime, "puffs": puffs, "color": color,
                             "size": size, "spread": spread}])


def shot(name, kind, speed, color, group, mask, sound, scale=0.32):
    """A turret's projectile: a small dynamic sphere with gravity off, moved by its own flight code."""
    return obj(name, scale=[scale, scale, scale], comps=[
        {"type": "RigidBody", "mass": 0.05, "useGravity": False, "freezeRotation": True},
        {"type": "SphereCollider", "radius": 0.5, "collisionGroup": group, "collisionMask": mask},
        mesh("Sphere", color),
        {"type": kind, "speed": speed},
        {"type": "ShotFeedback", "flash": {"template": "combat/MuzzleFlash"}, "fireSound": sound,
         "impact": {"template": "combat/HitPuff"}, "impactSound": "Impact"},
    ])


def beam(name, color, length, ray_layers=None):
    b = {"type": "BeamProjectile", "beamLength": length}
    if ray_layers is not None:
        b["rayLayers"] = ray_layers
    return obj(name, comps=[
        b,
        {"type": "LineRenderer", "width": 0.16, "color": color},
        {"type": "ShotFeedback", "flash": {"template": "combat/MuzzleFlash"}, "fireSound": "BeamOn"},
    ])


def bullet(name, toward_avatar, damage):
    """An enemy bullet: pushed once on its first frame, it ends on the avatar (with damage) or on the level."""
    return obj(name, scale=[0.3, 0.3, 0.3], comps=[
        {"type": "RigidBody", "mass": 0.05, "useGravity": False, "freezeRotation": True},
        {"type": "SphereCollider", "radius": 0.5, "isTrigger": True, "collisionGroup": LAYER_PROJECTILE,
         "collisionMask": ENEMY_SHOT_MASK},
        mesh("Sphere", SHOT_GOLD),
        {"type": "BulletController"},
        {"type": "BulletAim", "towardAvatar": toward_avatar},
        {"type": "BulletDamage", "damage": damage, "hitEffect": {"template": "combat/HitPuff"}, "hitSound": "Impact"},
    ])


TEMPLATES = {
    "combat/MuzzleFlash": lambda: effect("MuzzleFlash", "Flash", [1.0, 0.8, 0.3, 1.0], 0.22, 5, 0.9, 0.35),
    "combat/HitPuff": lambda: effect("HitPuff", "Dust", [1.0, 0.45, 0.3, 0.9], 0.4, 6, 0.35, 0.7),
    "combat/DeathBurst": lambda: effect("DeathBurst", "Dust", [0.25, 0.25, 0.3, 0.9], 0.9, 12, 0.8, 1.8),
    "combat/TurretShot": lambda: shot("TurretShot", "NormalProjectile", 11, SHOT_RED, LAYER_PROJECTILE,
                                      ENEMY_SHOT_MASK, "TurretShot", scale=0.42),
    "combat/HomingShot": lambda: shot("HomingShot", "TrackingProjectile", 6, [1.0, 0.45, 0.9, 1], LAYER_PROJECTILE,
                                      ENEMY_SHOT_MASK, "TurretShot", scale=0.4),
    "combat/Beam": lambda: beam("Beam", BEAM_RED, 10),
    "combat/EnemyBullet": lambda: bullet("EnemyBullet", True, 15),
    "combat/WallShot": lambda: bullet("WallShot", False, 20),
    "combat/PlayerShot": lambda: shot("PlayerShot", "NormalProjectile", 14, BEAM_BLUE, LAYER_PLAYER_SHOT,
                                      PLAYER_SHOT_MASK, "TurretShot", scale=0.28),
    "combat/PlayerBeam": lambda: beam("PlayerBeam", BEAM_BLUE, 12, PLAYER_BEAM_RAY),
}


# ----------------------------------------------------------------------------------------------
# pieces


def audio_manager(names=None):
    """A table of named sounds (sounds/NAME.wav each), for a scene that has no audio object of its own."""
    return obj("Audio Manager", comps=[{"type": "AudioManager", "sounds": [
        {"name": n, "clip": {"clip": f"sounds/{n}.wav"}, "volume": 0.8, "pitch": 1.0, "loop": False,
         "playOnAwake": False} for n in (names or COMBAT_SOUNDS)]}])


def damageable(max_health, bar_height):
    """What an enemy needs to be hurt, seen hurt and seen dying: its handler, health, a bar over it while
    hurt, a puff and a sound per hit, and a death effect. The bar's two lines are children named Bar Back
    and Bar Fill (see health_bar_children)."""
    return [
        {"type": "MessageHandler", "messages": ["DAMAGED", "HEALTHCHANGED", "DIED"]},
        {"type": "Health", "maxHealth": max_health},
        {"type": "HitFeedback", "hitEffect": {"template": "combat/HitPuff"}, "hitSound": "EnemyHit"},
        {"type": "EnemyDeath", "deathEffect": {"template": "combat/DeathBurst"}, "deathSound": "EnemyDeath"},
        {"type": "WorldHealthBar", "back": {"ref": "Bar Back", "component": "LineRenderer"},
         "fill": {"ref": "Bar Fill", "component": "LineRenderer"}, "offset": [0, bar_height, 0], "length": 1.4},
    ]


def health_bar_children(name):
    """The two lines of an enemy's bar (paths are from the level's root: name/Bar Back, name/Bar Fill)."""
    return [obj("Bar Back", comps=[{"type": "LineRenderer", "width": 0.22, "color": [0.1, 0.1, 0.12, 0.9]}]),
            obj("Bar Fill", comps=[{"type": "LineRenderer", "width": 0.15, "color": [0.35, 1.0, 0.4, 1]}])]


def _bar_refs(comps, name):
    for c in comps:
        if c["type"] == "WorldHealthBar":
            c["back"] = ref(f"{name}/Bar Back", "LineRenderer")
            c["fill"] = ref(f"{name}/Bar Fill", "LineRenderer")
    return comps


def turret_components(tags, projectile, beam_mode, range_, damage, fire_rate, fov, turn_speed, strategy,
                      spawn_paths, trigger_group, trigger_mask):
    """A turret's range trigger, brain, tracker and shooter, in this order: the brain comes before the
    tracker and the shooter, so each frame it has chosen before they aim and fire."""
    return [
        {"type": "SphereCollider", "isTrigger": True, "radius": range_, "collisionGroup": trigger_group,
         "collisionMask": trigger_mask},
        {"type": "RangeChecker", "tags": tags},
        {"type": "TurretAi", "aiState": strategy},
        {"type": "TrackingSystem", "speed": turn_speed},
        {"type": "ShootingSystem", "fireRate": fire_rate, "damage": damage, "fieldOfView": fov, "beam": beam_mode,
         "projectile": {"template": projectile}, "projectileSpawns": [ref(p) for p in spawn_paths]},
    ]


def player_turret_components(range_, damage, fire_rate, beam_mode=False, spawn_path="Muzzle", strategy="NEAREST",
                             turn_speed=120, fov=12):
    """The components that make an object a turret on the player's side: it lists objects tagged "Enemy"
    inside `range_` units, turns toward the chosen one and fires player shots (or a player beam) that never
    meet the avatar. Put them on the cannon's root, with a child named `spawn_path` (a path below the root's
    name when used in a scene: pass "Cannon/Muzzle") facing along the barrel and clear of its colliders."""
    return turret_components(["Enemy"], "combat/PlayerBeam" if beam_mode else "combat/PlayerShot", beam_mode,
                             range_, damage, fire_rate, fov, turn_speed, strategy, [spawn_path],
                             LAYER_PLAYER_SHOT, LAYER_ENEMY)


def enemy_turret(name, pos, kind="shot", range_=9.0, damage=20, fire_rate=1.1, fov=8.0, turn_speed=70.0,
                 health=60, facing=(0, -90, 0)):
    """An enemy turret on a post: kind "shot" (straight shots), "homing" (tracking shots) or "beam". It aims
    at the avatar within `range_`, and can itself be shot down (tag "Enemy", with health and a bar)."""
    projectile = {"shot": "combat/TurretShot", "homing": "combat/HomingShot", "beam": "combat/Beam"}[kind]
    head = name
    comps = [
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [0.9, 0.9, 0.9], "collisionGroup": LAYER_ENEMY},
        mesh("Sphere", TURRET_HEAD if kind != "beam" else [0.55, 0.2, 0.65, 1]),
    ] + turret_components(["Player"], projectile, kind == "beam", range_, damage, fire_rate, fov, turn_speed,
                          "NEAREST", [f"{head}/Muzzle"], LAYER_ENEMY, LAYER_PLAYER | LAYER_DEFAULT) \
        + _bar_refs(damageable(health, 1.0), head)
    return [
        obj(f"{name} Post", [pos[0], pos[1] - 0.9, pos[2]], None, [0.35, 1.8, 0.35], comps=[mesh("Cylinder", TURRET)]),
        obj(name, pos, list(facing), tag="Enemy", comps=comps, children=[
            obj("Barrel", [0, 0, 0.55], [90, 0, 0], [0.22, 0.45, 0.22], comps=[mesh("Cylinder", TURRET)]),
            obj("Muzzle", [0, 0, 1.05]),
        ] + health_bar_children(name)),
    ]


def shooter_drone(name, pos, health=30):
    """An enemy that hovers and shoots bullets at the avatar on its own random timer."""
    comps = [
        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "radius": 0.5, "collisionGroup": LAYER_ENEMY},
        mesh("Sphere", DRONE),
        {"type": "EnemyShoots", "GroundTagName": "DeathZone", "bulletPrefab": {"template": "combat/EnemyBullet"},
         "effect": {"template": "combat/MuzzleFlash"}, "muzzleFlashEnemyPosition": ref(f"{name}/Muzzle")},
    ] + _bar_refs(damageable(health, 0.9), name)
    return obj(name, pos, None, [0.8, 0.8, 0.8], tag="Enemy", comps=comps, children=[
        obj("Eye", [0, 0, -0.42], None, [0.45, 0.45, 0.2], comps=[mesh("Sphere", [1, 0.95, 0.6, 1])]),
        obj("Muzzle", [0, -0.5, 0]),
    ] + health_bar_children(name))


def wall_cannon(name, pos, delay, fire_rate, facing=(0, 180, 0)):
    """A cannon set in the back rail that fires across the track on a fixed period (a timing hazard)."""
    return obj(name, pos, list(facing), comps=[
        mesh("Box", TURRET),
        {"type": "Done_WeaponController", "shot": {"template": "combat/WallShot"}, "shotSpawn": ref(f"{name}/Muzzle"),
         "fireRate": fire_rate, "delay": delay, "effect": {"template": "combat/MuzzleFlash"},
         "muzzleFlashEnemyPosition": ref(f"{name}/Muzzle")},
    ], scale=[0.8, 0.8, 0.6], children=[
        obj("Barrel", [0, 0, 0.6], [90, 0, 0], [0.35, 0.6, 0.35], comps=[mesh("Cylinder", [0.2, 0.2, 0.24, 1])]),
        obj("Muzzle", [0, 0, 1.4]),
    ])
