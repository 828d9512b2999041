#!/usr/bin/env python3
"""Draws the game's icon: a lightning bolt over a road vanishing into a dusk sky, as a
256 x 256 PNG (data/install/voltway.png). Pure Python, so the committed icon can always be
made again exactly:
    python3 tools/gen/icon.py [data_dir]
"""
import common

SIZE = 256
SKY_TOP, SKY_LOW = (24, 30, 72), (242, 120, 64)
ROAD, LINE, BOLT, EDGE = (40, 40, 48), (250, 240, 200), (255, 214, 40), (255, 250, 220)
BOLT_SHAPE = [(150, 18), (78, 140), (124, 140), (96, 238), (182, 104), (134, 104), (170, 18)]


def inside(poly, x, y):
    """Even-odd rule: whether the point is inside the polygon."""
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def pixel(x, y):
    """Colour of the pixel centre (x + .5, y + .5), 4x4 supersampled on the bolt's edge."""
    cx, cy = x + 0.5, y + 0.5
    horizon = SIZE * 0.55
    if cy < horizon:
        colour = mix(SKY_TOP, SKY_LOW, cy / horizon)
    else:
        depth = (cy - horizon) / (SIZE - horizon)  # 0 at the horizon, 1 at the bottom
        half = 6 + depth * SIZE * 0.55
        colour = mix(SKY_LOW, (30, 60, 40), depth)
        if abs(cx - SIZE / 2) < half:
            colour = ROAD
            if abs(cx - SIZE / 2) < 1 + depth * 4 and int(depth * 12) % 2 == 0:
                colour = LINE
    hits = sum(inside(BOLT_SHAPE, x + (i + 0.5) / 4, y + (j + 0.5) / 4)
               for i in range(4) for j in range(4))
    if hits == 16:
        return mix(BOLT, EDGE, max(0.0, 1 - cy / 120) * 0.6) + (255,)
    if hits:
        return mix(colour, EDGE, hits / 16) + (255,)
    return colour + (255,)


def main():
    rgba = bytes(c for y in range(SIZE) for x in range(SIZE) for c in pixel(x, y))
    common.write_bytes("install/voltway.png", common.png(SIZE, SIZE, rgba))


if __name__ == "__main__":
    main()
