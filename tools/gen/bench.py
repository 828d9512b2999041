"""Writes the benchmark highway (data/scenes/BenchHighway.json) and its templates
(data/resources/Bench/*.json): a kilometre of road with lamps and rails, the player's car
behind forty cars of traffic, trees beside the road and a still display. bench_frame and the
renderer's steady-frame and screenshot tests draw it, so it stays one fixed picture: the
traffic and the trees are a fixed sample, kept here as numbers, so frame figures stay
comparable from one change to the next.

    python3 tools/gen/bench.py
"""
from common import write

SEGMENT = 50.0  # m of road per Bench/Road
SEGMENTS = 20
WHITE_LINE, RAIL, POST, POLE = "#e8e8e8", "#b4b8bc", "#6c6f73", "#5a5d61"


def part(shape, size, position, color, emission=None, rotation=None):
    p = {"shape": shape, "size": size, "position": position, "color": color}
    if emission:
        p["emission"] = emission
    if rotation:
        p["rotation"] = rotation
    return p


def road():
    half = SEGMENT / 2
    parts = [part("box", [12, 0.2, SEGMENT], [0, -0.1, 0], "#38393d"),
             part("plane", [70, 0, SEGMENT], [41, -0.05, 0], "#4d7a3a"),
             part("plane", [70, 0, SEGMENT], [-41, -0.05, 0], "#4d7a3a"),
             part("plane", [0.15, 0, SEGMENT], [-5.85, 0.012, 0], WHITE_LINE),
             part("plane", [0.15, 0, SEGMENT], [5.85, 0.012, 0], WHITE_LINE)]
    for x in (-3, 0, 3):  # dashes between the four lanes
        parts += [part("plane", [0.15, 0, 3], [x, 0.012, -half + 5 + 10 * i], WHITE_LINE) for i in range(5)]
    for x in (-6.6, 6.6):  # a guard rail on posts
        parts.append(part("box", [0.08, 0.3, SEGMENT], [x, 0.6, 0], RAIL))
        parts += [part("box", [0.1, 0.7, 0.1], [x, 0.35, -half + 2.5 + 10 * i], POST) for i in range(5)]
    for side in (-1, 1):  # a street lamp leaning over the road
        parts += [part("cylinder", [0.2, 8, 0.2], [7.4 * side, 4, 0], POLE),
                  part("box", [2.2, 0.12, 0.12], [6.4 * side, 8, 0], POLE),
                  part("box", [0.6, 0.12, 0.3], [5.4 * side, 7.9, 0], "#fffbe6", "#fff2c0")]
    return {"name": "Road", "layer": "Road", "components": [{"type": "MeshRenderer", "parts": parts}]}


def light_child(name, position, components, rotation=None):
    t = {"position": position}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "transform": t, "components": components}


BRAKE_GLOW = [{"type": "Light", "color": "#ff2a1a", "range": 4, "intensity": 0.35},
              {"type": "TrailRenderer", "time": 0.3, "start_width": 0.16, "end_width": 0,
               "start_color": [1, 0.1, 0.05, 0.8], "end_color": [1, 0.1, 0.05, 0]}]
HEAD_BEAM = [{"type": "Light", "light_type": "spot", "color": "#fff2d0", "range": 30, "intensity": 1, "spot_angle": 50},
             {"type": "LensFlare", "size": 0.05, "brightness": 0.8}]
CLEARANCE = 0.25  # m under the body


def vehicle(name, layer, body, cabin, cabin_z, wheel, wheel_z, head_beams=False):
    """A box car: body (w, h, l) over four wheels of diameter wheel, a cabin (h, l) on top."""
    w, h, l = body
    body_y = CLEARANCE + h / 2
    head_y, brake_y = round(CLEARANCE + h * 0.7, 3), round(CLEARANCE + h * 0.75, 3)
    lamp_x, wheel_x = round(w / 2 - 0.3, 3), round(w / 2 - 0.05, 3)
    parts = [part("box", [w, h, l], [0, body_y, 0], "#ffffff"),
             part("box", [w - 0.15, cabin[0], cabin[1]], [0, CLEARANCE + h + cabin[0] / 2, cabin_z], "#c8d2dc")]
    for side in (-1, 1):
        parts += [part("cylinder", [wheel, 0.26, wheel], [side * wheel_x, wheel / 2, z], "#161616",
                       rotation=[0, 0, 90]) for z in (-wheel_z, wheel_z)]
        parts += [part("plane", [0.34, 0, 0.14], [side * lamp_x, head_y, l / 2 + 0.01], "#ffffff", "#fff5d8",
                       [90, 0, 0]),
                  part("plane", [0.34, 0, 0.14], [side * lamp_x, brake_y, -(l / 2 + 0.01)], "#ff2020", "#a00000",
                       [-90, 0, 0])]
    children = [light_child("Brake Light", [side * lamp_x, brake_y, -(l / 2 + 0.1)], BRAKE_GLOW) for side in (-1, 1)]
    if head_beams:
        children += [light_child("Head light", [side * lamp_x, head_y, l / 2 + 0.1], HEAD_BEAM, [8, 0, 0])
                     for side in (-1, 1)]
    return {"name": name, "layer": layer, "components": [{"type": "MeshRenderer", "parts": parts}],
            "children": children}


TREE = {"name": "Tree", "components": [{"type": "MeshRenderer", "parts": [
    part("cylinder", [0.4, 3, 0.4], [0, 1.5, 0], "#5b3e25"),
    part("sphere", [3.2, 3.8, 3.2], [0, 4.4, 0], "#2f6b2a")]}]}

# (template, x, z, colour): lanes at x = -4.5, -1.5, 1.5 and 4.5, a little off centre.
TRAFFIC = [
    ("Hatchback", -1.6587777150225635, 44.96, "#ecf0f1"), ("Truck", -4.474252682746645, 56.92, "#ecf0f1"),
    ("Hatchback", 4.610891509992323, 70.87, "#8e44ad"), ("Hatchback", 4.444632942377827, 86.23, "#ecf0f1"),
    ("Hatchback", -1.667257995681692, 104.94, "#27ae60"), ("Hatchback", 1.591778115775687, 119.35, "#27ae60"),
    ("Van", -4.652773688698015, 135.09, "#e67e22"), ("Van", 1.360793813864202, 143.73, "#8e44ad"),
    ("Hatchback", -4.394171653514875, 156.48, "#34495e"), ("Hatchback", 1.5377479508420073, 167.92, "#8e44ad"),
    ("Truck", -4.322127561956825, 175.02, "#8e44ad"), ("Hatchback", -4.675732228961112, 192.17, "#27ae60"),
    ("Van", 4.41383821283766, 208.53, "#e67e22"), ("Hatchback", 1.3090251712222354, 228.72, "#8e44ad"),
    ("Truck", -4.502522802177207, 240.41, "#ecf0f1"), ("Hatchback", -1.4046546481620823, 258.7, "#e67e22"),
    ("Van", 4.332232520480056, 270.95, "#8e44ad"), ("Van", 1.653353530576605, 283.38, "#e67e22"),
    ("Van", 1.5825586837986008, 303.2, "#34495e"), ("Van", 4.6830924815855965, 320.13, "#f1c40f"),
    ("Hatchback", -1.6072172532721858, 327.45, "#ecf0f1"), ("Truck", -1.5949013522805848, 333.65, "#c0392b"),
    ("Hatchback", 1.5439249741027987, 341.98, "#34495e"), ("Van", -4.51734251111885, 363.23, "#7f8c8d"),
    ("Truck", 4.457648006390146, 375.51, "#8e44ad"), ("Hatchback", -4.623756184973277, 391.65, "#ecf0f1"),
    ("Hatchback", -4.563978539107063, 404.7, "#c0392b"), ("Hatchback", -1.4853525248126258, 412.34, "#34495e"),
    ("Truck", -4.350267049050472, 428.16, "#e67e22"), ("Hatchback", 1.6821872095685886, 436.54, "#34495e"),
    ("Van", -4.360425229406154, 450.13, "#8e44ad"), ("Truck", 1.3343538646224662, 463.81, "#2e86c1"),
    ("Van", 1.4914487774039964, 481.81, "#f1c40f"), ("Hatchback", -1.3196057708501192, 496.07, "#7f8c8d"),
    ("Hatchback", -4.3967428161856255, 507.86, "#27ae60"), ("Hatchback", -4.421521285636879, 529.51, "#27ae60"),
    ("Van", -1.5577215320708218, 543.81, "#ecf0f1"), ("Hatchback", 1.5545767701358844, 558.33, "#ecf0f1"),
    ("Van", 4.5959492081502855, 577.23, "#ecf0f1"),
]
# (x, z, height scale)
TREES = [
    (-25.53, 337.78, 0.82), (-33.7, 448.63, 0.92), (23.42, 890.17, 1.39), (12.42, 97.05, 1.08),
    (16.13, 592.86, 1.34), (-24.38, 620.33, 1.28), (-35.04, 113.91, 1.03), (-24.34, 169.6, 1.27),
    (12.6, 898.86, 1.23), (22.04, 899.46, 1.23), (-39.79, 26.17, 1.15), (34.2, 138.87, 1.3),
    (29.72, 332.89, 1.13), (-10.64, 759.39, 1.24), (-25.8, 886.94, 1.06), (-34.78, 200.49, 0.95),
    (25.03, 725.5, 1.0), (35.03, 57.86, 1.24), (29.87, 774.29, 1.11), (-25.95, 497.33, 0.81),
    (33.3, 578.13, 1.27), (-15.17, 449.82, 1.24), (-19.78, 492.43, 1.13), (-36.5, 53.98, 0.91),
    (-33.17, 482.33, 1.14), (-23.3, 581.9, 1.1), (-30.78, 429.73, 1.12), (25.23, 235.27, 1.11),
    (37.68, 848.12, 0.92), (14.11, 115.54, 1.07),
]


def hud_rect(anchor_min, anchor_max, position, size):
    return {"type": "RectLayout", "anchor_min": anchor_min, "anchor_max": anchor_max,
            "anchored_position": position, "size_delta": size}


def hud_item(name, layout, look):
    return {"name": name, "layer": "UI", "components": [hud_rect(*layout), look]}


def text(value, size, align, color=None):
    t = {"type": "Text", "text": value, "font_size": size}
    if color:
        t["color"] = color
    t["alignment"] = align
    return t


# A display as a run shows it, with fixed numbers: the frame draws its text and images.
HUD_ITEMS = [
    hud_item("Top Bar", ([0, 1], [1, 1], [0, -30], [0, 60]), {"type": "Image", "color": [0.05, 0.07, 0.12, 0.6]}),
    hud_item("Score", ([0, 1], [0, 1], [160, -30], [280, 50]),
             text("SCORE 128450", 30, "middle_left", [1, 0.9, 0.4, 1])),
    hud_item("Coins", ([1, 1], [1, 1], [-150, -30], [260, 50]), text("2,310 coins", 28, "middle_right")),
    hud_item("Battery Frame", ([0.5, 1], [0.5, 1], [0, -30], [320, 26]),
             {"type": "Image", "color": [0.15, 0.15, 0.18, 0.9]}),
    hud_item("Battery", ([0.5, 1], [0.5, 1], [0, -30], [312, 18]),
             {"type": "Image", "color": [0.3, 0.9, 0.4, 1], "fill_amount": 0.72}),
    hud_item("Speed", ([1, 0], [1, 0], [-130, 60], [220, 80]), text("142 km/h", 44, "middle_right")),
    hud_item("Brake", ([0, 0], [0, 0], [90, 90], [130, 130]), {"type": "Image", "color": [1, 1, 1, 0.35]}),
    hud_item("Gas", ([0, 0], [0, 0], [240, 90], [130, 130]), {"type": "Image", "color": [1, 1, 1, 0.35]}),
]
HUD = {"name": "HUD", "layer": "UI", "components": [{"type": "Canvas", "reference_resolution": [1280, 720]}],
       "children": HUD_ITEMS}


def painted(template, name, position, colour):
    return {"template": f"Bench/{template}", "name": name, "transform": {"position": position},
            "components": [{"type": "MeshRenderer", "material": {"color": colour}}]}


def scene():
    objects = [
        {"name": "Render Settings", "components": [{"type": "RenderSettings", "sky_color": [0.24, 0.34, 0.62],
            "horizon_color": [0.92, 0.66, 0.48], "ambient_color": [0.42, 0.4, 0.46], "fog": True,
            "fog_color": [0.82, 0.62, 0.5], "fog_start": 150, "fog_end": 650, "draw_distance": 650}]},
        {"name": "Sun", "transform": {"rotation": [38, -30, 0]}, "components": [
            {"type": "Light", "light_type": "directional", "color": [1, 0.86, 0.7], "intensity": 0.85},
            {"type": "LensFlare", "size": 0.12, "brightness": 0.7, "color": [1, 0.8, 0.6, 1]}]},
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [1.5, 7, 13]}, "components": [
            {"type": "Camera", "field_of_view": 60, "far_clip": 1000},
            {"type": "ChaseCamera", "target": {"ref": "Player"}, "distance": 9, "height": 4, "reverse_look": False,
             "look_height": 2}]},
    ]
    objects += [{"template": "Bench/Road", "name": f"Road {i}", "transform": {"position": [0, 0, i * SEGMENT]}}
                for i in range(SEGMENTS)]
    objects.append(painted("PlayerCar", "Player", [1.5, 0, 20], "#d81e28"))
    objects += [painted(kind, f"Traffic {i}", [x, 0, z], colour) for i, (kind, x, z, colour) in enumerate(TRAFFIC)]
    objects += [{"template": "Bench/Tree", "name": f"Tree {i}",
                 "transform": {"position": [x, 0, z], "scale": [1, s, 1]}} for i, (x, z, s) in enumerate(TREES)]
    objects.append(HUD)
    return {"objects": objects}


player = vehicle("PlayerCar", "Vehicle", (1.85, 0.65, 4.2), (0.55, 2.1), -0.4, 0.66, 1.35, head_beams=True)
player["tag"] = "Player"
write("resources/Bench/PlayerCar.json", player)
write("resources/Bench/Hatchback.json",
      vehicle("Hatchback", "TrafficCar", (1.75, 0.7, 3.9), (0.6, 2.0), -0.3, 0.62, 1.2))
write("resources/Bench/Van.json", vehicle("Van", "TrafficCar", (1.95, 1.25, 4.8), (0.5, 1.2), 1.4, 0.7, 1.65))
write("resources/Bench/Truck.json", vehicle("Truck", "TrafficCar", (2.4, 2.3, 7.5), (0.4, 1.6), 2.6, 0.95, 3.0))
write("resources/Bench/Road.json", road())
write("resources/Bench/Tree.json", TREE)
write("scenes/BenchHighway.json", scene())
