#!/usr/bin/env python3
"""Makes the game's sound effects and music loops into assets/sounds/ (16-bit mono WAV, 22050 Hz).

Every sound is synthesised from a few oscillators and envelopes, with a fixed noise seed, so running
this again gives the same bytes. Usage: tools/make_sounds.py [OUTPUT_FOLDER]
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050  # samples per second


def envelope(t, length, attack=0.005, release=0.05):
    """Linear attack and release (seconds) so no sound starts or ends with a click."""
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def square(phase):
    return 1.0 if math.sin(phase) >= 0 else -1.0


def saw(phase):
    x = phase / (2 * math.pi)
    return 2.0 * (x - math.floor(x + 0.5))


def sweep(length, f0, f1, wave_fn, exp=True, vibrato_hz=0.0, vibrato_depth=0.0, gain=0.6):
    """A tone gliding from f0 to f1 Hz over `length` seconds."""
    out = []
    phase = 0.0
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        u = t / length
        f = f0 * (f1 / f0) ** u if exp else f0 + (f1 - f0) * u
        if vibrato_hz:
            f *= 1.0 + vibrato_depth * math.sin(2 * math.pi * vibrato_hz * t)
        phase += 2 * math.pi * f / RATE
        out.append(gain * wave_fn(phase) * envelope(t, length))
    return out


def notes(seq, wave_fn, gain=0.5, gap=0.0):
    """Plays (frequency Hz, seconds) pairs one after another."""
    out = []
    for f, length in seq:
        phase = 0.0
        for i in range(int(length * RATE)):
            t = i / RATE
            phase += 2 * math.pi * f / RATE
            decay = math.exp(-3.0 * t / length)
            out.append(gain * wave_fn(phase) * decay * envelope(t, length, release=0.02))
        out.extend([0.0] * int(gap * RATE))
    return out


def coin():
    # Two quick rising notes: the classic pick-up chirp.
    return notes([(987.77, 0.06), (1318.5, 0.16)], square, gain=0.35)


def jump():
    return sweep(0.22, 220.0, 660.0, lambda p: 0.7 * math.sin(p) + 0.3 * square(p), gain=0.5)


def laser_enemy():
    return sweep(0.20, 1400.0, 260.0, square, gain=0.35)


def laser_enemy2():
    # Lower and buzzier than the first shot, with a wobble, so the two enemy kinds sound apart.
    return sweep(0.26, 900.0, 140.0, saw, vibrato_hz=30.0, vibrato_depth=0.08, gain=0.45)


def spike_hit(rng):
    length = 0.35
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = 120.0 * (40.0 / 120.0) ** (t / length)
        phase += 2 * math.pi * f / RATE
        noise = rng.uniform(-1.0, 1.0) * math.exp(-14.0 * t)
        thump = math.sin(phase) * math.exp(-6.0 * t)
        out.append((0.45 * noise + 0.6 * thump) * envelope(t, length, attack=0.002))
    return out


def door_open(rng):
    # A low grinding slide: filtered noise under a slow rising hum.
    length = 0.6
    out = []
    phase = 0.0
    smooth = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = 70.0 + 50.0 * t / length
        phase += 2 * math.pi * f / RATE
        smooth += 0.08 * (rng.uniform(-1.0, 1.0) - smooth)
        out.append((0.5 * saw(phase) * 0.5 + 1.6 * smooth) * 0.6 * envelope(t, length, attack=0.04, release=0.12))
    return out


def win_jingle():
    c5, e5, g5, c6 = 523.25, 659.25, 783.99, 1046.5
    return notes([(c5, 0.12), (e5, 0.12), (g5, 0.12), (c6, 0.45)], lambda p: 0.6 * math.sin(p) + 0.4 * square(p),
                 gain=0.4, gap=0.01)


def land(rng):
    # A soft thud: low sine drop with a breath of noise.
    length = 0.16
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        phase += 2 * math.pi * (150.0 - 300.0 * t) / RATE
        out.append((0.7 * math.sin(phase) + 0.25 * rng.uniform(-1, 1)) * math.exp(-22.0 * t) *
                   envelope(t, length, attack=0.002, release=0.03))
    return out


def gravity_flip():
    # Up then down, wobbling: the world turns over.
    return sweep(0.18, 300.0, 1200.0, math.sin, vibrato_hz=18.0, vibrato_depth=0.05, gain=0.45) + \
        sweep(0.18, 1200.0, 300.0, math.sin, vibrato_hz=18.0, vibrato_depth=0.05, gain=0.45)


def jetpack_loop(rng):
    """Half a second of rumbling thrust that repeats without a seam (starts and ends at rest)."""
    length = 0.5
    n = int(length * RATE)
    out = []
    smooth = 0.0
    for i in range(n):
        smooth += 0.25 * (rng.uniform(-1.0, 1.0) - smooth)
        wobble = 0.75 + 0.25 * math.sin(2 * math.pi * 8 * i / n)  # 8 pulses per loop
        out.append(1.4 * smooth * wobble)
    # Cross-fade the end into the start so the loop point does not click.
    fade = int(0.03 * RATE)
    for i in range(fade):
        a = i / fade
        out[n - fade + i] = out[n - fade + i] * (1 - a) + out[i] * a
    return out


def checkpoint_chime():
    g5, b5, d6 = 783.99, 987.77, 1174.66
    return notes([(g5, 0.08), (b5, 0.08), (d6, 0.3)], math.sin, gain=0.45)


def key_pickup():
    return notes([(1567.98, 0.05), (2093.0, 0.05), (2637.0, 0.18)], lambda p: 0.7 * math.sin(p) + 0.3 * square(p),
                 gain=0.3)


def teleport():
    return sweep(0.45, 200.0, 2400.0, lambda p: math.sin(p + 2.5 * math.sin(3 * p)), vibrato_hz=40.0,
                 vibrato_depth=0.1, gain=0.35)


def push_pad():
    return sweep(0.25, 120.0, 900.0, lambda p: 0.6 * saw(p) + 0.4 * math.sin(p), gain=0.45)


def ball_in_orb():
    # A bright bell: two partials ringing out.
    length = 0.7
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        v = math.sin(2 * math.pi * 880.0 * t) + 0.5 * math.sin(2 * math.pi * 2217.0 * t) * math.exp(-6 * t)
        out.append(0.45 * v * math.exp(-4.0 * t) * envelope(t, length, attack=0.003))
    return out


def tap():
    return notes([(1760.0, 0.06)], math.sin, gain=0.4)


# ----------------------------------------------------------------------------------------------
# music: short loops, one per menu and per group of levels; each is a whole number of bars and every
# note ends inside it, so it repeats without a seam.

def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def music_loop(bpm, bars, chords, lead, bass_wave, lead_wave, drums, rng, swing=0.0):
    """chords: one list of MIDI notes per bar (arpeggiated in eighths, bass on the root);
    lead: (bar, eighth, midi, eighths) notes; drums: True for kick and hat."""
    beat = 60.0 / bpm
    eighth = beat / 2
    n = int(round(bars * 4 * beat * RATE))
    out = [0.0] * n

    def add_note(start, length, f, wave_fn, gain, decay):
        i0 = int(start * RATE)
        m = int(length * RATE)
        phase = 0.0
        for k in range(m):
            if i0 + k >= n:
                break
            t = k / RATE
            phase += 2 * math.pi * f / RATE
            out[i0 + k] += gain * wave_fn(phase) * math.exp(-decay * t) * envelope(t, length, attack=0.004, release=0.03)

    for bar, chord in enumerate(chords[:bars]):
        t0 = bar * 4 * beat
        for b in range(2):
            add_note(t0 + b * 2 * beat, 2 * beat * 0.95, midi(chord[0] - 12), bass_wave, 0.28, 1.0)
        for e in range(8):
            note = chord[e % len(chord)] + (12 if e % 4 == 3 else 0)
            add_note(t0 + e * eighth + (swing * eighth if e % 2 else 0.0), eighth * 0.8, midi(note), math.sin, 0.10, 5.0)
    for bar, e, note, length in lead:
        add_note(bar * 4 * beat + e * eighth, length * eighth * 0.92, midi(note), lead_wave, 0.16, 1.2)
    if drums:
        for q in range(bars * 4):
            t0 = q * beat
            i0 = int(t0 * RATE)
            for k in range(int(0.12 * RATE)):  # kick on every beat
                t = k / RATE
                if i0 + k < n:
                    out[i0 + k] += 0.35 * math.sin(2 * math.pi * (110 - 500 * t) * t) * math.exp(-25 * t)
            i1 = int((t0 + eighth) * RATE)
            for k in range(int(0.04 * RATE)):  # hat on the off-beat
                if i1 + k < n:
                    out[i1 + k] += 0.08 * rng.uniform(-1, 1) * math.exp(-90 * k / RATE)
    return out


def soft_square(p):
    return 0.6 * square(p) + 0.4 * math.sin(p)


def music_menu(rng):
    chords = [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]] * 2
    lead = [(0, 0, 72, 3), (0, 4, 76, 4), (1, 0, 74, 3), (1, 4, 72, 4), (2, 0, 69, 6), (3, 0, 71, 3), (3, 4, 74, 4),
            (4, 0, 72, 3), (4, 4, 79, 4), (5, 0, 76, 6), (6, 0, 77, 3), (6, 4, 76, 2), (6, 6, 74, 2), (7, 0, 72, 8)]
    return music_loop(100, 8, chords, lead, math.sin, math.sin, False, rng)


def music_select(rng):
    chords = [[62, 65, 69], [58, 62, 65], [60, 64, 67], [57, 61, 64]] * 2
    lead = [(0, 0, 74, 2), (0, 2, 77, 2), (0, 4, 81, 4), (2, 0, 79, 4), (2, 4, 76, 4), (4, 0, 74, 2), (4, 2, 77, 2),
            (4, 4, 82, 4), (6, 0, 81, 4), (6, 4, 73, 4)]
    return music_loop(112, 8, chords, lead, math.sin, soft_square, False, rng, swing=0.2)


def music_levels_a(rng):
    chords = [[60, 64, 67], [65, 69, 72], [57, 60, 64], [67, 71, 74]] * 2
    lead = [(0, 0, 72, 2), (0, 2, 74, 2), (0, 4, 76, 2), (0, 6, 79, 2), (1, 0, 77, 4), (1, 4, 76, 4),
            (2, 0, 72, 2), (2, 2, 76, 2), (2, 4, 74, 4), (3, 0, 71, 4), (3, 4, 74, 4),
            (4, 0, 79, 2), (4, 2, 76, 2), (4, 4, 72, 4), (5, 0, 77, 2), (5, 2, 76, 2), (5, 4, 74, 4),
            (6, 0, 72, 4), (6, 4, 69, 4), (7, 0, 71, 4), (7, 4, 67, 4)]
    return music_loop(128, 8, chords, lead, soft_square, soft_square, True, rng)


def music_levels_b(rng):
    chords = [[57, 60, 64], [53, 57, 60], [55, 59, 62], [52, 56, 59]] * 2
    lead = [(0, 0, 69, 3), (0, 3, 72, 3), (0, 6, 76, 2), (1, 0, 77, 4), (1, 4, 72, 4), (2, 0, 74, 3), (2, 3, 71, 3),
            (2, 6, 67, 2), (3, 0, 68, 8), (4, 0, 76, 3), (4, 3, 77, 3), (4, 6, 79, 2), (5, 0, 81, 4), (5, 4, 77, 4),
            (6, 0, 79, 3), (6, 3, 74, 3), (6, 6, 71, 2), (7, 0, 68, 8)]
    return music_loop(136, 8, chords, lead, saw, soft_square, True, rng)


def music_levels_c(rng):
    chords = [[50, 53, 57], [46, 50, 53], [48, 52, 55], [45, 49, 52]] * 2
    lead = [(b, e, 62 + ((b * 3 + e) % 5) * 2, 1) for b in range(8) for e in range(0, 8, 2)]
    return music_loop(148, 8, chords, lead, saw, square, True, rng)


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak) * 32767
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * scale))) for s in samples))


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    root.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20240611)
    sounds = {
        "Coin": coin(),
        "Jump": jump(),
        "LaserShotEnemy": laser_enemy(),
        "LaserShotEnemy2": laser_enemy2(),
        "SpikeHit": spike_hit(rng),
        "DoorOpen": door_open(rng),
        "WinJingle": win_jingle(),
        "Land": land(rng),
        "GravityFlip": gravity_flip(),
        "JetpackLoop": jetpack_loop(rng),
        "Checkpoint": checkpoint_chime(),
        "KeyPickup": key_pickup(),
        "Teleport": teleport(),
        "PushPad": push_pad(),
        "BallInOrb": ball_in_orb(),
        "Tap": tap(),
        # Music loops (longer than the effects; same format).
        "MusicMenu": music_menu(rng),
        "MusicSelect": music_select(rng),
        "MusicLevelsA": music_levels_a(rng),
        "MusicLevelsB": music_levels_b(rng),
        "MusicLevelsC": music_levels_c(rng),
    }
    sounds.update(combat_sounds(random.Random(20261225)))
    sounds.update(hazard_sounds())
    for name, samples in sounds.items():
        path = root / (name + ".wav")
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.3f} s")


def hazard_sounds():
    """The hazards' hits: a metallic clang for an axe or a spinning blade, a heavy thud for a boulder, a
    snarl for a roaming enemy that catches the avatar. A generator of their own keeps the other sounds'
    bytes as they were."""
    rng = random.Random(5101)

    def clang():
        length = 0.5
        out = []
        for i in range(int(length * RATE)):
            t = i / RATE
            ring = sum(math.sin(2 * math.pi * f * t) * math.exp(-k * t) for f, k in ((523.0, 7.0), (1307.0, 10.0), (2093.0, 14.0)))
            hit = rng.uniform(-1.0, 1.0) * math.exp(-40.0 * t)
            out.append((0.3 * ring + 0.5 * hit) * envelope(t, length, attack=0.001, release=0.1))
        return out

    def thud():
        length = 0.45
        out = []
        phase = 0.0
        for i in range(int(length * RATE)):
            t = i / RATE
            f = 90.0 * (35.0 / 90.0) ** (t / length)
            phase += 2 * math.pi * f / RATE
            rumble = rng.uniform(-1.0, 1.0) * math.exp(-9.0 * t)
            out.append((0.8 * math.sin(phase) * math.exp(-5.0 * t) + 0.35 * rumble) * envelope(t, length, attack=0.002))
        return out

    def snarl():
        length = 0.4
        out = []
        phase = 0.0
        for i in range(int(length * RATE)):
            t = i / RATE
            f = 180.0 - 90.0 * t / length
            phase += 2 * math.pi * f / RATE
            growl = saw(phase) * (0.6 + 0.4 * math.sin(2 * math.pi * 31.0 * t))
            out.append((0.5 * growl + 0.2 * rng.uniform(-1.0, 1.0)) * envelope(t, length, attack=0.01, release=0.12))
        return out

    return {"AxeHit": clang(), "BoulderHit": thud(), "ChaserHit": snarl()}


def combat_sounds(rng):
    """Shots, hits and deaths of the combat levels, played by name through the level's audio manager."""

    def noise_burst(length, decay, tone_hz=0.0, tone_gain=0.0, tone_to=None, gain=0.6):
        out = []
        phase = 0.0
        smooth = 0.0
        for i in range(int(length * RATE)):
            t = i / RATE
            smooth += 0.35 * (rng.uniform(-1.0, 1.0) - smooth)
            f = tone_hz if tone_to is None else tone_hz * (tone_to / tone_hz) ** (t / length)
            phase += 2 * math.pi * f / RATE
            v = smooth * 1.4 + tone_gain * math.sin(phase)
            out.append(gain * v * math.exp(-decay * t) * envelope(t, length, attack=0.002))
        return out

    def beam_on():
        # A bright rising zap into a short buzzing hold.
        up = sweep(0.12, 300.0, 1500.0, saw, gain=0.35)
        hold = sweep(0.25, 1500.0, 1400.0, lambda p: 0.6 * saw(p) + 0.4 * square(p * 0.5), vibrato_hz=45.0,
                     vibrato_depth=0.03, gain=0.3)
        return up + hold

    def enemy_death():
        # A crunchy burst under a falling tone, then a little sparkle.
        boom = noise_burst(0.55, 6.0, tone_hz=220.0, tone_gain=0.8, tone_to=50.0, gain=0.6)
        return boom + notes([(1568.0, 0.05), (2093.0, 0.08)], square, gain=0.15)

    def player_death():
        return sweep(0.7, 660.0, 90.0, lambda p: 0.6 * square(p) + 0.4 * math.sin(p), vibrato_hz=9.0,
                     vibrato_depth=0.06, gain=0.45)

    return {
        "TurretShot": sweep(0.16, 900.0, 180.0, lambda p: 0.5 * square(p) + 0.5 * saw(p), gain=0.35),
        "BeamOn": beam_on(),
        "Impact": noise_burst(0.18, 22.0, tone_hz=160.0, tone_gain=0.5, gain=0.5),
        "PlayerHit": noise_burst(0.25, 12.0, tone_hz=300.0, tone_gain=0.9, tone_to=120.0, gain=0.55),
        "EnemyHit": sweep(0.1, 1200.0, 700.0, square, gain=0.3),
        "EnemyDeath": enemy_death(),
        "PlayerDeath": player_death(),
    }


if __name__ == "__main__":
    main()
