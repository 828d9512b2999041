"""Builds one vehicle model from its template and its look in vehicle_looks.py:

    blender -b --factory-startup --python tools/art/vehicle.py -- out.glb PlayerVehicles/Jeep1

The template (data/resources/<path>.json, with its base template) gives the wheel centres and
radii, the lights, the light bar, the tracks, the rotors and the sledge; vehicle_boxes.json gives
the sizes of the body, cabin, lamps and moving parts the model is built over. The model's nodes
sit where the template's objects are, so wheels spin about their own centres.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blib  # noqa: E402
from blib import Node, Piece, box, cylinder, lathe, material, prism, sphere  # noqa: E402
from vehicle_looks import VEHICLES  # noqa: E402

DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
WHEEL_KEYS_2 = ["FL", "FR", "RL", "RR"]
WHEEL_KEYS_3 = ["FL", "FR", "ML", "MR", "RL", "RR"]


# ---- reading the template ---------------------------------------------------------------------

def load_template(path):
    with open(os.path.join(DATA, "resources", path + ".json")) as f:
        t = json.load(f)
    if "template" in t:
        base = load_template(t["template"])
        comps = {c["type"]: c for c in base.get("components", [])}
        for c in t.get("components", []):
            comps[c["type"]] = c
        base["components"] = list(comps.values())
        base["children"] = base.get("children", []) + t.get("children", [])
        base["name"] = t["name"]
        return base
    return t


def component(obj, kind):
    for c in obj.get("components", []):
        if c["type"] == kind:
            return c
    return None


def child(obj, name):
    for c in obj.get("children", []):
        if c["name"] == name:
            return c
    return None


def pos(obj):
    return tuple(obj.get("transform", {}).get("position", [0, 0, 0]))


def load_boxes(path):
    """The boxes a vehicle's model is built over (vehicle_boxes.json): its body, cabin, lamps,
    light bar, tracks, rotors and sledge. The templates name only the model now, so these sizes
    live beside the art; the places of wheels, lights and moving parts still come from the
    template, where the game has them."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "vehicle_boxes.json")) as f:
        boxes = json.load(f)
    if path not in boxes:
        sys.exit(f"vehicle_boxes.json: no boxes for {path}")
    return boxes[path]


class Layout:
    """What the model must fit: the template's places and the vehicle's boxes."""

    def __init__(self, t, boxes):
        self.body = boxes["body"]
        self.cabin = boxes.get("cabin")
        self.paint = self.body["color"]
        self.trim = self.cabin["color"] if self.cabin else "#303030"
        self.wheels = []       # (key, centre, radius, width)
        names = [c["name"] for c in t.get("children", [])]
        if "FL Wheel" in names:
            for key in WHEEL_KEYS_2:
                vis, col = child(t, key + " Wheel"), child(t, key + " Wheel Collider")
                radius = component(col, "WheelCollider")["radius"]
                self.wheels.append((key, pos(vis), radius, boxes["wheel_width"]))
        else:
            cols = [c for c in t.get("children", []) if c["name"].startswith("Wheel ")]
            keys = WHEEL_KEYS_2 if len(cols) == 4 else WHEEL_KEYS_3
            for key, c in zip(keys, cols):
                self.wheels.append((key, pos(c), component(c, "WheelCollider")["radius"], 0.26))
        self.heads, self.brakes, self.reverses = [], [], []
        for group in ("Left Lights", "Right Lights"):
            g = child(t, group)
            if g:
                self.heads.append(pos(child(g, "Head light")))
                self.brakes.append(pos(child(g, "Brake Light")))
                self.reverses.append(pos(child(g, "Reverse Light")))
        if not self.heads:
            # Traffic and arena cars have no light objects: their lamps sit on the body's ends.
            self.heads = [tuple(p) for p in boxes.get("head_lamps", [])]
            for p in boxes.get("brake_lamps", []):
                self.brakes.append(tuple(p))
                x = p[0]
                self.reverses.append((x - (0.2 if x > 0 else -0.2), p[1], p[2]))
        self.light_bar = child(t, "Light Bar")
        self.light_bar_boxes = boxes.get("light_bar", [])
        self.tracks = [c for c in t.get("children", []) if c["name"].startswith("Track")]
        self.track_size = boxes.get("track")
        self.main_rotor = child(t, "Main Rotor")
        self.tail_rotor = child(t, "Tail Rotor")
        self.main_rotor_span = boxes.get("main_rotor_span")
        self.tail_rotor_span = boxes.get("tail_rotor_span")
        self.sledge = child(t, "Sledge")
        self.skids = boxes.get("skids", [])
        self.cross_tubes = boxes.get("cross_tubes", [])


# ---- materials ----------------------------------------------------------------------------------

class Mats:
    def __init__(self, lay):
        self.paint = material("paint", lay.paint, roughness=0.35, metallic=0.3)
        self.trim = material("trim", lay.trim, roughness=0.5)
        self.glass = material("glass", "#1d2833", roughness=0.1, metallic=0.5)
        self.head = material("headlight", "#fff6e0", emission="#fff5d8")
        self.brake = material("brakelight", "#c01010", emission="#a00000")
        self.reverse = material("reverselight", "#e8e8f0", emission="#000000")
        self.dark = material("dark", "#1a1a1c", roughness=0.8)
        self.tyre = material("tyre", "#161616", roughness=0.9)
        self.rim = material("rim", "#b4b8bd", metallic=0.8, roughness=0.3)
        self.chrome = material("chrome", "#d0d4d8", metallic=0.9, roughness=0.2)
        self.grille = material("grille", "#0e0e10", roughness=0.7)
        self.plate = material("plate", "#f0f0e8", roughness=0.5)
        self.indicator = material("indicator", "#ff9a10", emission="#3a2000")


# ---- shared parts ---------------------------------------------------------------------------------

def wheel(m, key, centre, radius, width, segments=20, style="car"):
    """A tyre with a rim, its node at the wheel centre, axle along X."""
    n = Node("Wheel_" + key, centre)
    side = -1 if key.endswith("L") else 1
    hw, r = width / 2, radius
    rim_r = r * (0.62 if style == "car" else 0.55)
    bulge = r * 0.08
    tread = [(rim_r, -hw), (r - bulge, -hw), (r, -hw * 0.6), (r, hw * 0.6), (r - bulge, hw),
             (rim_r, hw)]
    t = blib.lathe(m.tyre, tread, segments, "X", closed_ends=False)
    if side < 0:
        t.transform(blib.Matrix.Scale(-1, 4, (1, 0, 0)))
        blib.bmesh.ops.reverse_faces(t.bm, faces=list(t.bm.faces))
    n.add(t.move(centre))
    # The rim: a dished face on the outer side, a hub in the middle, a plain back.
    o = side * hw
    dish = [(rim_r, o), (rim_r * 0.85, o - side * 0.03), (rim_r * 0.35, o - side * 0.06),
            (rim_r * 0.2, o - side * 0.01), (0, o - side * 0.01)]
    prof = [(0, -o), (rim_r, -o)] + dish if side > 0 else [(0, -o), (rim_r, -o)] + dish
    rim = blib.lathe([m.rim, m.rim, m.rim, m.chrome, m.chrome, m.chrome], prof, segments, "X")
    n.add(rim.move(centre))
    if style != "car":
        # Lugs round the tread of off-road and monster tyres.
        count = 10 if r > 0.6 else 8
        for k in range(count):
            a = 2 * math.pi * k / count
            lug = box(m.tyre, (width * 0.8, r * 0.09, r * 0.22), (0, r, 0), bevel=0.01, segments=1)
            lug.rotate(math.degrees(a), "X")
            n.add(lug.move(centre))
    return n


def lamp(mat, centre, size, bevel=0.02):
    return box(mat, size, centre, bevel=bevel, segments=1)


def lamps(body, m, lay, front_z, rear_z, scale=1.0):
    """Head, brake and reverse lamps where the template's lights are, on the body's ends."""
    for (x, y, _z) in lay.heads:
        body.add(lamp(m.head, (x, y, front_z), (0.34 * scale, 0.13 * scale, 0.08)))
    for (x, y, _z) in lay.brakes:
        body.add(lamp(m.brake, (x, y, rear_z), (0.3 * scale, 0.13 * scale, 0.08)))
    for (x, y, _z) in lay.reverses:
        body.add(lamp(m.reverse, (x, y - 0.1 * scale, rear_z), (0.14 * scale, 0.07 * scale, 0.06)))


def siren(body, m, lay):
    bar = lay.light_bar
    if not bar:
        return
    bx, by, bz = pos(bar)
    parts = lay.light_bar_boxes
    base = parts[0]["size"]
    body.add(box(m.dark, (base[0], base[1], base[2]), (bx, by, bz), bevel=0.03))
    reds, blues = [], []
    for p in parts[1:]:
        colour = p["color"].lower()
        x = bx + p["position"][0]
        (reds if colour.startswith("#ff1a") else blues).append((x, p))
    m_red = material("siren_red", "#ff2020", emission="#ff1a1a")
    m_blue = material("siren_blue", blues[0][1]["color"] if blues else "#2040ff",
                      emission=blues[0][1]["color"] if blues else "#1a4dff")
    for (x, p), mat in [(r, m_red) for r in reds] + [(b, m_blue) for b in blues]:
        s = p["size"]
        body.add(box(mat, (s[0] * 0.9, s[1], s[2] * 0.9), (x, by + 0.04, bz), bevel=0.04, segments=2))


def arches_profile(z0, z1, y0, y1, nose, tail, wheels, gap=0.06, hood=None):
    """A body's side profile: flat underside cut by wheel arches, rounded ends, the hood
    rising from the nose to the belt line."""
    h = y1 - y0
    pts = [(z0 + 0.12, y0)]
    for (_k, (x, wy, wz), r, _w) in sorted(wheels, key=lambda w: w[1][2]):
        if x > 0:
            continue
        R = r + gap
        if wy + R <= y0 + 0.03:
            continue
        s = max(-0.99, min(0.99, (y0 - wy) / R))
        t0 = math.asin(s)
        for i in range(9):
            t = (math.pi - t0) + (t0 - (math.pi - t0)) * i / 8
            pts.append((wz + R * math.cos(t), max(y0, wy + R * math.sin(t))))
    pts += [(z1 - 0.12, y0), (z1, y0 + h * 0.25), (z1, y0 + h * nose)]
    hood = hood if hood is not None else 0.35
    pts += [(z1 - hood, y1), (z0 + 0.2, y1), (z0, y0 + h * tail)]
    return pts


def greenhouse(m, look, half_w, z_front, z_back, y_base, y_roof, glass=True):
    """The cabin over the belt line: leaning glass at both ends, windows inset on every side."""
    ws, rear = look.get("windscreen", 0.5), look.get("rear", 0.4)
    prof = [(z_back - rear * 0.5, y_base), (z_front + ws * 0.5, y_base),
            (z_front - ws * 0.5, y_roof), (z_back + rear * 0.5, y_roof)]
    p = prism(m.paint, prof, -half_w, half_w, taper=look.get("taper", 0.1))
    p.bevel(0.05, 2)
    if glass:
        for d in ((1, 0, 0), (-1, 0, 0)):
            p.inset(p.largest_facing(d, 0.7), m.glass, 0.06, -0.008)
        p.inset(p.largest_facing((0, 0.6, 0.8), 0.35, 0.95), m.glass, 0.05, -0.008)
        p.inset(p.largest_facing((0, 0.6, -0.8), 0.35, 0.95), m.glass, 0.05, -0.008)
    return p


# ---- body styles ----------------------------------------------------------------------------------

def car_body(m, lay, look, body):
    w, h, l = lay.body["size"]
    y0 = lay.body["position"][1] - h / 2
    y1 = y0 + h
    z0, z1 = -l / 2, l / 2
    prof = arches_profile(z0, z1, y0, y1, look["nose"], look["tail"], lay.wheels,
                          hood=min(0.6, l * 0.12))
    shell = prism(m.paint, prof, -w / 2, w / 2, taper=0.05, taper_from=y0 + h * 0.6)
    shell.bevel(0.07, 3)
    body.add(shell)
    cw, ch, cl = lay.cabin["size"]
    cz = lay.cabin["position"][2]
    back = look.get("cabin_back")
    z_back = (z0 + 0.25 + back) if back is not None else cz - cl / 2
    body.add(greenhouse(m, look, cw / 2, cz + cl / 2, z_back, y1 - 0.03, y1 + ch))
    # Pillars between the side windows: one on a coupe or saloon, two on a long glass-house.
    z_front = cz + cl / 2
    span = z_front - z_back
    pillars = [z_back + span * 0.5] if back is None else [z_back + span * 0.36, z_back + span * 0.68]
    taper = look.get("taper", 0.1)
    for zp in pillars:
        for sx in (-1, 1):
            body.add(box(m.paint, (0.03, ch * 0.86, 0.1), (sx * (cw / 2 - taper * 0.5 + 0.004), y1 + ch * 0.47, zp)))
    # Bumpers, grille, plates, sills and mirrors.
    bump_y = y0 + h * 0.22
    body.add(box(m.trim if look.get("arena") else m.dark, (w * 0.96, h * 0.22, 0.16), (0, bump_y, z1 - 0.02), bevel=0.05))
    body.add(box(m.dark, (w * 0.96, h * 0.22, 0.16), (0, bump_y, z0 + 0.02), bevel=0.05))
    body.add(box(m.grille, (w * 0.42, h * 0.18, 0.05), (0, y0 + h * (look["nose"] - 0.25), z1 + 0.005), bevel=0.015, segments=1))
    body.add(box(m.plate, (0.42, 0.1, 0.03), (0, y0 + h * 0.45, z0 - 0.005), bevel=0.01, segments=1))
    for sx in (-1, 1):
        body.add(box(m.dark, (0.05, 0.08, 0.16), (sx * (cw / 2 + 0.04), y1 + 0.1, cz + cl / 2 + 0.1), bevel=0.02, segments=1))
        body.add(box(m.dark, (0.04, h * 0.12, l * 0.42), (sx * (w / 2 + 0.005), y0 + h * 0.08, (lay.wheels[0][1][2] + lay.wheels[-1][1][2]) / 2), bevel=0.015, segments=1))
        # An indicator at each corner.
        body.add(box(m.indicator, (0.04, 0.06, 0.14), (sx * (w / 2 - 0.02), y0 + h * 0.55, z1 - 0.3), bevel=0.015, segments=1))
    lamps(body, m, lay, z1 - 0.02, z0 + 0.02)
    if look.get("spoiler"):
        body.add(box(m.trim, (w * 0.9, 0.05, 0.3), (0, y1 + 0.22, z0 + 0.2), bevel=0.02))
        for sx in (-0.35, 0.35):
            body.add(box(m.trim, (0.05, 0.22, 0.12), (sx * w, y1 + 0.1, z0 + 0.22), bevel=0.01, segments=1))
    if look.get("stripes"):
        for sx in (-0.12, 0.12):
            s = box(m.trim, (0.14, 0.01, l * 0.55), (sx * w, y1 + 0.004, z1 - l * 0.28), bevel=0.0)
            body.add(s)
    if look.get("flares"):
        for (_k, (x, wy, wz), r, ww) in lay.wheels:
            sx = 1 if x > 0 else -1
            body.add(box(m.dark, (0.08, 0.1, r * 2.3), (sx * (w / 2 + 0.02), max(wy + r + 0.07, y0 + 0.08), wz), bevel=0.03))
    if look.get("spare"):
        r = lay.wheels[0][2] * 0.85
        tyre = blib.lathe(m.tyre, [(r * 0.55, -0.12), (r, -0.1), (r, 0.1), (r * 0.55, 0.12)], 16, "Z")
        body.add(tyre.move((0, y0 + h * 0.62, z0 - 0.14)))
        body.add(cylinder(m.rim, r * 0.55, 0.2, "Z", (0, y0 + h * 0.62, z0 - 0.14), 12))
    if look.get("bullbar"):
        for sx in (-1, 1):
            body.add(cylinder(m.chrome, 0.035, h * 0.8, "Y", (sx * w * 0.3, y0 + h * 0.45, z1 + 0.14), 8))
        body.add(cylinder(m.chrome, 0.035, w * 0.7, "X", (0, y0 + h * 0.85, z1 + 0.14), 8))
        body.add(cylinder(m.chrome, 0.035, w * 0.7, "X", (0, y0 + h * 0.35, z1 + 0.14), 8))
    if look.get("roof_rack"):
        top = y1 + ch + 0.06
        zr = ((cz + cl / 2) + z_back) / 2
        for sx in (-1, 1):
            body.add(box(m.dark, (0.05, 0.05, cl * 0.8), (sx * (cw / 2 - 0.2), top, zr), bevel=0.01, segments=1))
        for k in range(4):
            body.add(box(m.dark, (cw - 0.3, 0.03, 0.04), (0, top + 0.02, zr - cl * 0.35 + k * cl * 0.23), bevel=0.0))
    if look.get("arena"):
        # A push bar and a roll cage: arena cars are built to shove.
        body.add(box(m.dark, (w * 1.05, 0.22, 0.22), (0, y0 + h * 0.3, z1 + 0.1), bevel=0.05))
        for sx in (-1, 1):
            body.add(cylinder(m.dark, 0.04, 0.5, "Z", (sx * w * 0.35, y0 + h * 0.3, z1 - 0.1), 8))
    siren(body, m, lay)
    if lay.light_bar:
        # Doors in the trim colour, as emergency cars wear them.
        zc = (lay.wheels[0][1][2] + lay.wheels[-1][1][2]) / 2
        for sx in (-1, 1):
            body.add(box(m.trim, (0.02, h * 0.45, l * 0.36), (sx * (w / 2 - 0.025 + 0.02), y0 + h * 0.55, zc + 0.1), bevel=0.0))


def ambulance_body(m, lay, look, body):
    w, h, l = lay.body["size"]
    y0 = lay.body["position"][1] - h / 2
    y1 = y0 + h
    z0, z1 = -l / 2, l / 2
    prof = arches_profile(z0, z1, y0, y1, look["nose"], 1.0, lay.wheels, hood=l * 0.1)
    shell = prism(m.paint, prof, -w / 2, w / 2)
    shell.bevel(0.06, 3)
    body.add(shell)
    cw, ch, cl = lay.cabin["size"]
    cz = lay.cabin["position"][2]
    roof = y1 + ch
    # The cab: short, glazed.
    cab_front = z1 - l * 0.2
    cab_back = cab_front - l * 0.22
    body.add(greenhouse(m, dict(look, rear=0.0), w * 0.47, cab_front, cab_back, y1 - 0.03, roof - 0.1))
    # The box behind, a little wider and taller than the cab.
    mod = box(m.paint, (w * 0.98, roof - y1 + 0.05, cab_back - z0 + 0.1), (0, (roof + y1) / 2 + 0.02, (cab_back + z0) / 2 + 0.05), bevel=0.08, segments=2)
    for d in ((1, 0, 0), (-1, 0, 0)):
        f = mod.largest_facing(d)
        mod.inset(f, m.paint, 0.02, 0.0)
    body.add(mod)
    zc = (cab_back + z0) / 2
    for sx in (-1, 1):
        body.add(box(m.trim, (0.02, 0.18, cab_back - z0 - 0.2), (sx * (w * 0.49 + 0.005), y1 + 0.15, zc), bevel=0.0))
        # A cross on each side.
        body.add(box(m.trim, (0.02, 0.5, 0.16), (sx * (w * 0.49 + 0.01), y1 + 0.65, zc), bevel=0.0))
        body.add(box(m.trim, (0.02, 0.16, 0.5), (sx * (w * 0.49 + 0.01), y1 + 0.65, zc), bevel=0.0))
        body.add(box(m.glass, (0.02, 0.3, 0.6), (sx * (w * 0.49 + 0.005), y1 + 0.62, zc - 1.0), bevel=0.02, segments=1))
    body.add(box(m.glass, (0.5, 0.5, 0.02), (-w * 0.22, y1 + 0.6, z0 - 0.005), bevel=0.02, segments=1))
    body.add(box(m.glass, (0.5, 0.5, 0.02), (w * 0.22, y1 + 0.6, z0 - 0.005), bevel=0.02, segments=1))
    bump_y = y0 + h * 0.2
    body.add(box(m.dark, (w * 0.96, h * 0.2, 0.16), (0, bump_y, z1 - 0.02), bevel=0.05))
    body.add(box(m.dark, (w * 0.96, h * 0.2, 0.16), (0, bump_y, z0 + 0.02), bevel=0.05))
    body.add(box(m.grille, (w * 0.5, h * 0.2, 0.05), (0, y0 + h * 0.5, z1 + 0.005), bevel=0.015, segments=1))
    lamps(body, m, lay, z1 - 0.02, z0 + 0.02)
    siren(body, m, lay)


def monster_body(m, lay, look, body):
    w, h, l = lay.body["size"]
    y0 = lay.body["position"][1] - h / 2
    y1 = y0 + h
    z0, z1 = -l / 2, l / 2
    prof = [(z0 + 0.1, y0), (z1 - 0.15, y0), (z1, y0 + h * 0.3), (z1, y0 + h * look["nose"]),
            (z1 - 0.5, y1), (z0 + 0.05, y1), (z0, y1 - 0.05)]
    shell = prism(m.paint, prof, -w / 2, w / 2)
    shell.bevel(0.07, 3)
    body.add(shell)
    cw, ch, cl = lay.cabin["size"]
    cz = lay.cabin["position"][2]
    cab_front, cab_back = cz + cl * 0.55, cz - cl * 0.15
    body.add(greenhouse(m, look, cw / 2, cab_front, cab_back, y1 - 0.03, y1 + ch))
    # The load bed behind the cab: a dark floor with the body's sides as its walls.
    bed_len = cab_back - z0 - 0.3
    body.add(box(m.dark, (w - 0.2, 0.04, bed_len), (0, y1 + 0.005, z0 + 0.12 + bed_len / 2)))
    for sx in (-1, 1):
        body.add(box(m.paint, (0.1, 0.22, bed_len + 0.15), (sx * (w / 2 - 0.05), y1 + 0.1, z0 + 0.12 + bed_len / 2), bevel=0.03))
    body.add(box(m.paint, (w - 0.1, 0.22, 0.1), (0, y1 + 0.1, z0 + 0.1), bevel=0.03))
    # A roll bar over the bed.
    for sx in (-1, 1):
        body.add(cylinder(m.chrome, 0.05, ch * 0.9, "Y", (sx * (w / 2 - 0.2), y1 + ch * 0.45, cab_back - 0.35), 8))
    body.add(cylinder(m.chrome, 0.05, w - 0.4, "X", (0, y1 + ch * 0.9, cab_back - 0.35), 8))
    # The chassis the body rides on: frame rails, axles and the springs down to them.
    wy = lay.wheels[0][1][1]
    track = abs(lay.wheels[0][1][0])
    for sx in (-1, 1):
        body.add(box(m.dark, (0.16, 0.2, l * 0.9), (sx * w * 0.3, y0 - 0.1, 0)))
    for (_k, (x, _y, wz), r, ww) in lay.wheels:
        if x < 0:
            body.add(cylinder(m.dark, 0.1, 2 * track - 0.2, "X", (0, wy, wz), 10))
            body.add(box(m.dark, (0.5, 0.25, 0.3), (0, wy, wz), bevel=0.04))
        body.add(cylinder(material("spring", "#e0b020", roughness=0.4), 0.07, y0 - wy + 0.1, "Y", (x * 0.6, (y0 + wy) / 2, wz + 0.25), 8))
    bump_y = y0 + h * 0.25
    body.add(box(m.chrome, (w * 1.0, h * 0.22, 0.18), (0, bump_y, z1 + 0.02), bevel=0.06))
    body.add(box(m.chrome, (w * 1.0, h * 0.22, 0.18), (0, bump_y, z0 - 0.02), bevel=0.06))
    body.add(box(m.grille, (w * 0.5, h * 0.3, 0.05), (0, y0 + h * 0.55, z1 + 0.005), bevel=0.015, segments=1))
    lamps(body, m, lay, z1 - 0.02, z0 + 0.02, 1.2)
    if look.get("roof_lamps"):
        for k in range(4):
            x = (-1.5 + k) * cw * 0.18
            body.add(box(m.dark, (0.18, 0.16, 0.1), (x, y1 + ch + 0.1, cab_front - cl * 0.1), bevel=0.02, segments=1))
            body.add(box(m.head, (0.13, 0.11, 0.03), (x, y1 + ch + 0.1, cab_front - cl * 0.1 + 0.05), bevel=0.01, segments=1))
    if look.get("stripes"):
        for sx in (-1, 1):
            body.add(box(m.trim, (0.02, h * 0.16, l * 0.8), (sx * (w / 2 + 0.003), y0 + h * 0.55, 0)))


def tracked_body(m, lay, look, body, nodes):
    w, h, l = lay.body["size"]
    y0 = lay.body["position"][1] - h / 2
    y1 = y0 + h
    z0, z1 = -l / 2, l / 2
    hull_w = w * 0.78
    prof = [(z0 + 0.3, y0), (z1 - 0.6, y0), (z1, y0 + h * 0.5), (z1 - 0.2, y0 + h * 0.62),
            (z1 - 1.1, y1), (z0 + 0.2, y1), (z0, y1 - h * 0.3)]
    hull = prism(m.paint, prof, -hull_w / 2, hull_w / 2)
    hull.bevel(0.05, 2)
    body.add(hull)
    # Fenders over the tracks.
    tr = lay.tracks[0]
    tx = abs(pos(tr)[0])
    ts = lay.track_size
    ty = pos(tr)[1] + ts[1] / 2 + 0.04
    for sx in (-1, 1):
        body.add(box(m.paint, (ts[0] + 0.12, 0.06, l * 0.98), (sx * tx, ty, 0), bevel=0.02))
        body.add(box(m.paint, ((tx - hull_w / 2) * 2 + 0.1, 0.3, l * 0.9), (sx * (hull_w / 2 + (tx - hull_w / 2) / 2 - 0.05), ty - 0.12, 0)))
    if look.get("turret"):
        tz = -l * 0.05
        tur = prism(m.paint, [(tz - 1.1, y1 - 0.02), (tz + 0.9, y1 - 0.02), (tz + 1.2, y1 + 0.25),
                              (tz + 0.9, y1 + 0.6), (tz - 1.0, y1 + 0.6), (tz - 1.2, y1 + 0.3)],
                    -w * 0.34, w * 0.34, taper=0.12)
        tur.bevel(0.06, 2)
        body.add(tur)
        body.add(cylinder(m.trim, 0.16, 0.5, "Z", (0, y1 + 0.3, tz + 1.3), 12, bevel=0.03))
        body.add(cylinder(m.trim, 0.08, 2.8, "Z", (0, y1 + 0.3, tz + 2.8), 10))
        body.add(cylinder(m.trim, 0.11, 0.4, "Z", (0, y1 + 0.3, tz + 4.1), 10, bevel=0.02))
        body.add(cylinder(m.trim, 0.3, 0.2, "Y", (-w * 0.15, y1 + 0.7, tz - 0.3), 12, bevel=0.04))
        # The driver's vision block on the glacis.
        body.add(box(m.glass, (0.5, 0.12, 0.05), (-hull_w * 0.25, y1 - 0.02, z1 - 1.0), bevel=0.02, segments=1))
    else:
        # A glazed cab and a dozer blade ahead of the tracks.
        cab = box(m.paint, (hull_w * 0.7, 0.9, 1.5), (0, y1 + 0.45, z0 + 1.4), bevel=0.06)
        for d in ((1, 0, 0), (-1, 0, 0), (0, 0, 1), (0, 0, -1)):
            cab.inset(cab.largest_facing(d), m.glass, 0.08, -0.01)
        body.add(cab)
        body.add(box(m.trim, (hull_w * 0.74, 0.08, 1.6), (0, y1 + 0.93, z0 + 1.4), bevel=0.03))
        body.add(box(m.dark, (0.4, 0.4, 0.8), (0, y1 + 0.2, z1 - 1.3), bevel=0.05))
        body.add(cylinder(m.dark, 0.07, 0.8, "Y", (hull_w * 0.3, y1 + 0.5, z1 - 1.4), 8))
        if look.get("blade"):
            # A curved dozer blade on two push arms, its edge at the ground.
            bz, by = z1 + 0.45, y0 - 0.3
            curve = [(bz - 0.15 * math.cos(a), by + 0.45 + 0.45 * math.sin(a)) for a in
                     [math.radians(d) for d in (-90, -45, 0, 45, 90)]]
            back = [(z - 0.12, y) for z, y in reversed(curve)]
            blade = prism(m.trim, curve + back, -w * 0.55, w * 0.55)
            blade.bevel(0.03, 1)
            body.add(blade)
            for sx in (-1, 1):
                body.add(box(m.dark, (0.12, 0.12, 0.9), (sx * hull_w * 0.4, y0 + 0.1, z1 - 0.05), bevel=0.02))
    lamps(body, m, lay, z1 - 0.18, z0 + 0.02)
    for tr in lay.tracks:
        tx, ty, tz = pos(tr)
        sx = 1 if tx > 0 else -1
        n = Node("Track_R" if sx > 0 else "Track_L", (tx, ty, tz))
        size = lay.track_size
        n.add(track_belt(m, (tx, ty, tz), size))
        # Road wheels between the end wheels (which are the vehicle's wheel nodes).
        wr = lay.wheels[0][2]
        zs = [w_[1][2] for w_ in lay.wheels]
        for k in range(1, 4):
            z = min(zs) + (max(zs) - min(zs)) * k / 4
            n.add(cylinder(m.rim, wr * 0.8, size[0] * 0.7, "X", (tx, ty - size[1] / 2 + wr * 0.8 + 0.05, z), 14, bevel=0.04))
        nodes.append(n)


def track_belt(m, centre, size):
    """A track: a belt looped round the wheels, open at the sides so the wheels show."""
    tw, th, tl = size
    cx, cy, cz = centre
    r = th / 2
    pts = []
    for i in range(9):  # front round end
        t = -math.pi / 2 + math.pi * i / 8
        pts.append((tl / 2 - r + r * math.cos(t), r * math.sin(t)))
    for i in range(9):
        t = math.pi / 2 + math.pi * i / 8
        pts.append((-tl / 2 + r + r * math.cos(t), r * math.sin(t)))
    p = Piece(m.tyre)
    inner = [(z * (1 - 0.1 / (tl / 2)), y * (1 - 0.1 / r)) for z, y in pts]
    rings = []
    for x, loop in ((-tw / 2, pts), (tw / 2, pts), (tw / 2, inner), (-tw / 2, inner)):
        rings.append(p.verts([(cx + x, cy + y, cz + z) for z, y in loop]))
    n = len(pts)
    for a in range(4):
        b = (a + 1) % 4
        for i in range(n):
            j = (i + 1) % n
            p.face([rings[a][i], rings[a][j], rings[b][j], rings[b][i]])
    blib.bmesh.ops.recalc_face_normals(p.bm, faces=list(p.bm.faces))
    return p


def heli_body(m, lay, look, body, nodes):
    w, h, _ = lay.body["size"]
    main = lay.body
    l = main["size"][2] / 0.75
    zc = main["position"][2]
    z1 = zc + l * 0.45 + 0.1
    z0 = zc - l * 0.4
    prof = [(z0 + 0.3, 0.1), (z1 - 0.8, 0.0), (z1 - 0.2, h * 0.2), (z1, h * 0.45),
            (z1 - 0.35, h * 0.78), (z1 - 1.2, h), (z0 + 0.5, h * 0.98), (z0, h * 0.7), (z0, h * 0.35)]
    pod = prism(m.paint, prof, -w / 2, w / 2, taper=0.25, taper_from=h * 0.5)
    pod.bevel(0.22, 3)
    pod.inset(pod.largest_facing((0, 0.4, 0.9), 0.4, 0.95), m.glass, 0.06, -0.01)
    pod.inset(pod.largest_facing((0, -0.3, 0.95), 0.4), m.glass, 0.06, -0.01)
    body.add(pod)
    for sx in (-1, 1):
        body.add(box(m.glass, (0.03, h * 0.38, l * 0.26), (sx * (w / 2 - 0.06), h * 0.62, z1 - l * 0.33), bevel=0.05, segments=2))
        body.add(box(m.glass, (0.03, h * 0.3, l * 0.14), (sx * (w / 2 - 0.07), h * 0.62, z1 - l * 0.58), bevel=0.04, segments=2))
    # The trim band along the sides.
    body.add(box(m.trim, (w * 1.005, 0.12, l * 0.55), (0, h * 0.3, zc), bevel=0.0))
    tail = lay.tail_rotor
    tz = pos(tail)[2]
    ty = pos(tail)[1] - 0.2
    # Tail boom: a tapered tube from the cabin back to the fin.
    boom = blib.lathe(m.paint, [(0, tz - 0.2), (0.13, tz - 0.2), (0.32, z0 + 0.3), (0, z0 + 0.3)], 12, "Z")
    boom.move((0, h * 0.62, 0))
    body.add(boom)
    fin = prism(m.trim, [(tz - 0.35, ty - 0.1), (tz + 0.35, ty - 0.1), (tz + 0.05, ty + 0.95), (tz - 0.3, ty + 1.0)], -0.04, 0.04)
    fin.bevel(0.02, 1)
    body.add(fin)
    body.add(box(m.trim, (1.1, 0.05, 0.3), (0, ty + 0.05, tz + 0.6), bevel=0.02, segments=1))
    # The engine housing behind the mast, and the mast.
    rx, ry, rz = pos(lay.main_rotor)
    body.add(box(m.paint, (w * 0.55, 0.4, l * 0.4), (0, h + 0.12, rz - 0.3), bevel=0.15, segments=2))
    body.add(cylinder(m.dark, 0.1, ry - h, "Y", (rx, (ry + h) / 2, rz), 10))
    body.add(box(m.dark, (0.2, 0.14, 0.3), (0, h * 0.9, z0 - 0.05), bevel=0.04))
    # Landing lights under the nose.
    for sx in (-1, 1):
        body.add(box(m.head, (0.16, 0.06, 0.16), (sx * w * 0.3, 0.04, z1 - 0.7), bevel=0.02, segments=1))
    body.add(box(m.brake, (0.05, 0.05, 0.05), (0, ty + 1.0, tz - 0.3), bevel=0.01, segments=1))
    # Struts down to the sledge.
    for sx in (-1, 1):
        for sz in (0.72, -0.72):
            body.add(box(m.dark, (0.08, 0.12, 0.08), (sx * 0.7, 0.02, sz), bevel=0.02, segments=1))
    # The rotors.
    rotor = Node("Rotor_Main", (rx, ry, rz))
    rotor.add(cylinder(m.dark, 0.18, 0.16, "Y", (rx, ry, rz), 12, bevel=0.04))
    blade_len = lay.main_rotor_span / 2
    for k in range(4):
        b = box(m.dark, (blade_len - 0.1, 0.04, 0.24), (blade_len / 2 + 0.1, ry, 0), bevel=0.015, segments=1)
        b.rotate(90 * k + 45, "Y", (0, ry, 0))
        rotor.add(b.move((rx, 0, rz)))
    nodes.append(rotor)
    tx_, ty_, tz_ = pos(tail)
    tail_node = Node("Rotor_Tail", (tx_, ty_, tz_))
    tail_node.add(cylinder(m.dark, 0.08, 0.1, "X", (tx_, ty_, tz_), 10))
    tl = lay.tail_rotor_span / 2
    for k in range(2):
        b = box(m.dark, (0.03, tl * 2 - 0.05, 0.12), (tx_ + 0.02, ty_, tz_), bevel=0.01, segments=1)
        b.rotate(90 * k, "X", (tx_, ty_, tz_))
        tail_node.add(b)
    nodes.append(tail_node)
    sl = lay.sledge
    sx_, sy_, sz_ = pos(sl)
    sledge = Node("Sledge", (sx_, sy_, sz_))
    tube = material("tube", "#2a2a2a", roughness=0.5)
    for p in lay.skids:
        px, py, pz = p["position"]
        length = p["size"][2]
        c = (sx_ + px, sy_ + py, sz_ + pz)
        sledge.add(cylinder(tube, 0.045, length - 0.3, "Z", (c[0], c[1], c[2] - 0.15), 8))
        # The skid turns up at its front.
        tip = cylinder(tube, 0.045, 0.4, "Z", (c[0], c[1], c[2] + length / 2 - 0.3 + 0.17), 8)
        tip.rotate(-35, "X", (c[0], c[1], c[2] + length / 2 - 0.3))
        sledge.add(tip)
    for p in lay.cross_tubes:
        px, py, pz = p["position"]
        c = (sx_ + px, sy_ + py, sz_ + pz)
        sledge.add(cylinder(tube, 0.035, p["size"][0], "X", c, 8))
        for s in (-1, 1):
            sledge.add(cylinder(tube, 0.035, 0.32, "Y", (c[0] + s * p["size"][0] / 2, c[1] + 0.1, c[2]), 8))
    nodes.append(sledge)


def van_body(m, lay, look, body, kind):
    w, h, l = lay.body["size"]
    y0 = lay.body["position"][1] - h / 2
    y1 = y0 + h
    z0, z1 = -l / 2, l / 2
    if kind == "truck":
        cab_len = 2.0
        cab_top = lay.cabin["position"][1] + lay.cabin["size"][1] / 2
        # Cab: a rounded box with a glazed front, the cargo box behind it.
        cab = prism(m.paint, [(z1 - cab_len, y0 + 0.3), (z1, y0 + 0.3), (z1, y0 + 1.3), (z1 - 0.25, cab_top - 0.4),
                              (z1 - 0.5, cab_top - 0.9), (z1 - cab_len, cab_top - 0.9)], -w / 2, w / 2, taper=0.08)
        cab.bevel(0.1, 3)
        cab.inset(cab.largest_facing((0, 0.3, 0.95), 0.5), m.glass, 0.1, -0.01)
        for d in ((1, 0, 0), (-1, 0, 0)):
            f = cab.largest_facing(d)
            cab.inset(f, m.paint, 0.05, 0.0)
        body.add(cab)
        for sx in (-1, 1):
            body.add(box(m.glass, (0.03, 0.55, 0.7), (sx * (w / 2 - 0.03), y0 + 1.75, z1 - 0.75), bevel=0.03, segments=1))
        cargo = box(material("cargo", "#e8e6e0", roughness=0.6), (w, cab_top - y0 - 0.6, l - cab_len - 0.2),
                    (0, (cab_top + y0 + 0.6) / 2, z0 + (l - cab_len - 0.2) / 2), bevel=0.06)
        body.add(cargo)
        body.add(box(m.paint, (w + 0.02, 0.5, l - cab_len - 0.4), (0, y0 + 1.4, z0 + (l - cab_len - 0.2) / 2), bevel=0.0))
        body.add(box(m.dark, (w * 0.8, 0.3, l * 0.95), (0, y0 + 0.45, 0)))
        body.add(box(m.dark, (w, 0.3, 0.2), (0, y0 + 0.45, z1 - 0.05), bevel=0.05))
        body.add(box(m.grille, (w * 0.6, 0.4, 0.05), (0, y0 + 0.85, z1 + 0.005), bevel=0.02, segments=1))
        lamp_y = y0 + 0.6
    else:
        prof = arches_profile(z0, z1, y0, y1, 0.45 if kind == "van" else 1.0, 1.0, lay.wheels, hood=0.1)
        if kind == "van":
            # A short bonnet, then the windscreen leaning back to the roof.
            prof[-3:-2] = [(z1 - 0.45, y0 + h * 0.52), (z1 - 1.35, y1)]
        shell = prism(m.paint, prof, -w / 2, w / 2)
        shell.bevel(0.1 if kind == "van" else 0.12, 3)
        if kind == "van":
            shell.inset(shell.largest_facing((0, 0.67, 0.74), 0.9), m.glass, 0.08, -0.01)
        else:
            body.add(box(m.glass, (w * 0.88, h * 0.42, 0.03), (0, y1 - 0.25 - h * 0.21, z1 + 0.005), bevel=0.05, segments=1))
        body.add(shell)
        band_y = y1 - (0.45 if kind == "van" else 0.65)
        band_h = 0.45 if kind == "van" else 0.9
        count = 2 if kind == "van" else 6
        span = (l - (1.8 if kind == "van" else 1.4))
        for sx in (-1, 1):
            for k in range(count):
                if kind == "van" and k == 1 and sx < 0:
                    continue
                seg = span / count
                zc = z1 - (1.4 if kind == "van" else 1.0) - seg * (k + 0.5)
                body.add(box(m.glass, (0.03, band_h, seg - 0.12), (sx * (w / 2 + 0.005), band_y, zc), bevel=0.01, segments=1))
        body.add(box(m.glass, (w * 0.7, band_h * 0.8, 0.03), (0, band_y, z0 + 0.01), bevel=0.04, segments=1))
        bump_y = y0 + 0.12
        body.add(box(m.dark, (w * 0.98, 0.24, 0.16), (0, bump_y, z1 - 0.02), bevel=0.05))
        body.add(box(m.dark, (w * 0.98, 0.24, 0.16), (0, bump_y, z0 + 0.02), bevel=0.05))
        body.add(box(m.grille, (w * 0.45, 0.18, 0.05), (0, y0 + 0.35, z1 + 0.005), bevel=0.015, segments=1))
        if kind == "bus":
            body.add(box(material("sign", "#101010", emission="#3a2a00"), (w * 0.6, 0.22, 0.04), (0, y1 - 0.2, z1 - 0.01), bevel=0.02, segments=1))
            body.add(box(m.dark, (0.03, 1.4, 0.9), (w / 2 - 0.01, y0 + 1.0, z1 - 1.3), bevel=0.02, segments=1))
        lamp_y = y0 + 0.45
    for sx in (-1, 1):
        body.add(lamp(m.head, (sx * (w / 2 - 0.3), lamp_y, z1 - 0.01), (0.34, 0.16, 0.08)))
        body.add(lamp(m.brake, (sx * (w / 2 - 0.3), lamp_y, z0 + 0.01), (0.3, 0.16, 0.08)))
        body.add(lamp(m.reverse, (sx * (w / 2 - 0.55), lamp_y, z0 + 0.01), (0.12, 0.1, 0.06)))
        body.add(box(m.indicator, (0.04, 0.08, 0.14), (sx * (w / 2), lamp_y, z1 - 0.2), bevel=0.015, segments=1))


# ---- the model --------------------------------------------------------------------------------------

def build(path):
    t = load_template(path)
    name = t["name"]
    look = VEHICLES[name]
    lay = Layout(t, load_boxes(path))
    blib.clear_materials()
    m = Mats(lay)
    body = Node("Body")
    nodes = [body]
    style = look["style"]
    if style == "car":
        car_body(m, lay, look, body)
    elif style == "ambulance":
        ambulance_body(m, lay, look, body)
    elif style == "monster":
        monster_body(m, lay, look, body)
    elif style == "tracked":
        tracked_body(m, lay, look, body, nodes)
    elif style == "heli":
        heli_body(m, lay, look, body, nodes)
    else:
        van_body(m, lay, look, body, style)
    if style != "heli":
        wstyle = "car" if style in ("car", "van", "bus", "truck") and not look.get("spare") else "offroad"
        if style == "tracked":
            wstyle = "car"
        # Traffic comes fourteen at a time: rounder wheels are for the player's vehicle.
        segs = 22 if style == "monster" else (12 if path.startswith("Traffic/") else 18)
        for key, centre, radius, width in lay.wheels:
            nodes.append(wheel(m, key, centre, radius, width, segs, wstyle))
    return nodes


if __name__ == "__main__":
    blib.main(build)
