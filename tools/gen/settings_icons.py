# Draws the pictures of the settings buttons and the horn button (data/textures/settings/):
# a rounded tile with a white sign on it, in two looks per button: "_on" (the setting that
# is chosen: amber tile) and "_off" (slate tile, greyed sign). Their output is committed;
# change a sign here, run it again and commit both:
#
#   python3 tools/gen/settings_icons.py [data_dir]     # data_dir defaults to the repository's data/
import math, os

import common
OUT = "textures/settings"
SIZE = 96
SS = 3  # samples per pixel along each axis

ON_TILE, OFF_TILE = (242, 163, 17), (46, 58, 72)
ON_SIGN, OFF_SIGN = (255, 255, 255), (150, 162, 176)

def write_png(path, w, h, rgba):
    common.write_bytes(path, common.png(w, h, rgba))

# ---- shapes: functions of a point (x, y in 0..1, y down) that say whether it is inside --

def rounded_rect(cx, cy, hw, hh, r):
    def inside(x, y):
        dx, dy = max(abs(x - cx) - (hw - r), 0), max(abs(y - cy) - (hh - r), 0)
        return dx * dx + dy * dy <= r * r and abs(x - cx) <= hw and abs(y - cy) <= hh
    return inside

def rect(cx, cy, hw, hh, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    def inside(x, y):
        u, v = (x - cx) * c + (y - cy) * s, -(x - cx) * s + (y - cy) * c
        return abs(u) <= hw and abs(v) <= hh
    return inside

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def ring(cx, cy, r, width, start=0.0, end=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return abs(d - r) <= width / 2 and (start <= a <= end if start <= end else a >= start or a <= end)
    return inside

def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside

def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)

def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)

# ---- signs ---------------------------------------------------------------------------------

def keypad():  # left and right arrow keys
    return union(rounded_rect(0.3, 0.5, 0.14, 0.16, 0.04), rounded_rect(0.7, 0.5, 0.14, 0.16, 0.04))

def keypad_holes():
    return union(triangle((0.22, 0.5), (0.35, 0.41), (0.35, 0.59)), triangle((0.78, 0.5), (0.65, 0.41), (0.65, 0.59)))

def tilt():  # a phone turned sideways, with a curved arrow
    body = minus(rect(0.5, 0.55, 0.24, 0.13, -18), rect(0.5, 0.55, 0.19, 0.08, -18))
    return union(body, ring(0.5, 0.55, 0.36, 0.05, 200, 250), triangle((0.19, 0.2), (0.3, 0.33), (0.14, 0.36)))

def flares():  # a sun with rays and a small second glow
    rays = union(*[rect(0.42, 0.45, 0.3, 0.018, a) for a in (0, 45, 90, 135)])
    return union(circle(0.42, 0.45, 0.12), rays, ring(0.72, 0.74, 0.07, 0.035))

def bars(n):  # one, two or three bars of a signal meter
    shapes = [rect(0.28 + 0.22 * i, 0.74 - 0.11 * (i + 1), 0.07, 0.11 * (i + 1)) for i in range(n)]
    outline = [minus(rect(0.28 + 0.22 * i, 0.74 - 0.11 * (i + 1), 0.07, 0.11 * (i + 1)),
                     rect(0.28 + 0.22 * i, 0.74 - 0.11 * (i + 1), 0.045, 0.11 * (i + 1) - 0.025)) for i in range(n, 3)]
    return union(*shapes, *outline)

def fps():  # a dial with its needle
    return union(ring(0.5, 0.58, 0.3, 0.06, 180, 360), rect(0.6, 0.45, 0.16, 0.03, -40), circle(0.5, 0.58, 0.06))

def speaker():
    return union(rect(0.27, 0.5, 0.07, 0.1), triangle((0.28, 0.5), (0.5, 0.25), (0.5, 0.75)))

def sound_on():
    return union(speaker(), ring(0.5, 0.5, 0.14, 0.05, 300, 60), ring(0.5, 0.5, 0.26, 0.05, 305, 55))

def sound_off():
    return union(speaker(), rect(0.7, 0.5, 0.13, 0.03, 45), rect(0.7, 0.5, 0.13, 0.03, -45))

def horn():  # a steering wheel, its hub pressed, with sound waves
    wheel = union(ring(0.38, 0.5, 0.2, 0.06), circle(0.38, 0.5, 0.08), rect(0.38, 0.5, 0.2, 0.025),
                  rect(0.38, 0.6, 0.025, 0.1))
    return union(wheel, ring(0.38, 0.5, 0.33, 0.04, 320, 40), ring(0.38, 0.5, 0.43, 0.04, 325, 35))

def draw(name, sign, tile, ink, holes=None):
    edge = rounded_rect(0.5, 0.5, 0.47, 0.47, 0.14)
    px = []
    for py in range(SIZE):
        for pxl in range(SIZE):
            cover = [0.0, 0.0]  # tile, sign
            for sy in range(SS):
                for sx in range(SS):
                    x, y = (pxl + (sx + 0.5) / SS) / SIZE, (py + (sy + 0.5) / SS) / SIZE
                    if edge(x, y):
                        cover[0] += 1
                        if sign(x, y) and not (holes and holes(x, y)):
                            cover[1] += 1
            n = SS * SS
            t, s = cover[0] / n, cover[1] / n
            mix = s / t if t else 0
            col = [round(tile[i] * (1 - mix) + ink[i] * mix) for i in range(3)]
            px += col + [round(255 * t)]
    write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, px)

SIGNS = {"keypad": (keypad, keypad_holes), "tilt": (tilt, None), "flares": (flares, None),
         "quality_low": (lambda: bars(1), None), "quality_medium": (lambda: bars(2), None),
         "quality_high": (lambda: bars(3), None), "fps": (fps, None), "horn": (horn, None)}
for name, (sign, holes) in SIGNS.items():
    draw(name + "_on", sign(), ON_TILE, ON_SIGN, holes() if holes else None)
    draw(name + "_off", sign(), OFF_TILE, OFF_SIGN, holes() if holes else None)
# The sound switch shows what the sound is, on one tile colour.
draw("sound_on", sound_on(), OFF_TILE, ON_SIGN)
draw("sound_off", sound_off(), OFF_TILE, OFF_SIGN)
print("ok")
