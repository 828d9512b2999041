"""Builds one prop, pick-up or arena model by name (see prop_looks.py):

    blender -b --factory-startup --python tools/art/props.py -- out.glb Tree

Props stand on their origin (y = 0 is the ground), face +Z and are sized in metres as the map
generators place them; pick-ups are centred on their origin as their templates are. Shapes
that vary (rocks, trees) take their randomness from a generator seeded with the model's name,
so a model comes out the same every run.
"""
import inspect
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blib  # noqa: E402
from blib import Node, Piece, box, cone, cylinder, lathe, material, prism, sphere  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen"))


def mat(name, colour, **kw):
    return material(name, colour, **kw)


def glass():
    return mat("glass", "#24303c", roughness=0.15, metallic=0.4)


def windows_on(node, m_win, w, d, floors, floor_h, first, per_side_x, per_side_z, win_w, win_h, y0=0.0):
    """Rows of windows a little proud of all four walls of a w x d block."""
    for f in range(floors):
        y = y0 + first + f * floor_h
        for k in range(per_side_x):
            x = -w / 2 + w * (k + 0.5) / per_side_x
            for sz in (-1, 1):
                node.add(box(m_win, (win_w, win_h, 0.08), (x, y, sz * (d / 2 + 0.02)), bevel=0.0))
        for k in range(per_side_z):
            z = -d / 2 + d * (k + 0.5) / per_side_z
            for sx in (-1, 1):
                node.add(box(m_win, (0.08, win_h, win_w), (sx * (w / 2 + 0.02), y, z), bevel=0.0))


# ---- town ---------------------------------------------------------------------------------------

def office(n, w=12.0, d=12.0, h=24.0):
    wall = mat("paint", "#a8a49c", roughness=0.8)
    n.add(box(wall, (w, h, d), (0, h / 2, 0), bevel=0.15, segments=1))
    floors = int((h - 1.5) / 3.2)
    for f in range(floors):
        y = 2.2 + f * 3.2
        for sz in (-1, 1):
            n.add(box(glass(), (w - 1.2, 1.6, 0.1), (0, y, sz * (d / 2 + 0.02))))
        for sx in (-1, 1):
            n.add(box(glass(), (0.1, 1.6, d - 1.2), (sx * (w / 2 + 0.02), y, 0)))
    trim = mat("trim", "#5e5a56", roughness=0.7)
    n.add(box(trim, (w + 0.4, 0.5, d + 0.4), (0, h + 0.2, 0), bevel=0.05, segments=1))
    n.add(box(mat("roofbox", "#8a8e94"), (3, 1.6, 2.5), (w * 0.2, h + 1.2, -d * 0.15), bevel=0.1, segments=1))
    n.add(box(trim, (w * 0.4, 3.2, 0.6), (0, 1.6, d / 2 + 0.3), bevel=0.05, segments=1))
    n.add(box(glass(), (w * 0.3, 2.6, 0.1), (0, 1.3, d / 2 + 0.62)))


def tower(n, w=10.0, d=10.0, h=36.0):
    body = mat("towerglass", "#4d6a84", roughness=0.1, metallic=0.6)
    frame = mat("paint", "#c8ccd0", roughness=0.5)
    n.add(box(body, (w, h, d), (0, h / 2, 0), bevel=0.1, segments=1))
    for f in range(int(h / 3.6)):
        y = 3.6 * (f + 1)
        n.add(box(frame, (w + 0.2, 0.35, d + 0.2), (0, y, 0)))
    for sx in (-1, 1):
        for sz in (-1, 1):
            n.add(box(frame, (0.5, h, 0.5), (sx * w / 2, h / 2, sz * d / 2)))
    n.add(box(frame, (w * 0.6, 2.5, d * 0.6), (0, h + 1.25, 0), bevel=0.1, segments=1))
    n.add(cylinder(mat("dark", "#303234"), 0.1, 5, "Y", (0, h + 5, 0), 6))
    n.add(box(mat("beacon", "#ff3020", emission="#ff2010"), (0.3, 0.3, 0.3), (0, h + 7.6, 0)))


def apartment(n, w=10.0, d=10.0, h=15.0):
    wall = mat("paint", "#b5654a", roughness=0.9)
    n.add(box(wall, (w, h, d), (0, h / 2, 0), bevel=0.1, segments=1))
    floors = int((h - 1) / 3)
    windows_on(n, glass(), w, d, floors, 3.0, 1.8, 4, 4, 1.1, 1.4)
    sill = mat("trim", "#e0d8c8", roughness=0.7)
    for f in range(1, floors):
        for k in (-1, 1):
            n.add(box(sill, (2.4, 0.15, 1.0), (k * w * 0.25, f * 3.0 + 0.5, d / 2 + 0.5)))
            n.add(box(sill, (2.4, 0.9, 0.08), (k * w * 0.25, f * 3.0 + 0.95, d / 2 + 0.98)))
    n.add(box(sill, (w + 0.3, 0.4, d + 0.3), (0, h + 0.2, 0)))
    n.add(box(mat("door", "#4a3626"), (1.4, 2.3, 0.1), (0, 1.15, d / 2 + 0.04)))


def shop(n, w=14.0, d=10.0, h=7.0):
    wall = mat("paint", "#d8cbb0", roughness=0.85)
    n.add(box(wall, (w, h, d), (0, h / 2, 0), bevel=0.1, segments=1))
    n.add(box(glass(), (w * 0.8, 2.4, 0.1), (0, 1.5, d / 2 + 0.02)))
    awning = prism(mat("awning", "#b8342c", roughness=0.7), [(d / 2, 3.0), (d / 2 + 1.8, 2.6), (d / 2 + 1.8, 2.9), (d / 2, 3.4)], -w * 0.45, w * 0.45)
    n.add(awning)
    n.add(box(mat("sign", "#20303c", emission="#203850"), (w * 0.5, 0.9, 0.15), (0, 4.1, d / 2 + 0.05), bevel=0.05, segments=1))
    windows_on(n, glass(), w, d, 1, 3.0, 5.2, 4, 3, 1.2, 1.3)
    n.add(box(mat("trim", "#6a5a4a"), (w + 0.3, 0.35, d + 0.3), (0, h + 0.15, 0)))


def lamp_post(n):
    pole = mat("pole", "#3a3c40", metallic=0.6, roughness=0.4)
    n.add(cylinder(pole, 0.16, 0.5, "Y", (0, 0.25, 0), 8))
    n.add(lathe(pole, [(0, 0.5), (0.1, 0.5), (0.07, 6.9), (0, 6.9)], 6, "Y"))
    # An arm reaching out over the road (+X), the lamp at its end.
    n.add(cylinder(pole, 0.05, 1.5, "X", (0.72, 7.0, 0), 6))
    n.add(box(pole, (0.6, 0.14, 0.32), (1.45, 6.95, 0), bevel=0.04, segments=1))
    n.add(box(mat("lamp", "#fff0c0", emission="#ffe0a0"), (0.48, 0.04, 0.24), (1.45, 6.87, 0)))


def barrier(n, length=3.0):
    concrete = mat("paint", "#c4c2bc", roughness=0.9)
    # The safety shape: wide foot, sloped face, narrow top.
    prof = [(-0.3, 0.0), (0.3, 0.0), (0.3, 0.08), (0.2, 0.25), (0.08, 0.81), (-0.08, 0.81), (-0.2, 0.25), (-0.3, 0.08)]
    q = Piece(concrete)
    a = q.verts([(x, y, -length / 2) for x, y in prof])
    b = q.verts([(x, y, length / 2) for x, y in prof])
    q.face(list(reversed(a)))
    q.face(b)
    for i in range(len(prof)):
        j = (i + 1) % len(prof)
        q.face([a[i], a[j], b[j], b[i]])
    blib.bmesh.ops.recalc_face_normals(q.bm, faces=list(q.bm.faces))
    q.bevel(0.02, 1)
    n.add(q)
    stripe = mat("stripe", "#e0a020", roughness=0.6)
    for sx in (-1, 1):
        n.add(box(stripe, (0.02, 0.12, length * 0.8), (sx * 0.19, 0.4, 0)))


def guard_rail(n):
    """The desert road's crash barrier, one highway segment long (tools/gen/maps.py), centred:
    a steel rail on posts every 4 m, its face towards +X (the road, from the left side)."""
    import maps
    length = maps.SEGMENT
    steel = mat("steel", "#b8bcc2", metallic=0.7, roughness=0.35)
    post = mat("post", "#6e7278", metallic=0.5, roughness=0.5)
    z = 1.0
    while z < length:
        n.add(box(post, (0.14, 0.8, 0.14), (-0.12, 0.4, z - length / 2)))
        z += 4.0
    rail = prism(steel, [(-length / 2, 0.38), (length / 2, 0.38), (length / 2, 0.72), (-length / 2, 0.72)], -0.06, 0.06)
    n.add(rail)
    n.add(box(mat("railtop", "#e8ecef", roughness=0.4), (0.14, 0.06, length), (0, 0.75, 0)))
    n.add(box(steel, (0.03, 0.1, length), (0.075, 0.55, 0)))


def road(n, edge="#f2c311"):
    """A highway segment's road, as long and wide as tools/gen/maps.py lays it, starting at
    z = 0: asphalt, lane dashes, edge lines and kerbs."""
    import maps
    length, width = maps.SEGMENT, maps.ROAD_WIDTH
    n.add(box(mat("asphalt", "#38393d", roughness=0.95), (width, 0.2, length), (0, -0.1, length / 2)))
    white = mat("marking", "#e8e8e8", roughness=0.7)
    for x in (-1.1, 1.1):
        z = 1.0
        while z < length - 1:
            n.add(box(white, (0.14, 0.02, 3), (x, 0.005, z + 1.5)))
            z += 7.5
    for x in (-4.3, 4.3):
        n.add(box(mat("edge", edge, roughness=0.7), (0.15, 0.02, length), (x, 0.005, length / 2)))
    for sx in (-1, 1):
        n.add(box(mat("kerb", "#9a9a94", roughness=0.9), (0.5, 0.18, length), (sx * (width / 2 + 0.25), 0.0, length / 2), bevel=0.04, segments=1))


def ramp(n, size=(5.0, 0.4, 10.0)):
    """The free-ride board, centred as its box collider is: stripes on its top."""
    w, h, l = size
    n.add(box(mat("paint", "#c06030", roughness=0.7), size, (0, 0, 0), bevel=0.05, segments=2))
    stripe = mat("stripe", "#f2f2f2", roughness=0.6)
    for k in range(4):
        z = -l / 2 + l * (k + 0.5) / 4
        chevron = box(stripe, (w * 0.35, 0.02, 0.5), (-w * 0.17, h / 2 + 0.005, z))
        chevron.rotate(-30, "Y", (-w * 0.17, 0, z))
        n.add(chevron)
        chevron = box(stripe, (w * 0.35, 0.02, 0.5), (w * 0.17, h / 2 + 0.005, z))
        chevron.rotate(30, "Y", (w * 0.17, 0, z))
        n.add(chevron)


def landing_pad(n, size=12.0):
    """A pad deck, its top at y = 0 as the island's pads are: the H, a ring and corner lamps."""
    deck = mat("deck", "#4a4d52", roughness=0.85)
    n.add(box(deck, (size, 0.4, size), (0, -0.2, 0), bevel=0.08, segments=1))
    n.add(cylinder(mat("padface", "#5c6066", roughness=0.8), size * 0.45, 0.02, "Y", (0, 0.01, 0), 32))
    yellow = mat("paint", "#f2c311", roughness=0.6)
    ring = lathe(yellow, [(size * 0.40, 0.025), (size * 0.43, 0.025)], 32, "Y", closed_ends=False)
    n.add(ring)
    white = mat("marking", "#f0f0f0", roughness=0.6)
    s = size / 12
    n.add(box(white, (0.6 * s, 0.03, 4 * s), (-1.1 * s, 0.03, 0)))
    n.add(box(white, (0.6 * s, 0.03, 4 * s), (1.1 * s, 0.03, 0)))
    n.add(box(white, (1.6 * s, 0.03, 0.6 * s), (0, 0.03, 0)))
    lamp_m = mat("lamp", "#ffffff", emission="#f0e080")
    for k in range(8):
        a = 2 * math.pi * k / 8
        n.add(cylinder(lamp_m, 0.15, 0.2, "Y", (math.cos(a) * size * 0.47, 0.1, math.sin(a) * size * 0.47), 8))


def platform(n, size):
    """A free-ride stunt platform, centred as its box collider is: a concrete block with
    pilasters down its sides, a driving deck on top and hazard stripes round the deck's edge."""
    w, h, d = size
    concrete = mat("paint", "#8a909a", roughness=0.9)
    n.add(box(concrete, (w - 0.3, h, d - 0.3), (0, 0, 0), bevel=0.08, segments=1))
    # A painted band under the deck's edge, so the block's shaded sides still read.
    band = mat("band", "#d8a020", roughness=0.7)
    n.add(box(band, (w - 0.1, 0.6, d - 0.1), (0, h / 2 - 0.45, 0)))
    pier = mat("pier", "#6c727e", roughness=0.9)
    for axis, span, across in (("x", w, d), ("z", d, w)):
        count = max(2, int(span / 5))
        for k in range(count + 1):
            t = -span / 2 + 0.4 + (span - 0.8) * k / count
            for sgn in (-1, 1):
                at = (t, -0.15, sgn * (across / 2 - 0.2)) if axis == "x" else (sgn * (across / 2 - 0.2), -0.15, t)
                n.add(box(pier, (0.8, h - 0.3, 0.4), at))
    deck = mat("deck", "#3c3e44", roughness=0.85)
    n.add(box(deck, (w - 1.2, 0.04, d - 1.2), (0, h / 2 + 0.01, 0)))
    yellow = mat("stripe", "#f2c311", roughness=0.6)
    dark = mat("stripe_dark", "#202022", roughness=0.7)
    for axis, span, across in (("x", w, d), ("z", d, w)):
        count = int(span / 1.2)
        for k in range(count):
            t = -span / 2 + span * (k + 0.5) / count
            m_ = yellow if k % 2 else dark
            for sgn in (-1, 1):
                if axis == "x":
                    n.add(box(m_, (span / count, 0.03, 0.5), (t, h / 2 + 0.02, sgn * (across / 2 - 0.3))))
                else:
                    n.add(box(m_, (0.5, 0.03, span / count - 0.02), (sgn * (across / 2 - 0.3), h / 2 + 0.02, t)))
    # A lamp at each corner of the deck, sunk into the kerb.
    lamp_m = mat("lamp", "#ffffff", emission="#f0d070")
    for sx in (-1, 1):
        for sz in (-1, 1):
            n.add(box(lamp_m, (0.3, 0.08, 0.3), (sx * (w / 2 - 0.3), h / 2 + 0.04, sz * (d / 2 - 0.3)), bevel=0.02, segments=1))


def mesa_tier(n, rng, size=(40.0, 6.0, 40.0)):
    """One tier of the helicopter island's hills, centred as its box collider is: rough rock
    sides bulging and receding round a rounded-square footprint, under a flat grass top
    (the tier's "paint") as wide as the tier, for helicopters to land on."""
    w, h, d = size
    rock_m = mat("rock", "#7d6e5a", roughness=0.95)
    grass = mat("paint", "#5b8a32", roughness=0.95)
    segs = 28
    ring = []
    for k in range(segs):
        a = 2 * math.pi * k / segs
        c, s_ = math.cos(a), math.sin(a)
        # A superellipse fills the box's corners without their sharp edges.
        e = 0.35
        x = math.copysign(abs(c) ** e, c) * w / 2
        z = math.copysign(abs(s_) ** e, s_) * d / 2
        ring.append((x, z))
    levels = [(-h / 2, 1.0), (-h / 4, 1.0), (0, 0.995), (h / 4, 0.99), (h / 2 - 0.35, 0.985), (h / 2, 0.97)]
    p = Piece(rock_m)
    rows = []
    for li, (y, inset) in enumerate(levels):
        row = []
        for (x, z) in ring:
            j = 1.0 if li in (0, len(levels) - 1) else 1.0 + rng.uniform(-0.035, 0.02)
            row.append((x * inset * j, y + (rng.uniform(-0.12, 0.12) * h / 6 if 0 < li < len(levels) - 2 else 0), z * inset * j))
        rows.append(p.verts(row))
    for a in range(len(rows) - 1):
        for i in range(segs):
            j = (i + 1) % segs
            p.face([rows[a][i], rows[a][j], rows[a + 1][j], rows[a + 1][i]])
    blib.bmesh.ops.recalc_face_normals(p.bm, faces=list(p.bm.faces))
    n.add(p)
    top = Piece(grass)
    cap = top.verts([(x * 0.97, h / 2, z * 0.97) for (x, z) in ring])
    centre = top.verts([(0, h / 2, 0)])[0]
    for i in range(segs):
        top.face([centre, cap[(i + 1) % segs], cap[i]])
    # A grass lip over the rock's top edge.
    lip = top.verts([(x * 0.99, h / 2 - 0.35, z * 0.99) for (x, z) in ring])
    for i in range(segs):
        j = (i + 1) % segs
        top.face([lip[i], lip[j], cap[j], cap[i]])
    blib.bmesh.ops.recalc_face_normals(top.bm, faces=list(top.bm.faces))
    n.add(top)
    # Boulders at the foot, inside the footprint.
    for k in range(6):
        a = 2 * math.pi * (k + rng.uniform(0, 0.6)) / 6
        r_ = rng.uniform(0.8, 1.4)
        c, s_ = math.cos(a), math.sin(a)
        x = math.copysign(abs(c) ** 0.35, c) * (w / 2 - r_ * 0.9)
        z = math.copysign(abs(s_) ** 0.35, s_) * (d / 2 - r_ * 0.9)
        b = sphere(rock_m, (r_, r_ * 0.7, r_), (0, 0, 0), 4, 6)
        for v in b.bm.verts:
            v.co *= 1.0 + rng.uniform(-0.18, 0.12)
        n.add(b.move((x, -h / 2 + r_ * 0.4, z)))


def pillar(n, size=(4.0, 20.0, 4.0)):
    """The column under a raised landing pad, centred as its box collider is: chamfered
    concrete with a footing and a cap under the deck."""
    w, h, d = size
    concrete = mat("paint", "#8a8e94", roughness=0.9)
    n.add(box(concrete, (w * 0.9, h, d * 0.9), (0, 0, 0), bevel=min(w, d) * 0.12, segments=1))
    band = mat("band", "#6e7278", roughness=0.9)
    n.add(box(band, (w, 0.8, d), (0, -h / 2 + 0.4, 0), bevel=0.1, segments=1))
    n.add(box(band, (w, 0.6, d), (0, h / 2 - 0.3, 0), bevel=0.1, segments=1))
    stripe = mat("stripe", "#f2c311", roughness=0.6)
    n.add(box(stripe, (w * 0.92, 0.3, d * 0.92), (0, -h / 2 + 1.3, 0), bevel=min(w, d) * 0.12, segments=1))


# ---- village ---------------------------------------------------------------------------------------

def house(n, w=6.0, d=8.0, h=3.5, roof_colour="#9c3b2a"):
    wall = mat("paint", "#efe6d2", roughness=0.9)
    n.add(box(wall, (w, h, d), (0, h / 2, 0), bevel=0.06, segments=1))
    # A gable roof over the long side, overhanging the walls.
    rise = w * 0.45
    gable = prism(wall, [(-w / 2, h), (w / 2, h), (0, h + rise)], -d / 2, d / 2)
    gable.rotate(90, "Y")
    n.add(gable)
    roof = mat("roof", roof_colour, roughness=0.8)
    slope = math.hypot(w / 2 + 0.5, rise + 0.3)
    ang = math.degrees(math.atan2(rise + 0.3, w / 2 + 0.5))
    for sx in (-1, 1):
        r = box(roof, (slope, 0.18, d + 0.8), (sx * (w / 4 + 0.25) * 1.0, h + rise / 2 - 0.05, 0), bevel=0.03, segments=1)
        r.rotate(-sx * ang, "Z", (sx * (w / 4 + 0.25), h + rise / 2 - 0.05, 0))
        n.add(r)
    n.add(box(mat("brick", "#7a4a3a", roughness=0.9), (0.6, 1.6, 0.6), (w * 0.22, h + rise * 0.8, d * 0.25), bevel=0.03, segments=1))
    n.add(box(mat("door", "#5a3a22", roughness=0.8), (1.0, 2.1, 0.1), (0, 1.05, d / 2 + 0.04)))
    frame = mat("trim", "#f8f8f4", roughness=0.6)
    for x in (-w * 0.3, w * 0.3):
        n.add(box(frame, (1.2, 1.2, 0.08), (x, 1.8, d / 2 + 0.03)))
        n.add(box(glass(), (1.0, 1.0, 0.1), (x, 1.8, d / 2 + 0.05)))
    for z in (-d * 0.25, d * 0.25):
        for sx in (-1, 1):
            n.add(box(frame, (0.08, 1.2, 1.2), (sx * (w / 2 + 0.03), 1.8, z)))
            n.add(box(glass(), (0.1, 1.0, 1.0), (sx * (w / 2 + 0.05), 1.8, z)))
    n.add(box(mat("step", "#9a9a94"), (1.6, 0.2, 0.8), (0, 0.1, d / 2 + 0.4)))


def barn(n):
    house(n, w=8.0, d=12.0, h=4.5, roof_colour="#5a5a5e")
    # Its doors: a big pair on the front.
    n.add(box(mat("barndoor", "#f4f0e8"), (3.2, 3.4, 0.12), (0, 1.7, 6.07)))


def fence(n, length=20.0):
    """A field fence, centred: posts every 2.5 m and two rails."""
    wood = mat("paint", "#8a6a44", roughness=0.9)
    posts = int(length / 2.5)
    for k in range(posts + 1):
        n.add(box(wood, (0.12, 1.0, 0.12), (0, 0.5, -length / 2 + k * length / posts)))
    for y in (0.4, 0.8):
        n.add(box(wood, (0.05, 0.12, length + 0.1), (0.07, y, 0)))


def hay(n):
    straw = mat("paint", "#d8b860", roughness=1.0)
    n.add(cylinder(straw, 0.7, 1.2, "X", (0, 0.7, 0), 14, bevel=0.12))


# ---- nature ---------------------------------------------------------------------------------------

def blob(m, radius, centre, rng, rings=5, segments=8, squash=1.0, jitter=0.15):
    p = sphere(m, (radius, radius * squash, radius), (0, 0, 0), rings, segments)
    for v in p.bm.verts:
        v.co *= 1.0 + rng.uniform(-jitter, jitter)
    return p.move(centre)


def tree(n, rng, height=6.0, crown=2.4, leaves="#3f7a2a", bark="#5a3d22"):
    trunk = mat("bark", bark, roughness=0.9)
    n.add(lathe(trunk, [(0, 0), (0.28, 0), (0.18, height * 0.45), (0.12, height * 0.75), (0, height * 0.75)], 8, "Y"))
    leaf = mat("paint", leaves, roughness=0.9)
    n.add(blob(leaf, crown, (0, height * 0.7, 0), rng))
    for k in range(3):
        a = 2 * math.pi * k / 3 + rng.uniform(-0.4, 0.4)
        r = crown * rng.uniform(0.55, 0.7)
        n.add(blob(leaf, r, (math.cos(a) * crown * 0.7, height * 0.7 - crown * 0.2 + rng.uniform(-0.3, 0.5), math.sin(a) * crown * 0.7), rng))


def pine(n, rng, height=9.0):
    n.add(cylinder(mat("bark", "#4a3420", roughness=0.9), 0.22, height * 0.3, "Y", (0, height * 0.15, 0), 8))
    leaf = mat("paint", "#2d5a2a", roughness=0.9)
    for k in range(4):
        y = height * (0.2 + 0.18 * k)
        r = height * (0.26 - 0.05 * k)
        n.add(cone(leaf, r, 0, height * 0.34, (0, y, 0), 10))


def palm(n, rng, height=8.0):
    bark = mat("bark", "#8a6a48", roughness=0.9)
    lean = 0.8
    segs = 6
    pts = []
    for i in range(segs + 1):
        t = i / segs
        pts.append((lean * t * t, height * t))
    for i in range(segs):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        c = cylinder(bark, 0.2 - 0.06 * i / segs, math.hypot(x1 - x0, y1 - y0) + 0.05, "Y", (0, 0, 0), 7, bevel=0.05)
        c.rotate(-math.degrees(math.atan2(x1 - x0, y1 - y0)), "Z")
        n.add(c.move(((x0 + x1) / 2, (y0 + y1) / 2, 0)))
    top = (pts[-1][0], pts[-1][1], 0)
    leaf = mat("paint", "#3f8a2a", roughness=0.8)
    for k in range(7):
        a = 2 * math.pi * k / 7 + rng.uniform(-0.2, 0.2)
        frond = Piece(leaf)
        # A frond: a strip arching out and down, wide in the middle.
        rows = []
        for i in range(6):
            t = i / 5
            r = 3.2 * t
            y = 0.9 * math.sin(t * math.pi * 0.8) - 1.4 * t * t
            half = 0.45 * math.sin(t * math.pi) + 0.03
            rows.append(frond.verts([(-half, y, r), (0, y + 0.08, r), (half, y, r)]))
        for i in range(5):
            for j in range(2):
                frond.face([rows[i][j], rows[i][j + 1], rows[i + 1][j + 1], rows[i + 1][j]])
        # Both faces, so the leaf shows from below too.
        dup = blib.bmesh.ops.duplicate(frond.bm, geom=list(frond.bm.faces))
        new_faces = [g for g in dup["geom"] if isinstance(g, blib.bmesh.types.BMFace)]
        blib.bmesh.ops.reverse_faces(frond.bm, faces=new_faces)
        frond.rotate(math.degrees(a), "Y")
        n.add(frond.move(top))
    for k in range(3):
        a = 2 * math.pi * k / 3
        n.add(sphere(mat("coconut", "#5a4020"), (0.18, 0.18, 0.18), (top[0] + math.cos(a) * 0.25, top[1] - 0.25, math.sin(a) * 0.25), 4, 6))


def jungle_tree(n, rng, height=11.0):
    trunk = mat("bark", "#4a3420", roughness=0.9)
    n.add(lathe(trunk, [(0, 0), (0.6, 0), (0.3, 1.2), (0.22, height * 0.8), (0, height * 0.8)], 8, "Y"))
    for k in range(4):
        a = 2 * math.pi * k / 4 + 0.3
        root = box(trunk, (0.15, 1.4, 1.2), (0, 0.6, 0.6))
        root.rotate(math.degrees(a), "Y")
        n.add(root)
    leaf = mat("paint", "#1f4a1a", roughness=0.9)
    dark = mat("leafdark", "#174016", roughness=0.9)
    n.add(blob(leaf, 3.6, (0, height * 0.85, 0), rng, squash=0.55))
    for k in range(4):
        a = 2 * math.pi * k / 4 + rng.uniform(-0.3, 0.3)
        n.add(blob(dark if k % 2 else leaf, 2.2, (math.cos(a) * 2.6, height * 0.78 + rng.uniform(-0.6, 0.6), math.sin(a) * 2.6), rng, squash=0.6))


def bush(n, rng, colour="#2f6a26", size=1.2):
    leaf = mat("paint", colour, roughness=0.9)
    n.add(blob(leaf, size, (0, size * 0.5, 0), rng, squash=0.7))
    n.add(blob(leaf, size * 0.7, (size * 0.7, size * 0.35, size * 0.2), rng, squash=0.7))
    n.add(blob(leaf, size * 0.6, (-size * 0.6, size * 0.3, -size * 0.3), rng, squash=0.7))


def fern(n, rng):
    leaf = mat("paint", "#2a6a22", roughness=0.8)
    for k in range(7):
        a = 2 * math.pi * k / 7 + rng.uniform(-0.2, 0.2)
        f = Piece(leaf)
        rows = []
        for i in range(5):
            t = i / 4
            half = 0.25 * math.sin(t * math.pi) + 0.02
            y = 1.1 * math.sin(t * math.pi * 0.7)
            rows.append(f.verts([(-half, y, t * 1.6), (half, y, t * 1.6)]))
        for i in range(4):
            f.face([rows[i][0], rows[i][1], rows[i + 1][1], rows[i + 1][0]])
        dup = blib.bmesh.ops.duplicate(f.bm, geom=list(f.bm.faces))
        blib.bmesh.ops.reverse_faces(f.bm, faces=[g for g in dup["geom"] if isinstance(g, blib.bmesh.types.BMFace)])
        f.rotate(math.degrees(a), "Y")
        n.add(f)


def rock(n, rng, size=1.5, colour="#8a7a6a"):
    stone = mat("paint", colour, roughness=0.95)
    p = sphere(stone, (size, size * 0.65, size * 0.85), (0, 0, 0), 5, 8)
    for v in p.bm.verts:
        v.co *= 1.0 + rng.uniform(-0.22, 0.18)
        if v.co.y < 0:
            v.co.y *= 0.3
    p.move((0, size * 0.1, 0))  # sunk a little: a rock sits in the ground, not on it
    n.add(p)
    small = sphere(stone, (size * 0.45, size * 0.3, size * 0.4), (0, 0, 0), 4, 6)
    for v in small.bm.verts:
        v.co *= 1.0 + rng.uniform(-0.2, 0.2)
    n.add(small.move((size * 0.9, size * 0.12, size * 0.3)))


def dune(n, rng, length=40.0, width=24.0, height=6.0):
    """A crescent mound of sand: gentle on the windward side, steep in the lee."""
    sand = mat("paint", "#d9b46e", roughness=1.0)
    p = Piece(sand)
    nx, nz = 14, 10
    grid = []
    for i in range(nx + 1):
        row = []
        u = i / nx * 2 - 1
        for j in range(nz + 1):
            v = j / nz * 2 - 1
            r = min(1.0, math.hypot(u, v))
            ridge = 1.0 - r * r
            lee = 1.0 if v < 0.3 else max(0.0, 1 - (v - 0.3) * 2.2)
            y = height * max(0.0, ridge) * (0.6 + 0.4 * lee) * (1 + 0.08 * math.sin(u * 5 + v * 3))
            row.append(p.bm.verts.new((u * width / 2, y, v * length / 2)))
        grid.append(row)
    for i in range(nx):
        for j in range(nz):
            p.face([grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]])
    blib.bmesh.ops.recalc_face_normals(p.bm, faces=list(p.bm.faces))
    for f in p.bm.faces:
        if f.normal.y < 0:
            f.normal_flip()
    n.add(p)


def cactus(n, rng, height=3.5):
    green = mat("paint", "#4f7a3a", roughness=0.8)
    n.add(lathe(green, [(0, 0), (0.28, 0), (0.26, height - 0.25), (0.16, height - 0.05), (0, height)], 10, "Y"))
    for sx, y0, hgt in ((1, height * 0.35, height * 0.35), (-1, height * 0.5, height * 0.3)):
        n.add(cylinder(green, 0.14, 0.7, "X", (sx * 0.5, y0, 0), 8))
        n.add(lathe(green, [(0, 0), (0.16, 0), (0.15, hgt - 0.15), (0.08, hgt), (0, hgt)], 8, "Y", (sx * 0.85, y0 - 0.1, 0)))


# ---- pick-ups --------------------------------------------------------------------------------------

def coin(n, diameter, colour, glow):
    gold = mat("paint", colour, emission=glow, metallic=0.9, roughness=0.25)
    r, t = diameter / 2, diameter * 0.14
    rim = [(0, -t * 0.35), (r * 0.8, -t * 0.35), (r * 0.82, -t / 2), (r, -t / 2), (r, t / 2), (r * 0.82, t / 2), (r * 0.8, t * 0.35), (0, t * 0.35)]
    n.add(lathe(gold, rim, 24, "Z"))
    # A raised star on each face.
    for side in (-1, 1):
        star = Piece(gold)
        pts = []
        for k in range(10):
            a = math.pi / 2 + math.pi * k / 5
            rr = r * (0.55 if k % 2 == 0 else 0.24)
            pts.append((math.cos(a) * rr, math.sin(a) * rr))
        a = star.verts([(x, y, side * t * 0.35) for x, y in pts])
        b = star.verts([(x, y, side * t * 0.5) for x, y in pts])
        c0 = star.bm.verts.new((0, 0, side * t * 0.5))
        for k in range(10):
            k2 = (k + 1) % 10
            star.face([a[k], a[k2], b[k2], b[k]])
            star.face([b[k], b[k2], c0])
        blib.bmesh.ops.recalc_face_normals(star.bm, faces=list(star.bm.faces))
        n.add(star)


def gem(n):
    m = mat("paint", "#e040fb", emission="#7b1fa2", metallic=0.3, roughness=0.15)
    p = Piece(m)
    top, bottom = p.bm.verts.new((0, 0.5, 0)), p.bm.verts.new((0, -0.5, 0))
    ring = p.verts([(math.cos(2 * math.pi * k / 8) * 0.45, 0.12, math.sin(2 * math.pi * k / 8) * 0.45) for k in range(8)])
    for k in range(8):
        k2 = (k + 1) % 8
        p.face([ring[k], ring[k2], top])
        p.face([ring[k2], ring[k], bottom])
    blib.bmesh.ops.recalc_face_normals(p.bm, faces=list(p.bm.faces))
    n.add(p)


def battery(n):
    body = mat("paint", "#2e7d32", emission="#1b5e20", roughness=0.4)
    n.add(cylinder(body, 0.3, 1.0, "Y", (0, 0, 0), 20, bevel=0.05))
    band = mat("band", "#1a1a1a", roughness=0.5)
    n.add(cylinder(band, 0.305, 0.3, "Y", (0, -0.3, 0), 20))
    n.add(cylinder(mat("cap", "#d0d0d0", metallic=0.9, roughness=0.2), 0.12, 0.15, "Y", (0, 0.57, 0), 12, bevel=0.03))
    plus = mat("plus", "#f0f0f0", emission="#606060")
    for side in (-1, 1):
        n.add(box(plus, (0.22, 0.06, 0.03), (0, 0.15, side * 0.3)))
        n.add(box(plus, (0.06, 0.22, 0.03), (0, 0.15, side * 0.3)))


def oil(n, rng):
    """A flat, glossy slick the size of the oil patch's trigger (2.2 x 4.5)."""
    m = mat("paint", "#101014", roughness=0.05, metallic=0.3)
    sheen = mat("sheen", "#2a2040", roughness=0.05, metallic=0.5)
    for mm, sx, sz, y, c in ((m, 1.1, 2.25, 0.012, (0, 0)), (sheen, 0.55, 0.9, 0.02, (0.3, 1.1)), (m, 0.5, 0.7, 0.012, (-0.6, -1.6))):
        p = Piece(mm)
        pts = []
        for k in range(14):
            a = 2 * math.pi * k / 14
            r = 1.0 + rng.uniform(-0.18, 0.1)
            pts.append((c[0] + math.cos(a) * sx * r * 0.92, y, c[1] + math.sin(a) * sz * r * 0.92))
        vs = p.verts(pts)
        p.face(list(reversed(vs)))
        n.add(p)


def prize_box(n):
    """The arena's magic box: a gift box with a gold ribbon and bow."""
    m = mat("paint", "#e040fb", emission="#7a1a90", roughness=0.4)
    gold = mat("ribbon", "#f2c311", emission="#806010", metallic=0.7, roughness=0.3)
    n.add(box(m, (1.4, 1.2, 1.4), (0, -0.1, 0), bevel=0.05, segments=2))
    n.add(box(m, (1.5, 0.25, 1.5), (0, 0.6, 0), bevel=0.04, segments=2))
    n.add(box(gold, (0.24, 1.48, 1.44), (0, 0.02, 0)))
    n.add(box(gold, (1.44, 1.48, 0.24), (0, 0.02, 0)))
    for a in (45, -45):
        loop = lathe(gold, [(0.18, -0.07), (0.3, -0.07), (0.3, 0.07), (0.18, 0.07)], 12, "Z")
        loop.transform(blib.Matrix.Diagonal((1.0, 0.6, 1.0, 1.0)))
        loop.rotate(a, "Y")
        n.add(loop.move((0, 0.88, 0)))


# ---- the arena ---------------------------------------------------------------------------------------

def arena(nodes):
    """The arena's deck, walls, ramps and blocks, where tools/gen/arena.py puts their colliders."""
    import arena as ag
    floor = Node("Floor")
    tiles = [mat("tile", "#5d6470", roughness=0.8), mat("tile2", "#565d68", roughness=0.8)]
    n = int(ag.DECK / ag.CELL)
    half = n // 2
    edge = mat("edge", "#f2c311", roughness=0.6)
    for row in range(-half, half):
        for col in range(-half, half):
            if (col, row) in ag.PITS:
                continue
            x, z = col * ag.CELL + ag.CELL / 2, row * ag.CELL + ag.CELL / 2
            floor.add(box(tiles[(row + col) % 2], (ag.CELL - 0.06, 1, ag.CELL - 0.06), (x, -0.5, z), bevel=0.03, segments=1))
    for (col, row) in ag.PITS:
        x, z = col * ag.CELL + ag.CELL / 2, row * ag.CELL + ag.CELL / 2
        for sx, sz, w_, d_ in ((1, 0, 0.3, ag.CELL), (-1, 0, 0.3, ag.CELL), (0, 1, ag.CELL, 0.3), (0, -1, ag.CELL, 0.3)):
            floor.add(box(edge, (w_, 0.03, d_), (x + sx * (ag.CELL / 2 - 0.15), 0.015, z + sz * (ag.CELL / 2 - 0.15))))
    floor.add(lathe(edge, [(3.8, 0.015), (4.5, 0.015)], 40, "Y", closed_ends=False))
    nodes.append(floor)
    walls = Node("Walls")
    concrete = mat("wall", "#c9ccd2", roughness=0.85)
    stripe = mat("stripe", "#d8342c", roughness=0.6)
    h = ag.DECK / 2
    seg = (ag.DECK - ag.GAP) / 2
    for axis, sign in (("z", 1), ("z", -1), ("x", 1), ("x", -1)):
        for k in (-1, 1):
            centre = k * (ag.GAP / 2 + seg / 2)
            if axis == "z":
                size, p = (seg, ag.WALL_H, 1), (centre, ag.WALL_H / 2, sign * (h - 0.5))
            else:
                size, p = (1, ag.WALL_H, seg), (sign * (h - 0.5), ag.WALL_H / 2, centre)
            walls.add(box(concrete, size, p, bevel=0.08, segments=2))
            # Red and white blocks along the top.
            count = int(seg / 2)
            for i in range(count):
                if i % 2:
                    continue
                t = -seg / 2 + seg * (i + 0.5) / count
                if axis == "z":
                    walls.add(box(stripe, (seg / count, 0.3, 1.02), (centre + t, ag.WALL_H - 0.2, p[2])))
                else:
                    walls.add(box(stripe, (1.02, 0.3, seg / count), (p[0], ag.WALL_H - 0.2, centre + t)))
    nodes.append(walls)
    obstacles = Node("Obstacles")
    for o in ag.obstacles()["children"]:
        t = o["transform"]
        size = o["components"][0]["size"]
        colour = o["components"][1]["parts"][0]["color"]
        b = box(mat("block" + colour, colour, roughness=0.7), size, (0, 0, 0), bevel=0.1, segments=2)
        rot = t.get("rotation")
        if rot:
            b.rotate(rot[0], "X")
            b.rotate(rot[1], "Y")
            if o["name"].startswith("Ramp"):
                # Chevrons up the ramp's face.
                pass
        obstacles.add(b.move(t["position"]))
    nodes.append(obstacles)


BUILDERS = {
    "Office": office, "Tower": tower, "Apartment": apartment, "Shop": shop,
    "LampPost": lamp_post, "Barrier": barrier, "GuardRail": guard_rail, "Road": road, "Ramp": ramp,
    "LandingPad": landing_pad, "House": house, "Barn": barn, "Fence": fence, "HayBale": hay,
    "Tree": lambda n, rng: tree(n, rng), "TreeTall": lambda n, rng: tree(n, rng, 9.0, 3.2, "#4a8a30"),
    "Pine": pine, "Palm": palm, "JungleTree": jungle_tree, "Bush": bush,
    "JungleBush": lambda n, rng: bush(n, rng, "#22501c", 1.4), "Fern": fern,
    "Rock": rock, "RockLarge": lambda n, rng: rock(n, rng, 3.5, "#8a6a4a"),
    "DesertRock": lambda n, rng: rock(n, rng, 2.2, "#a07a52"), "Dune": dune, "Cactus": cactus,
    "Coin25": lambda n: coin(n, 0.8, "#f2c311", "#806000"), "Coin50": lambda n: coin(n, 0.9, "#ffb300", "#805000"),
    "Coin100": lambda n: coin(n, 1.0, "#ff8f00", "#804000"), "Coin500": gem, "Battery": battery, "Oil": oil,
    "PrizeBox": prize_box,
    "Platform": lambda n: platform(n, (20.0, 3.0, 30.0)),
    "PlatformTower": lambda n: platform(n, (12.0, 6.0, 12.0)),
    "MesaTier": mesa_tier, "Pillar": pillar,
}


# Builders whose second parameter is a size, not the random generator.
NO_RNG = {"Office", "Tower", "Apartment", "Shop", "Barrier", "Road", "Ramp", "LandingPad", "House", "Fence",
          "Pillar"}


def build(name):
    blib.clear_materials()
    if name == "Arena":
        nodes = []
        arena(nodes)
        return nodes
    n = Node(name)
    fn = BUILDERS[name]
    rng = random.Random(name)
    if len(inspect.signature(fn).parameters) > 1 and name not in NO_RNG:
        fn(n, rng)
    else:
        fn(n)
    return [n]


if __name__ == "__main__":
    blib.main(build)
