"""Draws the main menu's pictures (panels, buttons, cards, icons) into data/textures/ui/ as
PNG files. Shapes are signed-distance fields, so the edges come out smooth at any size;
icons are white on transparent and take their colour from the Image that shows them.

    python3 tools/gen/menu_textures.py
"""
import math

import common

OUT = "textures/ui"


def write_png(name, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1, sampled at pixel centres."""
    rgba = bytearray()
    for y in range(h):
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rgba += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))
    common.write_bytes(f"{OUT}/{name}.png", common.png(w, h, rgba))


def cover(d):
    """Coverage of a pixel whose centre lies at signed distance d (negative inside)."""
    return max(0.0, min(1.0, 0.5 - d))


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def segment(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def triangle(x, y, pts):
    """Signed distance to a convex polygon given clockwise on screen."""
    d, inside = 1e9, True
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        d = min(d, segment(x, y, ax, ay, bx, by, 0))
        if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
            inside = False
    return -d if inside else d


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hexc(s, a=1.0):
    return (int(s[1:3], 16) / 255, int(s[3:5], 16) / 255, int(s[5:7], 16) / 255, a)


def over(top, below):
    a = top[3] + below[3] * (1 - top[3])
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * top[3] + below[i] * below[3] * (1 - top[3])) / a for i in range(3)) + (a,)


def framed(w, h, radius, top, bottom, border, border_width, gloss=0.18):
    """A rounded box with a vertical gradient, a border and a soft gloss on its upper half."""
    def px(x, y):
        d = rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius)
        if d > 1:
            return (0, 0, 0, 0)
        body = mix(top, bottom, y / h)
        if y < h * 0.45:
            body = mix(body, (1, 1, 1, body[3]), gloss * (1 - y / (h * 0.45)))
        c = over((*border[:3], border[3] * cover(-(d + border_width))), body) if border_width else body
        return (*c[:3], c[3] * cover(d))
    return px


NAVY, NAVY_DEEP, GOLD, AMBER, TEAL = "#17233b", "#0b1222", "#f2c311", "#f5a623", "#1fb5a8"

write_png("panel", 512, 320, framed(512, 320, 28, hexc("#1d2c4a", 0.94), hexc("#0f1830", 0.94),
                                    hexc(GOLD, 0.85), 3, gloss=0.06))
write_png("card", 256, 320, framed(256, 320, 24, hexc("#24375c"), hexc("#121d36"), hexc("#5b7bb5"), 3, 0.1))
write_png("card_glow", 256, 320, framed(256, 320, 24, hexc("#3a4f7a"), hexc("#1c2a4a"), hexc(GOLD), 6, 0.14))
write_png("button", 384, 96, framed(384, 96, 30, hexc("#ffd54a"), hexc("#e89a0c"), hexc("#fff1b0"), 2))
write_png("button_blue", 384, 96, framed(384, 96, 30, hexc("#3d6fd1"), hexc("#1d3f8c"), hexc("#9bbcff"), 2))
write_png("button_round", 128, 128, framed(128, 128, 63, hexc("#2c4471"), hexc("#15233f"), hexc("#9bbcff"), 3))
write_png("pill", 256, 64, framed(256, 64, 31, hexc("#0b1222", 0.85), hexc("#0b1222", 0.85), hexc(GOLD, 0.9), 2, 0))
write_png("bar", 640, 48, framed(640, 48, 0.01, hexc("#0b1222", 0.92), hexc("#17233b", 0.7), hexc("#000000", 0), 0, 0))


def background(x, y):
    # Night sky over a road running into the distance: a gradient with speed streaks.
    w, h = 640, 360
    c = mix(hexc("#1a2b57"), hexc("#05070f"), y / h)
    horizon = h * 0.62
    if y > horizon:
        depth = (y - horizon) / (h - horizon)
        half = 20 + depth * 360
        if abs(x - w / 2) < half:
            c = mix(c, hexc("#2b2f38"), 0.9)
            stripe = (depth * 14) % 1.0
            if abs(x - w / 2) < 2 + depth * 5 and stripe < 0.5:
                c = mix(c, hexc(GOLD), 0.8)
    streak = math.sin(y * 0.7 + x * 0.02) * math.sin(x * 0.013 + y * 0.11)
    if y < horizon and streak > 0.985:
        c = mix(c, hexc(TEAL), 0.5)
    glow = max(0.0, 1 - abs(y - horizon) / 40)
    return mix(c, hexc(AMBER), 0.35 * glow)


write_png("background", 640, 360, background)


def icon(name, dist):
    """A 96 px white icon from a signed distance function over a 0..1 square."""
    s = 96
    write_png("icon_" + name, s, s, lambda x, y: (1, 1, 1, cover(dist(x / s, y / s) * s)))


def union(*ds):
    return min(ds)


def minus(a, b):
    return max(a, -b)


icon("play", lambda x, y: triangle(x, y, [(0.32, 0.2), (0.8, 0.5), (0.32, 0.8)]))
icon("back", lambda x, y: union(segment(x, y, 0.3, 0.5, 0.55, 0.25, 0.07), segment(x, y, 0.3, 0.5, 0.55, 0.75, 0.07),
                                segment(x, y, 0.3, 0.5, 0.78, 0.5, 0.07)))
speaker = lambda x, y: union(rounded_box(x, y, 0.27, 0.5, 0.09, 0.12, 0.02),
                             triangle(x, y, [(0.3, 0.38), (0.52, 0.18), (0.52, 0.82), (0.3, 0.62)]))


def waves(x, y):
    """Two sound waves: arcs right of the speaker, within +-40 degrees."""
    if x < 0.55 or abs(math.atan2(y - 0.5, x - 0.4)) > 0.75:
        return 1.0
    return min(abs(circle(x, y, 0.4, 0.5, 0.2)) - 0.04, abs(circle(x, y, 0.4, 0.5, 0.36)) - 0.04)


icon("sound_on", lambda x, y: union(speaker(x, y), waves(x, y)))
icon("sound_off", lambda x, y: union(speaker(x, y), segment(x, y, 0.62, 0.36, 0.86, 0.64, 0.05),
                                     segment(x, y, 0.86, 0.36, 0.62, 0.64, 0.05)))
icon("coin", lambda x, y: minus(circle(x, y, 0.5, 0.5, 0.38),
                                minus(circle(x, y, 0.5, 0.5, 0.28), circle(x, y, 0.5, 0.5, 0.22))))


def gear(x, y):
    a = math.atan2(y - 0.5, x - 0.5)
    r = 0.3 + 0.07 * (1 if math.cos(a * 8) > 0.2 else 0)
    return minus(circle(x, y, 0.5, 0.5, r), circle(x, y, 0.5, 0.5, 0.12))


icon("gear", gear)
icon("gift", lambda x, y: minus(union(rounded_box(x, y, 0.5, 0.62, 0.3, 0.22, 0.03),
                                      rounded_box(x, y, 0.5, 0.36, 0.36, 0.07, 0.03),
                                      circle(x, y, 0.4, 0.22, 0.08), circle(x, y, 0.6, 0.22, 0.08)),
                                union(rounded_box(x, y, 0.5, 0.6, 0.04, 0.4, 0), rounded_box(x, y, 0.5, 0.44, 0.4, 0.012, 0))))
icon("trophy", lambda x, y: union(max(circle(x, y, 0.5, 0.18, 0.28), 0.18 - y),
                                  rounded_box(x, y, 0.5, 0.56, 0.05, 0.1, 0), rounded_box(x, y, 0.5, 0.76, 0.2, 0.05, 0.02),
                                  max(abs(circle(x, y, 0.26, 0.3, 0.1)) - 0.035, x - 0.3),
                                  max(abs(circle(x, y, 0.74, 0.3, 0.1)) - 0.035, 0.7 - x)))
icon("power", lambda x, y: union(minus(abs(circle(x, y, 0.5, 0.54, 0.3)) - 0.055,
                                       triangle(x, y, [(0.5, 0.54), (0.26, 0.0), (0.74, 0.0)])),
                                 segment(x, y, 0.5, 0.14, 0.5, 0.5, 0.055)))
icon("video", lambda x, y: union(rounded_box(x, y, 0.42, 0.5, 0.28, 0.2, 0.05),
                                 triangle(x, y, [(0.68, 0.5), (0.9, 0.3), (0.9, 0.7)])))
icon("lock", lambda x, y: union(rounded_box(x, y, 0.5, 0.62, 0.28, 0.22, 0.04),
                                max(abs(circle(x, y, 0.5, 0.4, 0.17)) - 0.05, y - 0.42)))
# A five-pointed star as three overlapping triangles.
icon("star", lambda x, y: min(triangle(x, y, [(0.5, 0.08), (0.78, 0.88), (0.06, 0.38)]),
                              triangle(x, y, [(0.5, 0.08), (0.94, 0.38), (0.22, 0.88)]),
                              triangle(x, y, [(0.06, 0.38), (0.94, 0.38), (0.5, 0.7)])))
icon("pad", lambda x, y: minus(union(rounded_box(x, y, 0.5, 0.55, 0.38, 0.2, 0.18)),
                               union(rounded_box(x, y, 0.32, 0.55, 0.09, 0.025, 0), rounded_box(x, y, 0.32, 0.55, 0.025, 0.09, 0),
                                     circle(x, y, 0.66, 0.5, 0.04), circle(x, y, 0.74, 0.6, 0.04))))
# A screen on a stand.
icon("quality", lambda x, y: union(abs(rounded_box(x, y, 0.5, 0.45, 0.32, 0.22, 0.04)) - 0.045,
                                   rounded_box(x, y, 0.5, 0.8, 0.18, 0.035, 0.01),
                                   rounded_box(x, y, 0.5, 0.72, 0.04, 0.06, 0)))
icon("car", lambda x, y: minus(union(rounded_box(x, y, 0.5, 0.58, 0.4, 0.12, 0.06),
                                     triangle(x, y, [(0.28, 0.48), (0.38, 0.28), (0.66, 0.28), (0.76, 0.48)])),
                               union(circle(x, y, 0.28, 0.72, 0.12), circle(x, y, 0.72, 0.72, 0.12))))
print("menu textures written to", common.DATA + "/" + OUT)
