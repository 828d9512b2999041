# Writes the player vehicle templates (data/resources/PlayerVehicles/: a few base templates
# and one variant per catalogue vehicle) and the night light shaft (data/resources/LightShaft.json).
# Their output is committed; change a vehicle here, run it again and commit both:
#
#   python3 tools/gen/vehicles.py [data_dir]     # data_dir defaults to the repository's data/
from common import write
import heli_templates
OUT = "resources/PlayerVehicles"
# The origin sits this far above the body's underside, at bumper height, where the near-miss
# probes from it meet traffic.
LIFT = 0.4

def wheel_nodes(track, front_z, rear_z, wheel_y, radius, width, travel, spring, mass):
    wheel_y -= LIFT
    nodes = []
    for key, x, z in (("FL", -track, front_z), ("FR", track, front_z), ("RL", -track, rear_z), ("RR", track, rear_z)):
        nodes.append({"name": key + " Wheel Collider", "transform": {"position": [x, wheel_y, z]},
                      "components": [{"type": "WheelCollider", "radius": radius, "suspension_distance": travel,
                                      "mass": mass, "suspension_spring": {"spring": spring, "damper": spring / 10, "target_position": 0.5}},
                                     # Marks on the road where the tyre slides, a smear on oil.
                                     {"type": "SkidMarks", "width": round(width * 0.9, 3)}]})
    for key, x, z in (("FL", -track, front_z), ("FR", track, front_z), ("RL", -track, rear_z), ("RR", track, rear_z)):
        nodes.append({"name": key + " Wheel", "transform": {"position": [x, wheel_y - travel, z]},
                      "components": [{"type": "WheelVisual", "wheel": {"ref": key + " Wheel Collider"}, "camber": 2},
                                     # The vehicle's own file: the body's renderer names it.
                                     {"type": "ModelRenderer", "node": "Wheel_" + key}]})
    return nodes

def lights(half_width, nose_z, tail_z, lamp_y):
    lamp_y -= LIFT
    # Each side is its own group so that the lights, which share their names, have paths.
    groups = []
    for side, group in ((-1, "Left Lights"), (1, "Right Lights")):
        x = side * half_width
        groups.append({"name": group, "children": [
            {"name": "Head light", "transform": {"position": [x, lamp_y, nose_z], "rotation": [8, 0, 0]},
             "components": [{"type": "Light", "light_type": "spot", "color": "#fff2d0", "range": 30, "intensity": 1, "spot_angle": 50},
                            {"type": "LensFlare", "size": 0.05, "brightness": 0.8},
                            {"type": "TrailRenderer", "time": 0.25, "start_width": 0.12, "end_width": 0,
                             "start_color": [1, 0.95, 0.8, 0.6], "end_color": [1, 0.95, 0.8, 0]}]},
            {"name": "Brake Light", "transform": {"position": [x, lamp_y, tail_z]},
             "components": [{"type": "Light", "color": "#ff2a1a", "range": 4, "intensity": 0},
                            {"type": "TrailRenderer", "time": 0.3, "start_width": 0.16, "end_width": 0,
                             "start_color": [1, 0.1, 0.05, 0.8], "end_color": [1, 0.1, 0.05, 0]}]},
            {"name": "Reverse Light", "transform": {"position": [x - side * 0.2, lamp_y, tail_z]},
             "components": [{"type": "Light", "color": "#f4f4ff", "range": 4, "intensity": 0}]}]})
    return groups

# Each vehicle's model (tools/art), drawn from its node "Body"; the wheels, tracks and rotors
# draw their own nodes of the same file. A base template shows its kind's first vehicle.
def blob_shadow(ground_y, w, l):
    """The dark patch under the vehicle where the quality level draws no real shadows, just
    above the ground its wheels stand on."""
    return {"name": "Blob Shadow", "transform": {"position": [0, round(ground_y + 0.04, 3), 0]},
            "components": [{"type": "BlobShadow", "size": [round(w + 0.9, 3), round(l + 0.7, 3)]}]}

def model_asset(name):
    return {"asset": f"models/vehicles/{name}.glb"}

def body_model(name):
    return {"type": "ModelRenderer", "model": model_asset(name), "node": "Body"}

BASE_MODEL = {"Car": "Sahin", "Jeep": "Jeep1", "MonsterTruck": "Monster", "Tracked": "Bull"}

def curve(peak_at, peak, top):
    # torque factor over speed: strong from rest, peaking, falling towards the gear's top
    return [[0, peak * 0.7], [peak_at, peak], [top, peak * 0.35]]

def controller(torque, gear_speeds, drive, maxspeed, steer, brake, mass_scale=1.0):
    curves = []
    for i, g in enumerate(gear_speeds):
        top = gear_speeds[i + 1] + 20 if i + 1 < len(gear_speeds) else maxspeed + 10
        curves.append(curve(g + (top - g) * 0.35, 1.0 - 0.08 * i, top))
    return {"type": "CarController", "engineTorque": torque, "engineTorqueCurve": curves, "gearSpeed": gear_speeds,
            "totalGears": len(gear_speeds), "_wheelTypeChoise": drive, "maxspeed": maxspeed, "steerAngle": steer,
            "brake": brake, "mobileController": True,
            "FrontLeftWheelCollider": {"ref": "FL Wheel Collider"}, "FrontRightWheelCollider": {"ref": "FR Wheel Collider"},
            "RearLeftWheelCollider": {"ref": "RL Wheel Collider"}, "RearRightWheelCollider": {"ref": "RR Wheel Collider"},
            "headLights": [{"ref": "Left Lights/Head light"}, {"ref": "Right Lights/Head light"}],
            "brakeLights": [{"ref": "Left Lights/Brake Light"}, {"ref": "Right Lights/Brake Light"}],
            "reverseLights": [{"ref": "Left Lights/Reverse Light"}, {"ref": "Right Lights/Reverse Light"}],
            "engineClip": {"asset": "audio/engine_loop"}, "skidClip": {"asset": "audio/skid_loop"}, "HornClip": {"asset": "audio/horn"},
            "engineStartClip": {"asset": "audio/gear_shift"}, "crashClips": [{"asset": "audio/crash"}],
            "gearShiftingClips": [{"asset": "audio/gear_shift"}]}

# Tracked vehicles skid-steer on two rows of wheels and have no gearbox: torque is per track
# and their top speed is lower than a car's of the same engine, as a tank's is.
TRACK_TORQUE_SHARE = 0.5
TRACK_SPEED_SHARE = 0.6

def tracked_controller(torque, maxspeed, brake):
    return {"type": "TrackedController", "engineTorque": round(torque * TRACK_TORQUE_SHARE),
            "maxspeed": round(maxspeed * TRACK_SPEED_SHARE), "maxReverseSpeed": 20, "brake": brake,
            "turnRate": 40, "turnAssist": 4, "mobileController": True,
            "leftTrackWheels": [{"ref": "FL Wheel Collider"}, {"ref": "RL Wheel Collider"}],
            "rightTrackWheels": [{"ref": "FR Wheel Collider"}, {"ref": "RR Wheel Collider"}],
            "engineClip": {"asset": "audio/engine_loop"}, "HornClip": {"asset": "audio/horn"},
            "engineStartClip": {"asset": "audio/gear_shift"}}

# Base kinds: wheel geometry, body collider and default tuning. The origin sits at the body's
# underside, so the near-miss probes from it sweep traffic at bumper height.
BASES = {
    "Car": dict(track=0.8, front=1.35, rear=-1.3, wheel_y=0.05, radius=0.33, width=0.24, travel=0.2, spring=35000, wmass=20,
                body=(1.8, 0.6, 4.2), ground=0.0, mass=1200, com=[0, 0.1, 0.05],
                ctrl=controller(2500, [0, 40, 70, 100, 130, 160], "RWD", 180, 40, 4000), cam=(10, 5, True)),
    "Jeep": dict(track=0.85, front=1.4, rear=-1.35, wheel_y=0.05, radius=0.42, width=0.3, travel=0.28, spring=40000, wmass=25,
                 body=(1.9, 0.8, 4.3), ground=0.1, mass=1600, com=[0, 0.15, 0.0],
                 ctrl=controller(3200, [0, 35, 60, 90, 120], "AWD", 160, 38, 4500), cam=(11, 5.5, True)),
    "MonsterTruck": dict(track=1.15, front=1.6, rear=-1.6, wheel_y=-0.1, radius=0.75, width=0.6, travel=0.45, spring=60000, wmass=60,
                         body=(2.4, 0.9, 4.6), ground=0.45, mass=2800, com=[0, 0.2, 0.0],
                         ctrl=controller(6000, [0, 30, 55, 85, 115], "AWD", 150, 35, 7000), cam=(13, 7, True)),
    # Long, stiff suspension: a tank dropped onto its belly must still reach the ground.
    "Tracked": dict(track=1.0, front=1.5, rear=-1.5, wheel_y=0.3, radius=0.4, width=0.55, travel=0.3, spring=110000, wmass=80,
                    body=(2.3, 0.9, 5.0), ground=0.05, mass=4000, com=[0, 0.1, 0.0],
                    ctrl=tracked_controller(9000, 110, 9000), cam=(12, 6, False)),
}

def base_template(kind, b):
    w, h, l = b["body"]
    comps = [
        {"type": "Rigidbody", "mass": b["mass"], "automatic_center_of_mass": False, "center_of_mass": [b["com"][0], b["com"][1] - LIFT, b["com"][2]], "angular_drag": 0.05},
        {"type": "BoxCollider", "center": [0, b["ground"] - LIFT + h / 2 + 0.05, 0], "size": [w, h, l]},
        body_model(BASE_MODEL[kind]),
        b["ctrl"],
        {"type": "VehicleCameraConfig", "distance": b["cam"][0], "height": b["cam"][1], "reverseCam": b["cam"][2]},
    ]
    children = wheel_nodes(b["track"], b["front"], b["rear"], b["wheel_y"], b["radius"], b["width"], b["travel"], b["spring"], b["wmass"])
    children += lights(w / 2 - 0.3, l / 2 + 0.08, -l / 2 - 0.08, b["ground"] + h * 0.7)
    children.append(blob_shadow(b["wheel_y"] - LIFT - b["travel"] * 0.5 - b["radius"], w, l))
    if kind == "Tracked":
        for side, key in ((-1, "L"), (1, "R")):
            children.append({"name": "Track " + key, "transform": {"position": [side * (w / 2 + 0.05), 0.35 - LIFT, 0]},
                             "components": [{"type": "ModelRenderer", "node": "Track_" + key}]})
    return {"name": kind, "tag": "Player", "layer": "Vehicle", "components": comps, "children": children}

# name, base, colour, trim, body scale (w, h, l), torque, gear speeds, drive, maxspeed, mass, camera
VEHICLES = [
    ("Sahin", "Car", "#d81e28", "#c8d2dc", (1.0, 1.0, 1.0), 2500, [0, 40, 70, 100, 130, 160], "RWD", 180, 1200, (10, 5, True)),
    ("Rebel", "Car", "#1e5fd8", "#d0d8e0", (1.02, 0.9, 1.05), 2900, [0, 45, 75, 105, 140, 170], "RWD", 195, 1150, (10, 4.5, True)),
    ("PD", "Car", "#f4f4f4", "#1a1a1a", (1.03, 1.05, 1.08), 3100, [0, 42, 72, 104, 136, 168], "AWD", 190, 1350, (10.5, 5, True)),
    ("Travis", "Car", "#f2c311", "#2a2a2a", (0.98, 0.95, 0.96), 2300, [0, 38, 66, 95, 125], "FWD", 170, 1050, (9.5, 4.8, True)),
    ("Chief", "Car", "#6a1b9a", "#e0e0e0", (1.06, 1.1, 1.12), 3400, [0, 44, 76, 110, 145, 175], "AWD", 200, 1500, (11, 5.2, True)),
    ("Jeep1", "Jeep", "#4e6b2f", "#2f3a20", (1.0, 1.0, 1.0), 3200, [0, 35, 60, 90, 120], "AWD", 160, 1600, (11, 5.5, True)),
    ("Jeep2", "Jeep", "#b5651d", "#3a2a18", (1.04, 1.05, 1.06), 3500, [0, 36, 62, 94, 126], "AWD", 165, 1700, (11.5, 5.6, True)),
    ("Iceberg", "Jeep", "#bfe6f2", "#5b7c8a", (1.08, 1.1, 1.1), 3800, [0, 34, 58, 88, 118], "RWD", 155, 1850, (12, 6, True)),
    ("Monster", "MonsterTruck", "#2e7d32", "#111111", (1.0, 1.0, 1.0), 6000, [0, 30, 55, 85, 115], "AWD", 150, 2800, (13, 7, True)),
    ("Medic", "Jeep", "#fafafa", "#d32f2f", (1.1, 1.25, 1.2), 3000, [0, 32, 56, 84, 112], "RWD", 150, 2000, (12.5, 6.2, True)),
    ("Cicada", "Car", "#7cb342", "#263238", (0.95, 0.85, 0.92), 2700, [0, 46, 80, 115, 150, 185], "RWD", 210, 1000, (9.5, 4.2, True)),
    ("BigFootGreen", "MonsterTruck", "#43a047", "#1b5e20", (1.02, 1.0, 1.02), 6300, [0, 31, 56, 86, 116], "AWD", 150, 2900, (13, 7, True)),
    ("BigFootBlue", "MonsterTruck", "#1565c0", "#0d2a4a", (1.04, 1.05, 1.04), 6600, [0, 32, 58, 88, 118], "AWD", 152, 3000, (13.5, 7.2, True)),
    ("BigfootYellow", "MonsterTruck", "#fbc02d", "#4a3a00", (1.06, 1.1, 1.06), 7000, [0, 33, 60, 90, 120], "AWD", 155, 3100, (14, 7.4, True)),
    ("Chopper", "Helicopter", "#455a64", "#cfd8dc", (1.0, 1.0, 1.0), 0, [], "", 0, 0, (16, 6, False)),
    ("Bull", "Tracked", "#5d4037", "#3e2723", (1.0, 1.0, 1.0), 9000, [0, 25, 45, 70], "AWD", 110, 4000, (12, 6, False)),
    ("Tiger", "Tracked", "#8d6e63", "#212121", (1.05, 1.08, 1.08), 10000, [0, 26, 48, 74], "AWD", 115, 4500, (12.5, 6.3, False)),
    ("Helicopter", "Helicopter", "#c62828", "#fafafa", (1.05, 1.05, 1.1), 0, [], "", 0, 0, (17, 6.5, False)),
]

# Emergency vehicles: a light bar on the roof whose two groups take turns (LightsSiren), two
# flashers in the grille for its head-light flash, a projector under the body that lights the
# road below, and an exhaust whose smoke follows the throttle.
# name: (group 1 colour, group 2 colour, siren pattern, flash pattern)
EMERGENCY = {
    "PD": ("#ff1a1a", "#1a4dff", True, False),
    "Chief": ("#ff1a1a", "#1a4dff", True, True),
    "Medic": ("#ff1a1a", "#f4f4ff", True, False),
}

def emergency_parts(name, w, h, l, ground):
    one, two, siren, flash = EMERGENCY[name]
    roof = round(ground - LIFT + h + h * 0.8 + 0.1, 3)
    cab_z = round(-l * 0.08, 3)
    nose, tail = round(l / 2 + 0.06, 3), round(-l / 2 - 0.1, 3)
    def lamp(lname, x, y, z, colour, light_range, rotation=None):
        node = {"name": lname, "transform": {"position": [round(x, 3), y, z]},
                "components": [{"type": "Light", "color": colour, "range": light_range, "intensity": 0}]}
        if rotation:
            node["transform"]["rotation"] = rotation
        return node
    # The bar itself is part of the model's body ("siren_red", "siren_blue"); these are its lights.
    bar = {"name": "Light Bar", "transform": {"position": [0, roof, cab_z]},
           "children": [lamp("Group 1", -w * 0.18, 0.2, 0, one, 7), lamp("Group 2", w * 0.18, 0.2, 0, two, 7)]}
    grille_y = round(ground - LIFT + h * 0.45, 3)
    flashers = [lamp("Grille Flasher L", -w * 0.2, grille_y, nose, "#ffffff", 9, [5, 0, 0]),
                lamp("Grille Flasher R", w * 0.2, grille_y, nose, "#ffffff", 9, [5, 0, 0])]
    projector = {"name": "Projector", "transform": {"position": [0, round(ground - LIFT + 0.05, 3), 0]},
                 "components": [{"type": "Light", "light_type": "spot", "color": two, "range": 3, "intensity": 0.8, "spot_angle": 120},
                                {"type": "ProjectorRotation"}]}
    exhaust = {"name": "Exhaust", "transform": {"position": [round(w * 0.3, 3), round(ground - LIFT + 0.15, 3), tail]},
               "components": [{"type": "TrailRenderer", "time": 0.6, "start_width": 0.08, "end_width": 0.4,
                               "start_color": [0.55, 0.55, 0.55, 0.35], "end_color": [0.7, 0.7, 0.7, 0]}]}
    components = [
        {"type": "LightsSiren", "sirenOn": siren, "flashLightsOn": flash,
         "lightGroup1": [{"ref": "Light Bar/Group 1"}], "lightGroup2": [{"ref": "Light Bar/Group 2"}],
         "headLights": [{"ref": "Grille Flasher L"}, {"ref": "Grille Flasher R"}]},
        {"type": "ExhaustGasses", "gasses": {"ref": "Exhaust"}}]
    return components, [bar] + flashers + [projector, exhaust]

for kind, b in BASES.items():
    write(f"{OUT}/Base/{kind}.json", base_template(kind, b))

for name, kind, colour, trim, (sw, sh, sl), torque, gears, drive, maxspeed, mass, cam in VEHICLES:
    if kind == "Helicopter":
        # Flown, not driven: their own templates (tools/gen/heli_templates.py).
        heli_templates.write(OUT, name, colour, trim, (sw, sh, sl), cam)
        continue
    b = BASES[kind]
    w, h, l = b["body"]
    w, h, l = w * sw, h * sh, l * sl
    if kind == "Tracked":
        c = tracked_controller(torque, maxspeed, b["ctrl"]["brake"])
        tuned = {k: c[k] for k in ("type", "engineTorque", "maxspeed")}
    else:
        c = controller(torque, gears, drive, maxspeed, b["ctrl"]["steerAngle"], b["ctrl"]["brake"])
        tuned = {k: c[k] for k in ("engineTorque", "engineTorqueCurve", "gearSpeed", "totalGears", "_wheelTypeChoise", "maxspeed")}
        tuned["type"] = "CarController"
    variant = {"template": f"PlayerVehicles/Base/{kind}", "name": name, "components": [
        {"type": "Rigidbody", "mass": mass},
        {"type": "BoxCollider", "center": [0, round(b["ground"] - LIFT + h / 2 + 0.05, 3), 0], "size": [round(w, 3), round(h, 3), round(l, 3)]},
        body_model(name),
        tuned,
        {"type": "VehicleCameraConfig", "distance": cam[0], "height": cam[1], "reverseCam": cam[2]}]}
    if name in EMERGENCY:
        extra_components, extra_children = emergency_parts(name, w, h, l, b["ground"])
        variant["components"] += extra_components
        variant["children"] = extra_children
    write(f"{OUT}/{name}.json", variant)

# The light shaft under each head light at night: a faint cone of light along the beam.
shaft = {"name": "LightShaft", "components": [{"type": "MeshRenderer", "parts": [
    {"shape": "cylinder", "size": [1.6, 6, 1.6], "position": [0, 0, 3], "rotation": [90, 0, 0],
     "color": [1, 0.95, 0.8, 0.12], "emission": [0.35, 0.33, 0.28, 1]}],
    "material": {"color": [1, 1, 1, 0.15], "unlit": True}}]}
write("resources/LightShaft.json", shaft)
print("ok")
