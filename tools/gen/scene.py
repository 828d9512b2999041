# Writes the small test highway (data/scenes/TestHighway.json): the road, lane markers, a few
# parked blockers and the pick-ups. Its output is committed; change the road here, run it again
# and commit both:
#
#   python3 tools/gen/scene.py [data_dir]     # data_dir defaults to the repository's data/
import json, os, sys
DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
ROAD_LENGTH = 3200.0
LANES = [-2.2, 0.0, 2.2]

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchor_min": list(amin), "anchor_max": list(amax), "anchored_position": list(pos),
            "size_delta": list(size), "pivot": list(pivot)}

def pedal(name, amin, pos, colour):
    return {"name": name, "layer": "UI", "components": [
        rect(amin, amin, pos, (130, 130)),
        {"type": "Image", "color": colour},
        {"type": "DriveButton", "sensitivity": 3},
        {"type": "Button", "on_click": []}]}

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

C = "InGameUI/Canvas"
display = {"type": "MenuHandlerGameplay",
    "totalEnergyBar": {"ref": f"{C}/Gameplay/EnergyBar"}, "totalPointsLabel": {"ref": f"{C}/Gameplay/Coins"},
    "highScorelabel": {"ref": f"{C}/GameOver/HighScore"}, "yourscoretext": {"ref": f"{C}/GameOver/YourScore"},
    "BestScoreImg": {"ref": f"{C}/GameOver/BestScore"}, "overSpeedBar": {"ref": f"{C}/Gameplay/OverSpeed"},
    "Enery_Bar": {"ref": f"{C}/Gameplay/EnergyBar"}, "Coins_Bar": {"ref": f"{C}/Gameplay/Coins"},
    "gameplayCanvas": {"ref": f"{C}/Gameplay"}, "gameoverCanvas": {"ref": f"{C}/GameOver"},
    "Other_Control": {"ref": f"{C}/Gameplay/Controls"}, "Vehicle_List_Arena": {"ref": f"{C}/ArenaList"},
    "LoadingTransition": {"ref": f"{C}/Loading"}, "optionsMenu": {"ref": f"{C}/OptionsMenu"},
    "soundSprite": {"ref": f"{C}/OptionsMenu/Sound"},
    "batterySFX": {"asset": "audio/battery"}, "coinsSFX": {"asset": "audio/coins"}, "lowBatterySFX": {"asset": "audio/low_battery"},
    "gasPedalUI": {"ref": f"{C}/Gameplay/Controls/Gas"}, "brakePedalUI": {"ref": f"{C}/Gameplay/Controls/Brake"},
    "leftArrowUI": {"ref": f"{C}/Gameplay/Controls/Left"}, "rightArrowUI": {"ref": f"{C}/Gameplay/Controls/Right"},
    "AIBoardLabels": []}
ui = {"name": "InGameUI", "layer": "UI", "children": [
    {"name": "Canvas", "layer": "UI", "components": [
        {"type": "Canvas", "reference_resolution": [1280, 720]}, display], "children": [
        {"name": "Gameplay", "layer": "UI", "components": [rect((0, 0), (1, 1))], "children": [
            {"name": "EnergyBar", "layer": "UI", "components": [rect((0, 1), (0, 1), (170, -40), (280, 26)),
                {"type": "Slider", "value": 1, "fill_color": "#43a047", "background_color": "#202020"}]},
            {"name": "Coins", "layer": "UI", "components": [rect((1, 1), (1, 1), (-120, -40), (200, 40)),
                {"type": "Text", "text": "0", "font_size": 30, "color": "#ffffff"}]},
            {"name": "OverSpeed", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (0, -90), (220, 40)),
                {"type": "Animator", "bools": [{"name": "BarEnabled", "value": 0}]}], "children": [
                {"name": "Label", "layer": "UI", "components": [{"type": "Text", "text": "", "font_size": 26, "color": "#f2c311"}]}]},
            {"name": "Controls", "layer": "UI", "components": [rect((0, 0), (1, 1))], "children": [
                pedal("Gas", (1, 0), (-90, 90), [0.2, 0.8, 0.3, 0.6]),
                pedal("Brake", (1, 0), (-240, 90), [0.8, 0.2, 0.2, 0.6]),
                pedal("Left", (0, 0), (90, 90), [1, 1, 1, 0.4]),
                pedal("Right", (0, 0), (240, 90), [1, 1, 1, 0.4])]}]},
        {"name": "GameOver", "layer": "UI", "active": False, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (520, 300)),
            {"type": "Image", "color": [0, 0, 0, 0.7]}], "children": [
            {"name": "YourScore", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (0, -60), (480, 50)),
                {"type": "Text", "text": "", "font_size": 34, "color": "#ffffff"}]},
            {"name": "HighScore", "layer": "UI", "components": [rect((0.5, 1), (0.5, 1), (0, -120), (480, 50)),
                {"type": "Text", "text": "", "font_size": 28, "color": "#f2c311"}]},
            {"name": "BestScore", "layer": "UI", "components": [rect((0.5, 0), (0.5, 0), (0, 60), (180, 60)),
                {"type": "Image", "color": "#f2c311"}]}]},
        {"name": "ArenaList", "layer": "UI", "active": False},
        {"name": "Loading", "layer": "UI", "components": [{"type": "Animator", "bools": [{"name": "transition", "value": 0}]}]},
        {"name": "OptionsMenu", "layer": "UI", "active": False, "children": [
            {"name": "Sound", "layer": "UI", "components": [{"type": "Image"}]}]}]}]}
objects.append(ui)

with open(os.path.join(DATA, "scenes", "TestHighway.json"), "w") as f:
    json.dump({"objects": objects}, f, indent=1)
    f.write("\n")
print(len(pickups), "pickups", len(traffic), "blockers")
