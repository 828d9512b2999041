"""The helicopter templates of the vehicle catalogue (data/resources/PlayerVehicles/Chopper.json
and Helicopter.json): a light body flown by ChopperController, solid and blurred rotors, a
landing sledge placed by ChopperSledge over four braked wheel colliders, the engine sounds
and the dashboard pictures. Written by tools/gen/vehicles.py; each template stands on its own
(no base template), so the cars' base templates never change for a helicopter.

The flight model's forces are fixed newtons (full lift 500 N), so a helicopter is light:
30 kg needs a throttle of about 0.6 to hover, and drag keeps tilted flight to a sensible speed.
"""
import common

MASS = 30.0           # kg: 294 N of weight against 500 N of full lift and 125 N of idle lift
DRAG = 1.2            # 1/s: caps tilted travel (750 N a degree) at about 21 m/s a degree
ANGULAR_DRAG = 4.0
BODY = (1.6, 1.4, 4.0)  # cabin width, height, length, m; the origin is at its underside
SKID_X = 0.7          # half the distance between the skids, m
SKID_Z = 1.2          # the sledge's wheels, ahead of and behind the centre, m
# The wheels' rays start inside the cabin (a body's own colliders are not hit), so that even
# a landing that bottoms the springs out leaves them above the ground they must find.
WHEEL_Y = 0.1         # wheel centres above the cabin's underside, m
WHEEL_RADIUS = 0.12
TRAVEL = 0.4
SPRING = 2500.0       # N/m: a 2.5 m/s touch-down is taken within the travel
ROTOR_Y = BODY[1] + 0.55
TAIL_Z = -BODY[2] / 2 - 2.4
SOUNDS = {"EngineStartSound": "heli_start", "EngineIdleSound": "heli_idle",
          "EngineHardSound": "heli_load", "EngineHardGSound": "heli_tilt",
          "EngineCrashSound": "heli_crash"}
DASHBOARD = {"altitudeIndicator": "altitude_bar", "arrowIndicator": "climb_arrow",
             "altitudeScale": "altitude_scale"}


def part(shape, size, position, color, rotation=None, emission=None):
    p = {"shape": shape, "size": [round(v, 3) for v in size],
         "position": [round(v, 3) for v in position], "color": color}
    if rotation:
        p["rotation"] = rotation
    if emission:
        p["emission"] = emission
    return p


def node(name, position, components=None, children=None, active=True, rotation=None):
    n = {"name": name, "transform": {"position": [round(v, 3) for v in position]}}
    if rotation:
        n["transform"]["rotation"] = rotation
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def body_model(name):
    """The helicopter's model (tools/art): cabin, boom, mast and struts are its node "Body"."""
    return {"type": "ModelRenderer", "model": {"asset": f"models/vehicles/{name}.glb"}, "node": "Body"}


def rotors():
    blade = "#1c1c1c"
    disc = {"material": {"color": [0.15, 0.15, 0.15, 0.35], "unlit": True}}
    return [
        # The blades are the model's (the body's file); the blurred discs stay see-through
        # meshes, shown while the rotors spin fast.
        node("Main Rotor", (0, ROTOR_Y, 0), [{"type": "ModelRenderer", "node": "Rotor_Main"}]),
        node("Main Rotor Blur", (0, ROTOR_Y, 0), [dict({"type": "MeshRenderer", "parts": [
            part("cylinder", (8.0, 0.02, 8.0), (0, 0, 0), "#262626"),
            part("box", (7.6, 0.03, 0.1), (0, 0.01, 0), "#101010")]}, **disc)], active=False),
        node("Tail Rotor", (0.22, BODY[1] * 0.7 + 0.2, TAIL_Z), [{"type": "ModelRenderer", "node": "Rotor_Tail"}]),
        node("Tail Rotor Blur", (0.22, BODY[1] * 0.7 + 0.2, TAIL_Z), [dict({"type": "MeshRenderer", "parts": [
            part("cylinder", (1.3, 0.02, 1.3), (0, 0, 0), "#262626", rotation=[0, 0, 90])]}, **disc)],
            active=False),
    ]


def sledge_wheels():
    wheels = []
    for name, x, z in (("FL", -SKID_X, SKID_Z), ("FR", SKID_X, SKID_Z),
                       ("RL", -SKID_X, -SKID_Z), ("RR", SKID_X, -SKID_Z)):
        wheels.append(node(name, (x, WHEEL_Y, z), [{
            "type": "WheelCollider", "radius": WHEEL_RADIUS, "suspension_distance": TRAVEL, "mass": 1,
            "suspension_spring": {"spring": SPRING, "damper": SPRING / 8, "target_position": 0.5}}]))
    return node("Sledge Wheels", (0, 0, 0), children=wheels)


def sledge():
    # Placed by ChopperSledge at the front-left wheel's resting point: the skids' undersides
    # are one wheel radius below it.
    # The model's node "Sledge" has its origin there too.
    return node("Sledge", (-SKID_X, WHEEL_Y - TRAVEL, SKID_Z), [{"type": "ModelRenderer", "node": "Sledge"}])


def landing_lights(w, l):
    # Under the nose, aimed down ahead: the spawner lights them at night as a car's head lights.
    groups = []
    for side, group in ((-1, "Left Landing Light"), (1, "Right Landing Light")):
        groups.append(node(group, (side * w * 0.3, 0.15, l * 0.42), children=[
            node("Head light", (0, 0, 0), [{"type": "Light", "light_type": "spot", "color": "#fff2d0",
                                             "range": 40, "intensity": 1, "spot_angle": 45}],
                 rotation=[35, 0, 0])]))
    return groups


def controller():
    c = {"type": "ChopperController", "demoGUI": False, "dashBoard": True, "mobileController": True,
         "COM": {"ref": "COM"},
         "MainPropeller": {"ref": "Main Rotor"}, "MainPropellerSpinning": {"ref": "Main Rotor Blur"},
         "TailPropeller": {"ref": "Tail Rotor"}, "TailPropellerSpinning": {"ref": "Tail Rotor Blur"}}
    for field, clip in SOUNDS.items():
        c[field] = {"asset": f"audio/{clip}"}
    for field, picture in DASHBOARD.items():
        c[field] = {"asset": f"resources/Heli/{picture}"}
    return c


def exhaust(h, l):
    # Turbine smoke behind the cabin top; it thickens with the collective.
    return {"name": "Exhaust", "transform": {"position": [0, round(h * 0.9, 3), round(-l * 0.3, 3)]},
            "components": [{"type": "TrailRenderer", "time": 0.8, "start_width": 0.1, "end_width": 0.6,
                            "start_color": [0.5, 0.5, 0.5, 0.3], "end_color": [0.7, 0.7, 0.7, 0]}]}


def template(name, colour, trim, scale, camera):
    w, h, l = (BODY[0] * scale[0], BODY[1] * scale[1], BODY[2] * scale[2])
    return {"name": name, "tag": "Player", "layer": "Vehicle", "components": [
        {"type": "Rigidbody", "mass": MASS * scale[0] * scale[2], "drag": DRAG,
         "angular_drag": ANGULAR_DRAG},
        {"type": "BoxCollider", "center": [0, round(h / 2, 3), 0], "size": [round(w, 3), round(h, 3), round(l * 0.85, 3)]},
        body_model(name),
        controller(),
        {"type": "ChopperSledge", "col": {"ref": "Sledge Wheels/FL"}, "sledge": {"ref": "Sledge"}},
        {"type": "VehicleCameraConfig", "distance": camera[0], "height": camera[1], "reverseCam": camera[2]},
        {"type": "ExhaustGasses", "gasses": {"ref": "Exhaust"}},
    ], "children": [node("COM", (0, h * 0.35, 0)), exhaust(h, l),
                     node("Tail Boom", (0, h * 0.7, -l / 2 - 1.2), [{"type": "BoxCollider", "size": [0.3, 0.35, 3.0]}])]
        + rotors() + [sledge_wheels(), sledge()] + landing_lights(w, l)}


def write(out_dir, name, colour, trim, scale, camera):
    common.write(f"{out_dir}/{name}.json", template(name, colour, trim, scale, camera))
