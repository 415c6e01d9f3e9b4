"""Sound, music and effects of every scene: the audio object (the audio manager's table, the music
track, the feedback component) and the effect templates it spawns."""
from levels.kit import *  # noqa: F401,F403
from levels.combat import COMBAT_SOUNDS

# (name, clip, volume, pitch): the audio manager's table. The combo's coins are one chirp at four
# pitches, a step up for each worth (1, 2, 3, 5).
SOUNDS = [
    ("Coin1", "Coin", 0.7, 1.0),
    ("Coin2", "Coin", 0.7, 1.122),
    ("Coin3", "Coin", 0.7, 1.26),
    ("Coin5", "Coin", 0.75, 1.498),
    ("Jump", "Jump", 0.6, 1.0),
    ("Land", "Land", 0.5, 1.0),
    ("GravityFlip", "GravityFlip", 0.6, 1.0),
    ("SpikeHit", "SpikeHit", 0.9, 1.0),
    ("Checkpoint", "Checkpoint", 0.7, 1.0),
    ("KeyPickup", "KeyPickup", 0.7, 1.0),
    ("DoorOpen", "DoorOpen", 0.8, 1.0),
    ("Teleport", "Teleport", 0.7, 1.0),
    ("PushPad", "PushPad", 0.7, 1.0),
    ("BallInOrb", "BallInOrb", 0.8, 1.0),
    ("WinJingle", "WinJingle", 0.9, 1.0),
    ("Tap", "Tap", 0.6, 1.0),
    ("LaserShotEnemy", "LaserShotEnemy", 0.6, 1.0),
    ("LaserShotEnemy2", "LaserShotEnemy2", 0.6, 1.0),
]
# Combat's shots, hits and deaths (tools/levels/combat.py), each clip under its own name.
SOUNDS += [(n, n, 0.7, 1.0) for n in COMBAT_SOUNDS if n not in {row[0] for row in SOUNDS}]

MENU_TRACK = "MusicMenu"
SELECT_TRACK = "MusicSelect"
LEVEL_TRACKS = ["MusicLevelsA", "MusicLevelsB", "MusicLevelsC"]  # one per group of four levels
LEVELS_PER_TRACK = 4


def level_track(scene_name, order):
    i = order.index(scene_name) if scene_name in order else 0
    return LEVEL_TRACKS[min(i // LEVELS_PER_TRACK, len(LEVEL_TRACKS) - 1)]


def sound_table():
    return [{"name": n, "clip": {"clip": f"sounds/{c}.wav"}, "volume": v, "pitch": p, "loop": False,
             "playOnAwake": False} for n, c, v, p in SOUNDS]


def audio_objects(track, level=False):
    """The scene's audio manager and feedback (in a level also the jetpack's loop and the effects), and
    its music on an object of its own, which outlives the scene while the next one plays the same track."""
    feel = {"type": "GameFeel"}
    if level:
        feel.update({"shadows": True, "jetpackLoop": {"clip": "sounds/JetpackLoop.wav"},
                     "landingPuff": {"template": "LandingPuff"}, "deathBurst": {"template": "DeathBurst"},
                     "checkpointFlash": {"template": "CheckpointFlash"}, "mainCamera": ref("Main Camera"),
                     "jetpackFlame": ref("Jetpack Flame"), "keyIconTarget": ref("Canvas/Score Text")})
    return [obj("Audio", comps=[{"type": "AudioManager", "sounds": sound_table()}, feel]),
            obj("Music", comps=[{"type": "MusicPlayer", "track": {"clip": f"sounds/{track}.wav"}}])]


def jetpack_flame():
    """A flame under the avatar while the jetpack pushes (placed and shown by the feedback component)."""
    return obj("Jetpack Flame", None, [180, 0, 0], [0.45, 0.7, 0.45], comps=[mesh("Cone", [1.0, 0.6, 0.15, 0.85])],
               children=[obj("Core", [0, 0.1, 0], None, [0.55, 0.6, 0.55], comps=[mesh("Cone", [1, 0.95, 0.6, 0.9])])])


def landing_puff():
    return obj("LandingPuff", comps=[{"type": "Effect", "kind": "Dust", "lifetime": 0.45, "puffs": 6,
                                      "color": [0.9, 0.86, 0.78, 0.7], "size": 0.3, "spread": 0.7}])


def death_burst():
    return obj("DeathBurst", comps=[{"type": "Effect", "kind": "Flash", "lifetime": 0.8, "puffs": 12,
                                     "color": [0.95, 0.25, 0.2, 0.95], "size": 0.9, "spread": 3.0,
                                     "unscaledTime": True}])


def checkpoint_flash():
    return obj("CheckpointFlash", comps=[{"type": "Effect", "kind": "Flash", "lifetime": 0.5, "puffs": 6,
                                          "color": [0.4, 1.0, 0.65, 0.9], "size": 0.7, "spread": 1.2}])


TEMPLATES = {"LandingPuff": landing_puff, "DeathBurst": death_burst, "CheckpointFlash": checkpoint_flash}
