#!/usr/bin/env python3
"""Makes the game's short sound effects into assets/sounds/ (16-bit mono WAV, 22050 Hz).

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
    }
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


if __name__ == "__main__":
    main()
