# Writes the small test highway (data/scenes/TestHighway.json): the road, lane markers, a few
# parked blockers, the pick-ups and the shipped in-game display. Its output is committed;
# change the road here, run it again and commit both:
#
#   python3 tools/gen/scene.py [data_dir]     # data_dir defaults to the repository's data/
from common import write
ROAD_LENGTH = 3200.0
LANES = [-2.2, 0.0, 2.2]

objects = []
objects.append({"name": "Render Settings", "components": [{"type": "RenderSettings", "sky_color": [0.3, 0.45, 0.75],
    "horizon_color": [0.85, 0.82, 0.75], "ambient_color": [0.45, 0.45, 0.5], "fog": True, "fog_color": [0.8, 0.8, 0.82],
    "fog_start": 150, "fog_end": 600, "draw_distance": 600}]})
objects.append({"name": "Sun", "transform": {"rotation": [40, -30, 0]}, "components": [
    {"type": "Light", "light_type": "directional", "color": [1, 0.95, 0.85], "intensity": 0.9},
    {"type": "LensFlare", "size": 0.12, "brightness": 0.7}]})
objects.append({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 7, -7]}, "components": [
    {"type": "Camera", "field_of_view": 60, "far_clip": 1000},
    {"type": "ChaseCamera", "distance": 7, "height": 7, "reverse_look": False, "look_height": 1.5}]})

# One long road body: the wheels cast against it, and it carries the lane markings.
half = ROAD_LENGTH / 2
road_parts = [{"shape": "box", "size": [9, 0.2, ROAD_LENGTH], "position": [0, -0.1, half - 50], "color": "#38393d"}]
for x in (-1.1, 1.1):
    road_parts.append({"shape": "box", "size": [0.12, 0.02, ROAD_LENGTH], "position": [x, 0.005, half - 50], "color": "#e8e8e8"})
for x in (-4.3, 4.3):
    road_parts.append({"shape": "box", "size": [0.15, 0.02, ROAD_LENGTH], "position": [x, 0.005, half - 50], "color": "#f2c311"})
objects.append({"name": "Road", "layer": "Road", "components": [
    {"type": "BoxCollider", "center": [0, -0.1, half - 50], "size": [9, 0.2, ROAD_LENGTH]},
    {"type": "MeshRenderer", "parts": road_parts}]})
objects.append({"name": "Ground", "layer": "Terrain", "transform": {"position": [0, -0.15, half - 50]}, "components": [
    {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, ROAD_LENGTH]},
    {"type": "MeshRenderer", "shape": "plane", "size": [200, 0, ROAD_LENGTH], "material": {"color": "#4d7a3a"}}]})
# Beyond the last piece of road the run is over.
objects.append({"name": "Road End", "tag": "DeadZone", "transform": {"position": [0, 2, ROAD_LENGTH - 60]}, "components": [
    {"type": "BoxCollider", "is_trigger": True, "size": [40, 8, 4]}]})

objects.append({"name": "Lanes", "children": [
    {"name": f"Lane{i}", "transform": {"position": [x, 0, 0]}} for i, x in enumerate(LANES)]})

# Parked traffic: a handful of blockers that leave a free lane at every point.
blockers = [(60, 1), (140, 0), (150, 2), (230, 1), (320, 2), (330, 1), (420, 0), (520, 1), (600, 2),
            (610, 0), (700, 1), (820, 0), (900, 2), (1000, 1), (1100, 0), (1110, 1), (1250, 2), (1400, 1),
            (1550, 0), (1700, 2), (1710, 1), (1850, 0), (2000, 1), (2150, 2), (2300, 0), (2450, 1), (2600, 2)]
looks = ["Bench/Hatchback", "Bench/Van"]
colours = ["#ecf0f1", "#2c3e50", "#e67e22", "#16a085", "#8e44ad", "#c0392b"]
traffic = []
for i, (z, lane) in enumerate(blockers):
    look = looks[i % 2]
    size = {"Bench/Hatchback": [1.75, 1.3, 3.9], "Bench/Van": [1.9, 1.9, 4.6], "Bench/Truck": [2.3, 2.6, 7.5]}[look]
    traffic.append({"template": look, "name": f"Blocker {i}", "transform": {"position": [LANES[lane], 0, z]},
                    "components": [{"type": "BoxCollider", "center": [0, size[1] / 2 + 0.1, 0], "size": size},
                                   {"type": "MeshRenderer", "material": {"color": colours[i % len(colours)]}}]})
objects.append({"name": "Traffic", "children": traffic})

# Pick-ups: coins all along, batteries only early on, so a run ends on an empty battery.
kinds = {"Battery": ("#43a047", [0.8, 1.1, 0.8]), "TwentyFiveCoins": ("#f2c311", [0.9, 0.15, 0.9]),
         "FiftyCoins": ("#f5a623", [1.0, 0.15, 1.0]), "HundredCoins": ("#ff8f00", [1.1, 0.18, 1.1]),
         "FiveHundredCoins": ("#e040fb", [1.2, 0.2, 1.2])}
pickups = []
plan = [(180, 2, "Battery"), (900, 0, "Battery"), (1300, 1, "Battery")]
coin_tags = ["TwentyFiveCoins", "FiftyCoins", "TwentyFiveCoins", "HundredCoins", "TwentyFiveCoins", "FiftyCoins",
             "FiveHundredCoins"]
for i, z in enumerate(range(100, int(ROAD_LENGTH) - 200, 70)):
    plan.append((z + 15, (i * 2 + 1) % 3, coin_tags[i % len(coin_tags)]))
for i, (z, lane, tag) in enumerate(sorted(plan)):
    colour, size = kinds[tag]
    pickups.append({"name": f"{tag} {i}", "tag": tag, "layer": "Pickup", "transform": {"position": [LANES[lane], 0.9, z]},
                    "components": [{"type": "BoxCollider", "is_trigger": True, "size": [1.4, 1.8, 1.4]},
                                   {"type": "MeshRenderer", "shape": "cylinder", "size": size,
                                    "material": {"color": colour, "emission": colour}}]})
objects.append({"name": "Pickups", "children": pickups})

objects.append({"name": "Vehicle List", "components": [{"type": "VehicleList"}]})
objects.append({"name": "Spawner", "transform": {"position": [0, 1.0, 0]},
                "components": [{"type": "SceneVehicleSpawner", "_gameType": "highwayMode", "_dayType": "day"}]})
objects.append({"name": "Highway Handler", "components": [{"type": "HighwayHandler", "trafficCarsLayer": ["TrafficCar"],
    "nearMissClips": [{"asset": "audio/near_miss_1"}, {"asset": "audio/near_miss_2"}, {"asset": "audio/near_miss_3"}]}]})

objects.append({"name": "Scene", "components": [{"type": "GamePlayScene", "Mode": "Highway"}]})
# The run's display, pause menu and loading cover are the shipped ones (tools/gen/in_game_ui.py).
objects.append({"template": "UI/InGameUI"})

write("scenes/TestHighway.json", {"objects": objects})
print(len(pickups), "pickups", len(traffic), "blockers")
