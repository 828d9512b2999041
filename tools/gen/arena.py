"""Writes the arena (data/scenes/Arena.json) and its computer-driven cars
(data/resources/Arena/*.json).

The arena is a square deck over a void: low walls with a gap in the middle of each side,
two pits inside, ramps and blocks to bounce off. Anything that falls off the deck or into a
pit lands in a dead zone. Brake zones in front of the pits and the gaps slow the computer-
driven cars down. The prize box waits high over the centre on its platform, which comes
down once every computer-driven car is out.

    python3 tools/gen/arena.py && build/release/tools/bake_nav Arena
"""
import math

import dressing
from common import box_collider, mesh, obj, part, r, ref, spawner_rules, template, write

DECK = 80.0          # m across
CELL = 8.0           # floor tiles
PITS = [(-2, 1), (1, -2)]   # tile columns and rows (from the centre) left open
WALL_H = 1.2
GAP = 16.0           # m of open edge in the middle of each side
SPAWNS = 8
SPAWN_RADIUS = 22.0
COUNT_DOWN = 5

# Name, body colour, trim colour, engine torque (N·m), drive.
CARS = [
    ("Blaze", "#d8342c", "#2a2a2a", 1500, "RWD"),
    ("Viper", "#2fa84f", "#1c3a22", 1450, "RWD"),
    ("Storm", "#2f6fd8", "#d8e2f0", 1550, "AWD"),
    ("Titan", "#e8822a", "#3a2a1a", 1700, "AWD"),
    ("Shadow", "#5a3a8a", "#15121c", 1500, "FWD"),
    ("Comet", "#e8c82a", "#202020", 1400, "FWD"),
]

# ---- the computer-driven cars ----------------------------------------------------------------

TRACK, FRONT, REAR = 0.8, 1.35, -1.3
WHEEL_Y, RADIUS, TRAVEL = -0.35, 0.33, 0.2
GEARS = [0, 30, 55, 80, 105, 130]


def torque_curves():
    curves = []
    for i, g in enumerate(GEARS):
        top = GEARS[i + 1] + 20 if i + 1 < len(GEARS) else 160
        curves.append([[0, 0.8 - 0.06 * i], [g + (top - g) * 0.4, 1.0 - 0.07 * i], [top, 0.3]])
    return curves


def wheels():
    nodes = []
    for key, x, z in (("FL", -TRACK, FRONT), ("FR", TRACK, FRONT), ("RL", -TRACK, REAR),
                      ("RR", TRACK, REAR)):
        nodes.append(obj(f"{key} Wheel Collider", (x, WHEEL_Y, z), [{
            "type": "WheelCollider", "radius": RADIUS, "suspension_distance": TRAVEL, "mass": 20,
            "suspension_spring": {"spring": 35000, "damper": 3500, "target_position": 0.5}}]))
        nodes.append(obj(f"{key} Wheel", (x, WHEEL_Y - TRAVEL, z), [
            {"type": "WheelVisual", "wheel": ref(f"{key} Wheel Collider"), "camber": 2},
            # The car's own file: the body's renderer names it.
            {"type": "ModelRenderer", "node": f"Wheel_{key}"}]))
    return nodes


def name_plate(colour):
    """The car's name on a dark plate with a stripe of its colour, drawn over the view where
    the tag is (the tag moves it there every frame and fills in the car's name)."""
    return obj("Label", layer="UI", components=[
        {"type": "Canvas", "reference_resolution": [1280, 720], "sort_order": -1}], children=[
        obj("Plate", layer="UI", components=[
            {"type": "RectLayout", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
             "size_delta": [118, 30], "pivot": [0.5, 0]},
            {"type": "Image", "color": [0.05, 0.06, 0.08, 0.78], "raycast_target": False}],
            children=[
            obj("Stripe", layer="UI", components=[
                {"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 0],
                 "size_delta": [0, 4], "pivot": [0.5, 0]},
                {"type": "Image", "color": colour, "raycast_target": False}]),
            obj("Name", layer="UI", components=[
                {"type": "Text", "text": "", "font_size": 19, "color": "#ffffff",
                 "wrap": False}])])])


def ai_car(name, colour, trim, torque, drive):
    # The car's model (tools/art), push bar and lamps included.
    body = {"type": "ModelRenderer", "model": {"asset": f"models/arena/{name}.glb"}, "node": "Body"}
    controller = {
        "type": "AICarController", "AIName": name, "_wheelTypeChoise": drive,
        "engineTorque": torque, "brakeTorque": 1500, "engineTorqueCurve": torque_curves(),
        "gearSpeed": GEARS, "totalGears": len(GEARS), "steerAngle": 30,
        "highSpeedSteerAngle": 12, "highSpeedSteerAngleAtSpeed": 80,
        "raycastLayers": ["Terrain"], "wideRayDistance": 14, "tightRayDistance": 18,
        "COM": ref("COM"),
        "FrontLeftWheelCollider": ref("FL Wheel Collider"),
        "FrontRightWheelCollider": ref("FR Wheel Collider"),
        "RearLeftWheelCollider": ref("RL Wheel Collider"),
        "RearRightWheelCollider": ref("RR Wheel Collider"),
        "engineClip": {"asset": "audio/engine_loop"}, "crashClips": [{"asset": "audio/crash"}]}
    tag = obj("Name Tag", (0, 1.7, 0), [
        {"type": "AINameTag", "plate": ref("Name Tag/Label/Plate"),
         "label": ref("Name Tag/Label/Plate/Name")}], [name_plate(colour)])
    return {"name": name, "layer": "Vehicle", "components": [
        {"type": "Rigidbody", "mass": 1200, "angular_drag": 0.05},
        box_collider((1.8, 0.6, 4.2), (0, -0.05, 0)),
        body, controller],
        "children": [obj("COM", (0, -0.3, 0.05))] + wheels() + [tag, obj(
            "Blob Shadow", (0, WHEEL_Y - TRAVEL * 0.5 - RADIUS + 0.04, 0),
            [{"type": "BlobShadow", "size": [2.2, 4.6]}])]}


# ---- the arena ---------------------------------------------------------------------------------

def solid(name, size, position, colour, rotation=None, layer="Terrain"):
    return obj(name, position, [box_collider(size), mesh([part("box", size, (0, 0, 0), colour)])],
               rotation=rotation, layer=layer)


def floor():
    """Tile rows merged into long boxes, the pits left open."""
    n = int(DECK / CELL)
    half = n // 2
    tiles = []
    for row in range(-half, half):
        col = -half
        while col < half:
            if (col, row) in PITS:
                col += 1
                continue
            start = col
            while col < half and (col, row) not in PITS:
                col += 1
            width = (col - start) * CELL
            x = (start * CELL) + width / 2
            z = row * CELL + CELL / 2
            shade = "#5d6470" if (row % 2 == 0) else "#565d68"
            tiles.append(solid(f"Floor {len(tiles)}", (width, 1, CELL), (x, -0.5, z), shade,
                               layer="Road"))
    # The painted ring round the centre, where the prize box comes down.
    tiles.append(obj("Centre Mark", (0, 0.01, 0), [mesh([
        part("cylinder", (9, 0.02, 9), (0, 0, 0), "#f2c311"),
        part("cylinder", (7.6, 0.03, 7.6), (0, 0, 0), "#565d68")])]))
    return obj("Floor", children=tiles)


def walls():
    h = DECK / 2
    seg = (DECK - GAP) / 2
    pieces = []
    for side, (axis, sign) in enumerate((("z", 1), ("z", -1), ("x", 1), ("x", -1))):
        for k in (-1, 1):
            centre = k * (GAP / 2 + seg / 2)
            if axis == "z":
                size, pos = (seg, WALL_H, 1), (centre, WALL_H / 2, sign * (h - 0.5))
            else:
                size, pos = (1, WALL_H, seg), (sign * (h - 0.5), WALL_H / 2, centre)
            pieces.append(solid(f"Wall {len(pieces)}", size, pos, "#c9ccd2"))
    return obj("Walls", children=pieces)


RAMP_PITCH = 13.0   # degrees
RAMP_LENGTH = 9.0
RAMP_DEPTH = 4.0    # the ramp is a deep block sunk into the deck: nothing to wedge under


def ramp(name, position, yaw):
    """Rises from the deck towards `yaw` to a 2 m drop."""
    t, p = math.radians(-RAMP_PITCH), math.radians(yaw)
    # The block's up axis after the pitch (about x) and then the yaw (about y).
    up = (0.0, math.cos(t), math.sin(t))
    up = (up[0] * math.cos(p) + up[2] * math.sin(p), up[1],
          -up[0] * math.sin(p) + up[2] * math.cos(p))
    top_mid = RAMP_LENGTH / 2 * math.sin(math.radians(RAMP_PITCH))
    centre = (position[0] - up[0] * RAMP_DEPTH / 2, top_mid - up[1] * RAMP_DEPTH / 2,
              position[1] - up[2] * RAMP_DEPTH / 2)
    return solid(name, (5, RAMP_DEPTH, RAMP_LENGTH), centre, "#c06030",
                 rotation=(-RAMP_PITCH, yaw, 0), layer="Road")


def obstacles():
    things = [solid("Block 0", (3, 2.5, 3), (-10, 1.25, -24), "#7b8794"),
              solid("Block 1", (3, 2.5, 3), (10, 1.25, 24), "#7b8794"),
              solid("Block 2", (6, 1.5, 2), (26, 0.75, 8), "#8a6a4a"),
              solid("Block 3", (6, 1.5, 2), (-26, 0.75, -8), "#8a6a4a"),
              ramp("Ramp 0", (0, -16), 0), ramp("Ramp 1", (0, 16), 180),
              ramp("Ramp 2", (-16, 0), 90), ramp("Ramp 3", (16, 0), -90)]
    return obj("Obstacles", children=things)


def pit_centre(col, row):
    return (col * CELL + CELL / 2, row * CELL + CELL / 2)


def dead_zones():
    zones = [obj("Void", (0, -8, 0), [box_collider((400, 4, 400), trigger=True)], tag="DeadZone")]
    for i, (col, row) in enumerate(PITS):
        x, z = pit_centre(col, row)
        zones.append(obj(f"Pit {i}", (x, -2.5, z), [
            box_collider((CELL, 3, CELL), trigger=True),
            mesh([part("box", (CELL, 0.1, CELL), (0, -1.6, 0), "#0c0c10")])], tag="DeadZone"))
    return obj("Dead Zones", children=zones)


def brake_zones():
    zones = []
    h = DECK / 2
    for i, (col, row) in enumerate(PITS):
        x, z = pit_centre(col, row)
        zones.append(obj(f"Pit Brake {i}", (x, 1, z), [
            box_collider((CELL + 10, 3, CELL + 10), trigger=True),
            {"type": "BrakeZone", "targetSpeed": 50}], tag="BrakeZone"))
    for i, (x, z, sx, sz) in enumerate(((0, h - 5, GAP, 10), (0, -h + 5, GAP, 10),
                                        (h - 5, 0, 10, GAP), (-h + 5, 0, 10, GAP))):
        zones.append(obj(f"Edge Brake {i}", (x, 1, z), [
            box_collider((sx, 3, sz), trigger=True),
            {"type": "BrakeZone", "targetSpeed": 50}], tag="BrakeZone"))
    return obj("Brake Zones", children=zones)


def spawn_points():
    points = []
    for i in range(SPAWNS):
        a = 2 * math.pi * (i + 0.5) / SPAWNS
        x, z = SPAWN_RADIUS * math.sin(a), SPAWN_RADIUS * math.cos(a)
        yaw = math.degrees(math.atan2(-x, -z))  # facing the centre
        points.append(obj(f"S{i}", (x, 1.0, z), rotation=(0, yaw, 0)))
    return obj("Spawn", children=points)


def prize():
    box = obj("Magic Box", (0, 1.0, 0), [
        box_collider((2.2, 2.2, 2.2), trigger=True),
        {"type": "MagicBox", "platform": ref("Prize Platform")},
        {"type": "ModelRenderer", "model": {"asset": "models/pickups/PrizeBox.glb"}}],
        tag="MagicBox")
    return obj("Prize Platform", (0, 14, 0), [
        {"type": "Animator", "bools": [{"name": "PlatformEngaged", "value": 0}],
         "state": "Up", "states": [
             {"name": "Up"},
             {"name": "Down", "when": [{"bool": "PlatformEngaged", "is": True}],
              "tracks": [{"target": "", "property": "position_y",
                          "curve": [[0, 14], [2.5, 0.15]]}]}]},
        mesh([part("cylinder", (6, 0.3, 6), (0, 0, 0), "#9aa0a6"),
              part("cylinder", (6.4, 0.1, 6.4), (0, -0.1, 0), "#f2c311", emission="#403000")])],
        [box])


def cameras():
    chase = obj("Main Camera", (0, 6, -40), tag="MainCamera", components=[
        {"type": "ChaseCamera", "distance": 10, "height": 5, "reverse_look": True,
         "look_height": 1.2}],
        children=[obj("Gameplay Camera", components=[
            {"type": "Camera", "field_of_view": 60, "far_clip": 600}])])
    # The intro camera has no rotation track: it looks down at the centre from the south
    # and its clips only move it.
    intro = obj("Intro Camera", (0, 42, -72), rotation=(30, 0, 0), components=[
        {"type": "Camera", "field_of_view": 55, "far_clip": 600, "depth": 1},
        {"type": "Animator", "state": "Intro", "states": [
            {"name": "Intro", "tracks": [
                {"property": "position_z", "curve": [[0, -72], [COUNT_DOWN + 1, -52]]},
                {"property": "position_y", "curve": [[0, 42], [COUNT_DOWN + 1, 32]]},
                {"property": "position_x", "curve": [[0, -14], [COUNT_DOWN + 1, 10]]}]},
            {"name": "Anim_Camera_Arena_Win", "tracks": [
                {"property": "position_x", "curve": [[0, 0]]},
                {"property": "position_y", "curve": [[0, 32], [2.5, 16]]},
                {"property": "position_z", "curve": [[0, -52], [2.5, -24]]}]},
            {"name": "Anim_Camera_Arena_Coins", "tracks": [
                {"property": "position_y", "curve": [[0, 16], [3, 26]]},
                {"property": "position_z", "curve": [[0, -24], [3, -40]]}]}]}])
    return [chase, intro]


def link_buttons():
    def button(name, label, op, x):
        return obj(name, components=[
            {"type": "RectLayout", "anchor_min": [0.5, 0], "anchor_max": [0.5, 0],
             "anchored_position": [x, 34], "size_delta": [150, 40], "pivot": [0.5, 0.5]},
            {"type": "Image", "color": [0.1, 0.14, 0.22, 0.85]},
            {"type": "Button", "on_click": [{"target": ref("Arena Handler"),
                                             "calls": f"ArenaHandler.{op}"}]}],
            children=[obj("Label", components=[
                {"type": "Text", "text": label, "font_size": 18, "color": "#ffffff"}])],
            layer="UI")
    return obj("Links", layer="UI", components=[
        {"type": "Canvas", "reference_resolution": [1280, 720], "sort_order": 1}], children=[
        button("Rate Us", "RATE US", "RateUs", -170),
        button("Other Title 1", "MORE GAMES", "OtherTitle1", 0),
        button("Other Title 2", "TRY THIS", "OtherTitle2", 170)])


def status_panel():
    """The player's own state through the match, top centre: the battery left and the rivals
    still on the deck, with a line that counts down a reset when the vehicle is stuck."""
    def rect(anchor, position, size, pivot=(1, 1)):
        return {"type": "RectLayout", "anchor_min": anchor, "anchor_max": anchor,
                "anchored_position": position, "size_delta": size, "pivot": pivot}

    def text(name, position, size, font, colour="#ffffff", align="middle_left"):
        return obj(name, layer="UI", components=[
            rect([0, 1], position, size, (0, 1)),
            {"type": "Text", "text": "", "font_size": font, "color": colour,
             "alignment": align, "wrap": False}])
    panel = obj("Status", layer="UI", components=[
        rect([0.5, 1], [0, -14], [300, 112], (0.5, 1)),
        {"type": "Image", "color": [0.06, 0.08, 0.12, 0.72], "raycast_target": False}],
        children=[
        text("Battery Label", [14, -8], [272, 26], 20),
        obj("Battery Bar", layer="UI", components=[
            rect([0, 1], [14, -38], [272, 14], (0, 1)),
            {"type": "Image", "color": [1, 1, 1, 0.18], "raycast_target": False}], children=[
            obj("Fill", layer="UI", components=[
                {"type": "Image", "color": "#3ccf5a", "fill_method": "horizontal",
                 "raycast_target": False}])]),
        text("Rivals Label", [14, -58], [272, 26], 20),
        text("Notice", [14, -84], [272, 24], 16, "#ffcf40")])
    return obj("Arena Status", layer="UI", components=[
        {"type": "Canvas", "reference_resolution": [1280, 720], "sort_order": 1},
        {"type": "ArenaStatus", "panel": ref("Arena Status/Status"),
         "batteryLabel": ref("Arena Status/Status/Battery Label"),
         "batteryFill": ref("Arena Status/Status/Battery Bar/Fill"),
         "rivalsLabel": ref("Arena Status/Status/Rivals Label"),
         "notice": ref("Arena Status/Status/Notice")}], children=[panel])


def arena_scene():
    objects = [
        obj("Render Settings", components=[{
            "type": "RenderSettings", "sky_color": "#3a5f9a", "horizon_color": "#b8c8dc",
            "ambient_color": "#6a6e78", "fog": True, "fog_color": "#a8b4c4", "fog_start": 120,
            "fog_end": 420, "draw_distance": 440}]),
        obj("Sun", rotation=(50, -30, 0), components=[
            {"type": "Light", "light_type": "directional", "color": "#fff4e0", "intensity": 1.0}]),
    ]
    objects += cameras()
    arena = obj("Arena", children=[floor(), walls(), obstacles()])
    dressing.dress_arena(arena)
    objects += [
        arena,
        # Under the void: whatever falls off the deck comes to rest here, out of the match.
        # Off the navigation layers, so that no path is planned down there.
        obj("Backdrop", (0, -30, 0), [box_collider((600, 1, 600)),
                                      mesh([part("box", (600, 1, 600), (0, 0, 0), "#243040")])]),
        dead_zones(),
        brake_zones(),
        spawn_points(),
        prize(),
        # Baked by build/release/tools/bake_nav after any change to the deck; a stale file is
        # noticed and the mesh built as the scene loads.
        obj("Navigation", components=[{"type": "NavMeshSurface", "agent_radius": 0.8,
                                       "layers": ["Road", "Terrain"],
                                       "bakedMesh": "navmesh/Arena.navmesh"}]),
        obj("Arena Handler", components=[{
            "type": "ArenaHandler",
            "aiCar": [template(f"Arena/{c[0]}") for c in CARS],
            "aiSpawn": [ref(f"Spawn/S{i}") for i in range(SPAWNS)],
            "introCamera": ref("Intro Camera"),
            "countDownTimer": COUNT_DOWN,
            "linkButtons": ref("Links"),
            "storeAddress": "https://play.google.com",
            "gamePackageId": "com.voltway.game",
            "otherTitlePackageId1": "com.voltway.skyrunner",
            "otherTitlePackageId2": "com.voltway.trucktrails"}]),
        obj("Vehicle List", components=[{"type": "VehicleList"}]),
        obj("Spawner", (0, 1.0, -30), components=[
            {"type": "SceneVehicleSpawner", "_gameType": "arenaMode", "_dayType": "day", **spawner_rules("arenaMode")}]),
        obj("Scene", components=[{"type": "GamePlayScene", "Mode": "Arena"}]),
        link_buttons(),
        status_panel(),
        template("UI/InGameUI"),
    ]
    write("scenes/Arena.json", {"objects": objects})


def main():
    for c in CARS:
        write(f"resources/Arena/{c[0]}.json", ai_car(*c))
    arena_scene()


if __name__ == "__main__":
    main()
