"""Writes the helicopter scene (data/scenes/Helicopter.json): an island in the sea with
hills, a town of flat roofs and landing pads, coins hung in the air along flight paths and
laid on the ground, batteries on the pads, the sea level that altitudes are measured from,
the spawner (free roam), the scene's start-up for the "Heli" layout and the in-game display.
Placement is seeded, so running this again writes the same file.

    python3 tools/gen/heli_scene.py
"""
import math
import random

from common import box_collider, mesh, obj, part, r, spawner_rules, template, write
import dressing
import heli_images
import traffic

ISLAND = 480          # m across
SEA = 2000            # m across
GROUND_Y = 2.0        # the island's surface above the sea
HOME = (0, GROUND_Y, 0)
# Landing pads: name, centre, height of the deck above the ground, size.
PADS = [
    ("Home Pad", (0, 0), 0.3, 14),
    ("Harbour Pad", (150, -170), 0.3, 12),
    ("Hill Pad", (-140, 120), 26.0, 12),
    ("Tower Pad", (110, 130), 34.0, 10),
    ("Lighthouse Pad", (-190, -160), 18.0, 10),
]
# Footprints (x, z, half-size) of everything standing on the island, so that no ground
# pick-up is buried in a hill or a house.
FOOTPRINTS = []
PICKUP_NAMES = {"Battery": "Battery", "TwentyFiveCoins": "Coins 25", "FiftyCoins": "Coins 50",
                "HundredCoins": "Coins 100", "FiveHundredCoins": "Coins 500"}


def render_objects():
    return [
        obj("Render Settings", components=[{
            "type": "RenderSettings", "sky_color": "#5a8fd8", "horizon_color": "#d4e2ee",
            "ambient_color": "#74787f", "fog": True, "fog_color": "#cdd8e2", "fog_start": 250,
            "fog_end": 700, "draw_distance": 720}]),
        obj("Sun", rotation=(45, -35, 0), components=[
            {"type": "Light", "light_type": "directional", "color": "#fff4e0", "intensity": 1.0},
            {"type": "LensFlare", "size": 0.12, "brightness": 0.7}]),
        # The spawner leaves this scene's camera alone; HeliCamera points it at the helicopter.
        obj("Main Camera", (0, 10, -16), tag="MainCamera", components=[
            {"type": "Camera", "field_of_view": 60, "far_clip": 1200},
            {"type": "ChaseCamera", "distance": 16, "height": 6, "reverse_look": False,
             "look_height": 1.5, "rotation_damping": 2, "height_damping": 3},
            {"type": "HeliCamera", "distance": 16, "height": 6}]),
    ]


def sea():
    # The water's surface is the sea level; its collider keeps a ditched helicopter afloat.
    tiles = range(-SEA // 2 + 100, SEA // 2, 200)
    return obj("WaterLevel", (0, 0, 0), [
        {"type": "WaterLevel"},
        box_collider((SEA, 2, SEA), (0, -1, 0)),
        mesh([part("box", (200, 0.02, 200), (x, -0.01, z), "#2f6f9a") for x in tiles for z in tiles])],
        layer="Terrain")


# The sea ends in invisible walls this high, far out in the fog: nothing flies or drifts
# off the edge of the world.
EDGE_WALL_H = 1200


def edge_walls():
    half, t = SEA / 2, 20
    walls = []
    for i, (size, at) in enumerate((((SEA + 2 * t, EDGE_WALL_H, t), (0, half + t / 2)),
                                    ((SEA + 2 * t, EDGE_WALL_H, t), (0, -half - t / 2)),
                                    ((t, EDGE_WALL_H, SEA), (half + t / 2, 0)),
                                    ((t, EDGE_WALL_H, SEA), (-half - t / 2, 0)))):
        walls.append(obj(f"Wall {i}", (at[0], EDGE_WALL_H / 2 - 2, at[1]),
                         [box_collider(size)], layer="Terrain"))
    return obj("Edge Walls", children=walls)


def island(rng):
    tiles = range(-ISLAND // 2 + 30, ISLAND // 2, 60)
    ground = obj("Ground", (0, GROUND_Y / 2, 0), [
        box_collider((ISLAND, GROUND_Y, ISLAND)),
        mesh([part("box", (60, GROUND_Y, 60), (x, 0, z), rng.choice(["#6f9a3c", "#679236", "#74a040"]))
              for x in tiles for z in tiles] +
             [part("box", (ISLAND + 16, 0.6, ISLAND + 16), (0, -GROUND_Y / 2 + 0.3, 0), "#d8c890")])],
        layer="Terrain")
    hills = []
    for i in range(9):
        x, z = rng.uniform(-200, 200), rng.uniform(-200, 200)
        if abs(x) < 50 and abs(z) < 50:
            x += 90
        s = rng.uniform(30, 60)
        h = rng.uniform(8, 16)
        # Mesas of three tiers, each narrower and lower than the one beneath.
        tiers = []
        y = 0.0
        for k, (scale, share) in enumerate(((1.0, 0.5), (0.7, 0.3), (0.4, 0.2))):
            th = h * share
            size = (s * scale, th, s * scale * rng.uniform(0.8, 1.2))
            tiers.append(obj(f"Tier {k}", (0, y + th / 2, 0), [
                box_collider(size),
                mesh([part("box", size, (0, 0, 0), rng.choice(["#5b8a32", "#4f7d2c", "#6a9440", "#7a6a4a"]))])],
                layer="Terrain"))
            y += th
        FOOTPRINTS.append((x, z, s * 0.7))
        hills.append(obj(f"Hill {i}", (x, GROUND_Y, z), children=tiers,
                         rotation=(0, rng.uniform(0, 90), 0)))
    town = []
    for i in range(14):
        x, z = rng.uniform(40, 200), rng.uniform(-200, -40)
        w, d, h = rng.uniform(8, 16), rng.uniform(8, 16), rng.choice([6, 9, 12, 16, 22])
        FOOTPRINTS.append((x, z, max(w, d) * 0.75))
        town.append(obj(f"Building {i}", (x, GROUND_Y + h / 2, z), [
            box_collider((w, h, d)),
            mesh([part("box", (w, h, d), (0, 0, 0), rng.choice(["#c9c2b6", "#a89c8a", "#d8d0c4", "#8c8a86"])),
                  part("box", (w + 0.3, 0.3, d + 0.3), (0, h / 2, 0), "#5d5650")])], layer="Terrain"))
    return [ground, obj("Hills", children=hills), obj("Town", children=town)]


def pad(name, x, z, height, size):
    FOOTPRINTS.append((x, z, size * 0.75))
    # A deck on a pillar (or flat on the ground), with its H and a ring of lamps.
    deck_y = GROUND_Y + height
    parts = [part("box", (size, 0.4, size), (0, -0.2, 0), "#4a4d52"),
             part("box", (size - 1.5, 0.02, size - 1.5), (0, 0.01, 0), "#5c6066"),
             part("box", (0.6, 0.03, 4), (-1.1, 0.02, 0), "#f2c311"),
             part("box", (0.6, 0.03, 4), (1.1, 0.02, 0), "#f2c311"),
             part("box", (1.6, 0.03, 0.6), (0, 0.02, 0), "#f2c311")]
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(part("box", (0.3, 0.3, 0.3), (sx * size / 2.2, 0.15, sz * size / 2.2),
                              "#ffffff", emission="#f0e080"))
    comps = [box_collider((size, 0.4, size), (0, -0.2, 0)), mesh(parts)]
    children = []
    if height > 1:
        children.append(obj("Pillar", (0, -height / 2 - 0.4, 0), [
            box_collider((size * 0.4, height, size * 0.4)),
            mesh([part("box", (size * 0.4, height, size * 0.4), (0, 0, 0), "#8a8e94")])], layer="Terrain"))
    return obj(name, (x, deck_y, z), comps, children, layer="Terrain")


def pickup(tag, i, position, size=None):
    p = traffic.pickup(tag, f"{PICKUP_NAMES[tag]} {i}")
    p["transform"] = {"position": r(position)}
    if size:
        # Hung in the air, a pick-up is a target to fly through: a bigger catch volume.
        p["components"][0] = box_collider(size, trigger=True)
        p["transform"]["scale"] = [2, 2, 2]
    return p


def pickups(rng):
    items = []
    n = 0
    # Rings of coins in the air along three flight paths from the home pad.
    for heading, length, alt in ((20, 170, 18), (140, 210, 26), (260, 190, 14)):
        a = math.radians(heading)
        for k in range(1, 8):
            d = length * k / 7
            tag = "FiftyCoins" if k % 3 else "HundredCoins"
            if k == 7:
                tag = "FiveHundredCoins"
            items.append(pickup(tag, n, (math.sin(a) * d, GROUND_Y + alt + 4 * math.sin(k), math.cos(a) * d), (1.6, 1.6, 1.6)))
            n += 1
    # Coins on the ground, for a landing and a hop, clear of hills, houses and pads.
    placed = 0
    while placed < 16:
        x, z = rng.uniform(-200, 200), rng.uniform(-200, 200)
        if any(math.hypot(x - fx, z - fz) < size + 4 for fx, fz, size in FOOTPRINTS):
            continue
        tag = rng.choice(["TwentyFiveCoins", "TwentyFiveCoins", "FiftyCoins"])
        items.append(pickup(tag, n, (x, GROUND_Y + 0.9, z)))
        n += 1
        placed += 1
    # A battery on every pad but home, and two in the air.
    for name, (x, z), height, size in PADS[1:]:
        items.append(pickup("Battery", n, (x + size / 4, GROUND_Y + height + 0.9, z)))
        n += 1
    for position in ((-60, GROUND_Y + 30, 60), (80, GROUND_Y + 40, -90)):
        items.append(pickup("Battery", n, position, (1.6, 1.6, 1.6)))
        n += 1
    return obj("Pick-ups", children=items)


def main():
    heli_images.main()
    rng = random.Random("Helicopter")
    objects = render_objects() + [sea(), edge_walls()] + island(rng)
    objects.append(obj("Landing Pads", children=[pad(n, x, z, h, s) for n, (x, z), h, s in PADS]))
    objects.append(pickups(rng))
    dressing.dress_island(objects, FOOTPRINTS, GROUND_Y, ISLAND)
    objects += [
        obj("Vehicle List", components=[{"type": "VehicleList"}]),
        # On the home pad, facing north.
        obj("Spawner", (HOME[0], HOME[1] + 1.2, HOME[2]), components=[
            {"type": "SceneVehicleSpawner", "_gameType": "freeRoamMode", "_dayType": "day",
             **spawner_rules("freeRoamMode", "Helicopter")}]),
        obj("Scene", components=[{"type": "GamePlayScene", "Mode": "Heli"}]),
        obj("Heli Game Play Manager", components=[{"type": "HeliGamePlayManager"}]),
        template("UI/InGameUI"),
    ]
    write("scenes/Helicopter.json", {"objects": objects})


if __name__ == "__main__":
    main()
