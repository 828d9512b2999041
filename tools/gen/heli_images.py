"""Writes the helicopter dashboard's pictures (data/resources/Heli/*.png): the altitude bar,
the climb-rate arrow and the altitude scale. Their output is committed; change a picture
here, run it again and commit both:

    python3 tools/gen/heli_images.py
"""
import os
import struct
import zlib

from common import ROOT

OUT = os.path.join(ROOT, "data", "resources", "Heli")


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 0..255, y from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def altitude_bar(x, y):
    # Drawn growing upwards and stretched: green at the ground end, amber up high.
    t = y / 63
    return (int(240 - 200 * t), int(190 + 40 * t), int(40 + 20 * t), 235)


def climb_arrow(x, y):
    # Points left, at the scale: a triangle with a dark rim.
    half = 12
    reach = x * half / 24
    d = abs(y - half)
    if d <= reach:
        edge = d > reach - 1.6 or x > 22
        return (30, 30, 30, 255) if edge else (255, 255, 255, 255)
    return (0, 0, 0, 0)


def altitude_scale(x, y):
    # A tick every 35 pixels (20 m of the bar), a long one every 70; a thin spine on the left.
    if x < 2:
        return (255, 255, 255, 220)
    if y % 70 < 3:
        return (255, 255, 255, 230)
    if y % 35 < 2 and x < 12:
        return (255, 255, 255, 200)
    return (0, 0, 0, 0)


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "altitude_bar.png"), 10, 64, altitude_bar)
    png(os.path.join(OUT, "climb_arrow.png"), 25, 25, climb_arrow)
    png(os.path.join(OUT, "altitude_scale.png"), 20, 350, altitude_scale)


if __name__ == "__main__":
    main()
