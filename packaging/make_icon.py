#!/usr/bin/env python3
"""Draws the game's icon (packaging/orbrunner.png): a lit ball on a dusk-blue rounded square.
Run once by hand; the picture is committed. Plain Python, no imaging library needed."""
import math
import struct
import sys
import zlib

SIZE = 256


def pixel(x, y):
    # Rounded square background, a vertical gradient.
    r = 40.0
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    if math.hypot(x - cx, y - cy) > r:
        return (0, 0, 0, 0)
    t = y / SIZE
    bg = (int(30 + 20 * t), int(40 + 30 * t), int(90 + 60 * t))
    # The ball: diffuse and specular light from the upper left, a soft shadow under it.
    bx, by, br = SIZE * 0.5, SIZE * 0.46, SIZE * 0.32
    dx, dy = (x - bx) / br, (y - by) / br
    d2 = dx * dx + dy * dy
    if d2 <= 1.0:
        nz = math.sqrt(1.0 - d2)
        lx, ly, lz = -0.45, -0.55, 0.70
        diffuse = max(0.0, dx * lx + dy * ly + nz * lz)
        hx, hy, hz = lx, ly, lz + 1.0
        hl = math.sqrt(hx * hx + hy * hy + hz * hz)
        specular = max(0.0, (dx * hx + dy * hy + nz * hz) / hl) ** 40
        base = (250, 160, 40)
        c = [min(255, int(v * (0.25 + 0.75 * diffuse) + 255 * specular)) for v in base]
        return (c[0], c[1], c[2], 255)
    sx, sy = (x - bx) / (br * 1.1), (y - SIZE * 0.84) / (br * 0.22)
    s = sx * sx + sy * sy
    if s < 1.0:
        k = 1.0 - 0.5 * (1.0 - s)
        return (int(bg[0] * k), int(bg[1] * k), int(bg[2] * k), 255)
    return (bg[0], bg[1], bg[2], 255)


def main(out):
    rows = b"".join(b"\0" + bytes(v for x in range(SIZE) for v in pixel(x, y)) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "packaging/orbrunner.png")
