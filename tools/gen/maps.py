"""Writes the highway and free-ride maps (data/scenes/*_Highway.json, *_FreeRide.json).

A highway map is a loop of road segments laid end to end over ROAD_LENGTH units that the
road pool keeps moving ahead of the player, each segment carrying its own scenery, with the
traffic, coin and pick-up pools, the spawner and the in-game display. Scenery is placed
with a seeded generator per map, so running this again writes the same files.

    python3 tools/gen/maps.py
"""
import random

from common import box_collider, mesh, obj, part, r, ref, spawner_rules, template, write
import dressing
import traffic

ROAD_LENGTH = 241.4
SEGMENTS = 4
SEGMENT = ROAD_LENGTH / SEGMENTS
LANES = [-2.2, 0.0, 2.2]
ROAD_WIDTH = 9.0
# A segment moves once the player is this far past its far end.
ROAD_PASS = 10
# The traffic pool places vehicles up to 499 units ahead, but the laid road ends as little as
# ROAD_LENGTH - SEGMENT - ROAD_PASS (171) ahead: beyond it a vehicle's wheels find nothing, so
# it can neither hold its speed limit nor brake for the vehicle in front. Each segment's road
# collider therefore reaches this far past the segment's end, under the segments to come and
# the road not yet laid (it has no picture: the road is seen only where it is laid).
ROAD_REACH = 499 + 20 - (ROAD_LENGTH - SEGMENT - ROAD_PASS)
# Maps whose road is lined with crash barriers, and where they stand (centre, m from the
# middle of the road): just past the road's edge at 4.5.
BARRIER_MAPS = ("Desert",)
BARRIER_X = 5.0

TRAFFIC_MIX = ["Hatchback", "Sedan", "Van", "Hatchback", "Truck", "Sedan", "Hatchback",
               "Bus", "Van", "Sedan", "Hatchback", "Truck", "Sedan", "Hatchback"]
COIN_MIX = ["TwentyFiveCoins", "Battery", "FiftyCoins", "TwentyFiveCoins", "HundredCoins",
            "Battery", "TwentyFiveCoins", "FiftyCoins", "FiveHundredCoins", "TwentyFiveCoins",
            "Battery", "HundredCoins"]
PICKUP_NAMES = {"Battery": "Battery", "TwentyFiveCoins": "Coins 25", "FiftyCoins": "Coins 50",
                "HundredCoins": "Coins 100", "FiveHundredCoins": "Coins 500"}


# ---- looks of each map -------------------------------------------------------------------

MAPS = {
    "Town": dict(ground="#5b6b4a", sky="#5f8fd0", horizon="#c9d6e2", ambient="#70737c",
                 fog="#c5ccd6", fog_start=120, fog_end=230, sun=1.0, sun_colour="#fff4e0",
                 night=False),
    "Village": dict(ground="#6f9a3c", sky="#4f8de0", horizon="#d8e6f0", ambient="#747c6c",
                    fog="#d0dbe0", fog_start=120, fog_end=230, sun=1.0,
                    sun_colour="#fff2d0", night=False, calls=True),
    "Desert": dict(ground="#d8b878", sky="#6aa0e0", horizon="#f0dcb0", ambient="#8a7c66",
                   fog="#ead8b0", fog_start=110, fog_end=230, sun=1.2, sun_colour="#fff0c8",
                   night=False),
    "Jungle": dict(ground="#2f4a22", sky="#0a1020", horizon="#1a2438", ambient="#1c2230",
                   fog="#0c1220", fog_start=60, fog_end=200, sun=0.15, sun_colour="#8090c0",
                   night=True, calls=True),
}


def town_scenery(rng, length):
    parts = []
    for side in (-1, 1):
        parts.append(part("box", (3, 0.2, length), (side * 6.0, 0.05, length / 2), "#9a9a94"))
        z = 0.0
        while z < length - 4:
            w = rng.uniform(8, 14)
            d = min(rng.uniform(8, 16), length - z)
            h = rng.choice([6, 9, 12, 15, 20, 28, 36])
            x = side * (11 + rng.uniform(0, 4) + w / 2)
            colour = rng.choice(["#8c8a86", "#a89c8a", "#6f7780", "#b8aa96", "#7d6b5d",
                                 "#c0c4c8", "#5d6670"])
            parts.append(part("box", (w, h, d - 1), (x, h / 2, z + d / 2), colour))
            # A band of windows on the side facing the road.
            for level in range(2, int(h) - 1, 3):
                parts.append(part("box", (0.05, 1.2, d - 3),
                                  (x - side * (w / 2 + 0.01), level, z + d / 2), "#2c3a4a",
                                  emission="#101820"))
            z += d
    return parts


def village_scenery(rng, length):
    parts = []
    for side in (-1, 1):
        z = 0.0
        while z < length - 6:
            d = min(rng.uniform(18, 30), length - z)
            colour = rng.choice(["#c9b24a", "#7fa83a", "#a6862e", "#5e8c2e", "#b8c45a"])
            parts.append(part("box", (40, 0.1, d - 1), (side * 30, 0.02, z + d / 2), colour))
            if rng.random() < 0.6:
                hx = side * rng.uniform(12, 24)
                hz = z + d / 2
                w, dd, h = rng.uniform(5, 8), rng.uniform(6, 9), rng.uniform(3, 4.5)
                parts.append(part("box", (w, h, dd), (hx, h / 2, hz),
                                  rng.choice(["#efe6d2", "#e8d2b0", "#f4f0e8", "#d9c3a0"])))
                parts.append(part("box", (w * 0.75, w * 0.75, dd + 0.4),
                                  (hx, h + w * 0.18, hz), rng.choice(["#9c3b2a", "#6e4a32"]),
                                  rotation=(0, 0, 45)))
            parts.append(part("box", (0.1, 0.9, d), (side * 8, 0.45, z + d / 2), "#8a6a44"))
            z += d
        for _ in range(3):
            tx, tz = side * rng.uniform(10, 40), rng.uniform(0, length)
            parts.append(part("cylinder", (0.4, 3, 0.4), (tx, 1.5, tz), "#5a3d22"))
            parts.append(part("sphere", (3.5, 3.5, 3.5), (tx, 4, tz), "#3f7a2a"))
    return parts


def desert_scenery(rng, length):
    parts = []
    for side in (-1, 1):
        for _ in range(4):
            s = rng.uniform(14, 30)
            # A dune is s * 1.6 across: its near foot stays behind the barrier and the verge.
            half = s * 0.8
            x = side * (BARRIER_X + 3 + half + rng.uniform(0, 42))
            parts.append(part("sphere", (s * 1.6, s * 0.35, s), (x, 0, rng.uniform(0, length)),
                              rng.choice(["#d9b46e", "#cfa862", "#e2c083"])))
        for _ in range(4):
            s = rng.uniform(1, 4)
            parts.append(part("box", (s * 1.4, s, s * 1.1),
                              (side * rng.uniform(9, 30), s / 2 - 0.2, rng.uniform(0, length)),
                              rng.choice(["#8a6a4a", "#a07a52", "#6e5440"]),
                              rotation=(rng.uniform(-10, 10), rng.uniform(0, 90), 0)))
        for _ in range(3):
            cx, cz = side * rng.uniform(8, 25), rng.uniform(0, length)
            h = rng.uniform(2.5, 4.5)
            parts.append(part("cylinder", (0.5, h, 0.5), (cx, h / 2, cz), "#4f7a3a"))
            parts.append(part("cylinder", (0.3, 1.4, 0.3), (cx + 0.6, h * 0.6, cz), "#4f7a3a"))
    return parts


def jungle_scenery(rng, length):
    parts = []
    for side in (-1, 1):
        for _ in range(12):
            tx, tz = side * rng.uniform(7.5, 30), rng.uniform(0, length)
            h = rng.uniform(5, 12)
            parts.append(part("cylinder", (0.6, h, 0.6), (tx, h / 2, tz), "#4a3420"))
            s = rng.uniform(4, 8)
            parts.append(part("sphere", (s, s * 0.8, s), (tx, h, tz),
                              rng.choice(["#1f4a1a", "#2a5a20", "#174016", "#2f6a26"])))
        for _ in range(6):
            s = rng.uniform(1.5, 3)
            parts.append(part("sphere", (s, s * 0.7, s),
                              (side * rng.uniform(5.5, 12), 0.3, rng.uniform(0, length)),
                              "#22501c"))
    return parts


SCENERY = {"Town": town_scenery, "Village": village_scenery, "Desert": desert_scenery,
           "Jungle": jungle_scenery}


# ---- pieces ---------------------------------------------------------------------------------

def road_mesh(length, edge="#f2c311"):
    parts = [part("box", (ROAD_WIDTH, 0.2, length), (0, -0.1, length / 2), "#38393d")]
    for x in (-1.1, 1.1):  # dashes between the lanes
        z = 1.0
        while z < length - 1:
            parts.append(part("box", (0.14, 0.02, 3), (x, 0.005, z + 1.5), "#e8e8e8"))
            z += 7.5
    for x in (-4.3, 4.3):
        parts.append(part("box", (0.15, 0.02, length), (x, 0.005, length / 2), edge))
    return parts


def barriers(length):
    """Crash barriers along both sides of one segment: a steel rail on posts, one solid
    collider a side, so that nothing leaves the road sideways."""
    rail_h, rail_y = 0.35, 0.55
    children = []
    for side in (-1, 1):
        x = side * BARRIER_X
        parts = [part("box", (0.12, rail_h, length), (0, rail_y, length / 2), "#b8bcc2"),
                 part("box", (0.14, 0.06, length), (0, rail_y + 0.2, length / 2), "#e8ecef")]
        z = 1.0
        while z < length:
            parts.append(part("box", (0.14, 0.8, 0.14), (side * 0.12, 0.4, z), "#6e7278"))
            z += 4.0
        children.append(obj(f"Barrier {'L' if side < 0 else 'R'}", (x, 0, 0), [
            box_collider((0.3, 1.2, length), (0, 0.6, length / 2)), mesh(parts)],
            layer="Terrain"))
    return obj("Barriers", children=children)


def pickup_object(tag, name, position):
    p = traffic.pickup(tag, name)
    p["transform"] = {"position": r(position)}
    return p


def collectables(rng, name, z0, count):
    kinds = ["TwentyFiveCoins", "TwentyFiveCoins", "FiftyCoins", "Battery", "HundredCoins"]
    children = []
    for i in range(count):
        tag = kinds[i % len(kinds)]
        children.append(pickup_object(tag, PICKUP_NAMES[tag],
                                      (rng.choice(LANES), 0.9, z0 + i * 9)))
    comp = {"type": "CollectableObjets", "batteryName": PICKUP_NAMES["Battery"],
            "twentyFiveDollarsName": PICKUP_NAMES["TwentyFiveCoins"],
            "fiftyDollarsName": PICKUP_NAMES["FiftyCoins"],
            "hundredDollarsName": PICKUP_NAMES["HundredCoins"],
            "fiveHundredDollarsName": PICKUP_NAMES["FiveHundredCoins"]}
    return obj(name, (0, 0, 0), [comp], children)


def oil_patch(name, position):
    return obj(name, position, [
        box_collider((2.2, 0.6, 4.5), (0, 0.35, 0), trigger=True),
        # A spill of flat pools with a sheen (the oil model), not a box: a dark rectangle on
        # the road read as a car drawn black.
        {"type": "ModelRenderer", "model": {"asset": "models/pickups/Oil.glb"}},
        {"type": "Oil", "targetSlip": 0.25}])


def street_lamp(name, position, side):
    return obj(name, position, [mesh([
        part("cylinder", (0.2, 7, 0.2), (0, 3.5, 0), "#3a3a3a"),
        part("box", (1.6, 0.15, 0.3), (-side * 0.8, 7, 0), "#3a3a3a"),
        part("box", (0.5, 0.1, 0.3), (-side * 1.4, 6.9, 0), "#fff0c0", emission="#ffe0a0")])],
        [obj("Lamp", (-side * 1.4, 6.7, 0), [{"type": "Light", "light_type": "point",
                                               "color": "#ffd9a0", "intensity": 1.6,
                                               "range": 18}])])


def segment(rng, look, i):
    length = SEGMENT
    children = [
        obj("Ground", (0, -0.05, 0), [
            box_collider((80, 1, length), (0, -0.5, length / 2)),
            # In strips: fog is worked out per vertex, and far corners would fog a whole box.
            mesh([part("box", (60, 0.02, length), (x, -0.01, length / 2), look["ground"])
                  for x in (-120, -60, 0, 60, 120)])],
            layer="Terrain"),
        obj("Scenery", (0, 0, 0), [mesh(SCENERY[look["name"]](rng, length))]),
    ]
    if look["name"] in BARRIER_MAPS:
        children.append(barriers(length))
    if i == 1:
        children.append(collectables(rng, "Pick-ups", 8, 5))
    if i == 2:
        children.append(oil_patch("Oil", (rng.choice(LANES), 0, length / 2)))
    if i == 3:
        children.append(collectables(rng, "Pick-ups", 20, 4))
    if look["night"]:
        # One lamp a segment, on alternating sides: every lamp is a light the night frame pays.
        side = -1 if i % 2 else 1
        children.append(street_lamp("Street Lamp", (side * 5.2, 0, length / 2), side))
    reach = length + ROAD_REACH
    return obj(f"Segment {i}", (0, 0, i * length - length), [
        box_collider((ROAD_WIDTH, 0.2, r(reach)), (0, -0.1, r(reach / 2))),
        mesh(road_mesh(length))], children, layer="Road")


def render_objects(look, highway=False):
    return [
        obj("Render Settings", components=[{
            "type": "RenderSettings", "sky_color": look["sky"], "horizon_color": look["horizon"],
            "ambient_color": look["ambient"], "fog": True, "fog_color": look["fog"],
            "fog_start": look["fog_start"], "fog_end": look["fog_end"],
            "draw_distance": look["fog_end"] + 20}]),
        obj("Sun", rotation=(40 if not look["night"] else 60, -30, 0), components=[
            {"type": "Light", "light_type": "directional", "color": look["sun_colour"],
             "intensity": look["sun"]}] + ([] if look["night"] else [
                 {"type": "LensFlare", "size": 0.12, "brightness": 0.7}])),
        obj("Main Camera", (0, 7, -7), tag="MainCamera", components=[
            {"type": "Camera", "field_of_view": 65, "far_clip": 1000},
            # Aimed a little ahead of the car, so the road ahead fills the view; on the
            # highway it turns with the car's course, slowly, as the road does not turn.
            {"type": "ChaseCamera", "distance": 7, "height": 7, "reverse_look": False,
             "look_height": 1.5, "look_ahead": 4,
             **({"follow_course": True, "rotation_damping": 1.5} if highway else {})}]),
    ]


def ambient_calls(look):
    """The wolf and the owl of the countryside and the night (data/resources/Audio/Ambient)."""
    return [template("Audio/Ambient")] if look.get("calls") else []


def play_objects(mode, game_type, day):
    return [
        obj("Vehicle List", components=[{"type": "VehicleList"}]),
        obj("Spawner", (0, 1.0, 0), components=[
            {"type": "SceneVehicleSpawner", "_gameType": game_type, "_dayType": day, **spawner_rules(game_type)}]),
        obj("Scene", components=[{"type": "GamePlayScene", "Mode": mode}]),
    ]


def highway(name):
    look = dict(MAPS[name], name=name)
    rng = random.Random(f"{name}_Highway")
    night = look["night"]
    objects = render_objects(look, highway=True)
    road = obj("Road", children=[segment(rng, look, i) for i in range(SEGMENTS)])
    dressing.dress_highway(name, road)
    lanes = obj("Lanes", children=[obj(f"Lane{i}", (x, 0, 0)) for i, x in enumerate(LANES)])
    lane_refs = [ref(f"Lanes/Lane{i}") for i in range(len(LANES))]
    objects += [
        road,
        obj("Road Pool", components=[{
            "type": "RoadPooling", "distance": round(SEGMENT + ROAD_PASS, 3),
            "road": [ref(f"Road/Segment {i}") for i in range(SEGMENTS)]}]),
        lanes,
        # Radii above the farthest placement (499 and 4999 ahead), so that traffic and
        # pick-ups stay where they were put until the player has passed them.
        obj("Traffic", components=[{
            "type": "TrafficPooling", "_dayType": "night" if night else "day",
            "distance": 520, "trafficCars": [template(f"Traffic/{k}") for k in TRAFFIC_MIX],
            "trafficCarsSpawnLines": lane_refs}]),
        obj("Coins", (0, 0.9, 0), components=[{
            "type": "CoinsPooling", "distance": 5100,
            "coins": [template(f"Pickups/{k}") for k in COIN_MIX],
            "trafficCarsSpawnLines": lane_refs}]),
        obj("Highway Handler", components=[{
            "type": "HighwayHandler", "trafficCarsLayer": ["TrafficCar"],
            "nearMissClips": [{"asset": f"audio/near_miss_{i}"} for i in (1, 2, 3)]}]),
    ]
    objects += ambient_calls(look)
    objects += play_objects("Highway", "highwayMode", "night" if night else "day")
    objects.append(template("UI/InGameUI"))
    write(f"scenes/{name}_Highway.json", {"objects": objects})


# ---- free rides -----------------------------------------------------------------------------

def solid(name, size, position, colour, rotation=None, layer="Terrain"):
    return obj(name, position, [box_collider(size), mesh([part("box", size, (0, 0, 0), colour)])],
               rotation=rotation, layer=layer)


def ramp(name, position, yaw, colour="#c06030"):
    # A board tilted up 15 degrees, its low end on the ground.
    return solid(name, (5, 0.4, 10), (position[0], 1.2, position[2]), colour,
                 rotation=(-15, yaw, 0))


# The free-ride ground ends in a wall this high all round, its inner face this far inside
# the ground's edge: past the edge there is nothing to drive on.
EDGE_WALL_H = 4.0
EDGE_WALL_T = 2.0
EDGE_WALL_PIECE = 60  # m: fog is worked out per vertex, so the wall comes in pieces


def edge_walls(size):
    half = size / 2
    centre = half - EDGE_WALL_T / 2
    pieces = []
    along = range(-int(half) + EDGE_WALL_PIECE // 2, int(half), EDGE_WALL_PIECE)
    for axis, sign in (("z", 1), ("z", -1), ("x", 1), ("x", -1)):
        for t in along:
            if axis == "z":
                size_, at = (EDGE_WALL_PIECE, EDGE_WALL_H, EDGE_WALL_T), (t, EDGE_WALL_H / 2,
                                                                          sign * centre)
            else:
                size_, at = (EDGE_WALL_T, EDGE_WALL_H, EDGE_WALL_PIECE), (sign * centre,
                                                                          EDGE_WALL_H / 2, t)
            stripe = (size_[0] + 0.04, 0.5, size_[2] + 0.04)
            pieces.append(obj(f"Wall {len(pieces)}", at, [
                box_collider(size_),
                mesh([part("box", size_, (0, 0, 0), "#9c9a94"),
                      part("box", stripe, (0, EDGE_WALL_H / 2 - 0.6, 0), "#d8402c"),
                      part("box", stripe, (0, -EDGE_WALL_H / 2 + 0.5, 0), "#f2c311")])],
                layer="Terrain"))
    return obj("Edge Walls", children=pieces)


def free_ride(name):
    look = dict(MAPS[name], name=name)
    rng = random.Random(f"{name}_FreeRide")
    objects = render_objects(look)
    size = 600
    # Tiles rather than one board: fog is worked out per vertex.
    tiles = range(-size // 2 + 30, size // 2, 60)
    objects.append(obj("Ground", (0, -0.5, 0), [
        box_collider((size, 1, size)),
        mesh([part("box", (60, 1, 60), (x, 0, z), look["ground"]) for x in tiles for z in tiles])],
        layer="Terrain"))
    objects.append(edge_walls(size))
    objects.append(obj("Streets", (0, 0.01, 0), [mesh(
        [part("box", (10, 0.02, 60), (x, 0, t), "#38393d") for x in (-120, 0, 120) for t in tiles] +
        [part("box", (60, 0.02, 10), (t, 0, z), "#38393d") for z in (-120, 0, 120) for t in tiles])]))
    blocks = []
    for bx in (-180, -60, 60, 180):
        for bz in (-180, -60, 60, 180):
            for k in range(3 if name == "Town" else 2):
                ox, oz = rng.uniform(-30, 30), rng.uniform(-30, 30)
                if name == "Town":
                    w, d, h = rng.uniform(10, 25), rng.uniform(10, 25), rng.choice([8, 14, 22, 30])
                    colour = rng.choice(["#8c8a86", "#a89c8a", "#6f7780", "#b8aa96", "#c0c4c8"])
                else:
                    w, d, h = rng.uniform(6, 9), rng.uniform(6, 10), rng.uniform(3, 5)
                    colour = rng.choice(["#efe6d2", "#e8d2b0", "#f4f0e8"])
                blocks.append(solid(f"Building {len(blocks)}", (w, h, d),
                                    (bx + ox, h / 2, bz + oz), colour))
    objects.append(obj("Buildings", children=blocks))
    objects.append(obj("Ramps", children=[
        ramp("Ramp 0", (0, 0, 40), 0), ramp("Ramp 1", (40, 0, 0), 90),
        ramp("Ramp 2", (-40, 0, -60), 180), ramp("Ramp 3", (120, 0, 60), 0)]))
    objects.append(obj("Platforms", children=[
        solid("Deck", (20, 3, 30), (-60, 1.5, 60), "#707888"),
        ramp("Deck Ramp", (-60, 0, 38), 0, "#8890a0"),
        solid("Tower", (12, 6, 12), (60, 3, -60), "#707888"),
        ramp("Tower Ramp", (60, 0, -74), 180, "#8890a0")]))
    children = []
    kinds = list(PICKUP_NAMES)
    for i in range(24):
        tag = kinds[i % len(kinds)]
        children.append(pickup_object(tag, PICKUP_NAMES[tag],
                                      (rng.choice([-120, 0, 120]) + rng.uniform(-3, 3), 0.9,
                                       rng.uniform(-280, 280))))
    comp = {"type": "CollectableObjets", "batteryName": PICKUP_NAMES["Battery"],
            "twentyFiveDollarsName": PICKUP_NAMES["TwentyFiveCoins"],
            "fiftyDollarsName": PICKUP_NAMES["FiftyCoins"],
            "hundredDollarsName": PICKUP_NAMES["HundredCoins"],
            "fiveHundredDollarsName": PICKUP_NAMES["FiveHundredCoins"]}
    objects.append(obj("Pick-ups", components=[comp], children=children))
    objects += ambient_calls(look)
    dressing.dress_free_ride(name, objects)
    objects += play_objects("FreeRide", "freeRoamMode", "day")
    objects.append(template("UI/InGameUI"))
    write(f"scenes/{name}_FreeRide.json", {"objects": objects})


def main():
    traffic.main()
    for name in ("Town", "Village", "Desert", "Jungle"):
        highway(name)
    for name in ("Town", "Village"):
        free_ride(name)


if __name__ == "__main__":
    main()
