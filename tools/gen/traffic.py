"""Traffic vehicle templates (data/resources/Traffic/) and the pooled pick-up templates
(data/resources/Pickups/)."""
from common import box_collider, obj, ref, write

WHEEL_RADIUS = 0.33
TRAVEL = 0.2
# The pool locks a traffic vehicle's height, so the template stands at the height where its
# springs carry it: the wheel is compressed past its rest point and presses on the road.
GROUND_GAP = 0.04

# Lanes lie this far apart (the maps' lane markers). Every vehicle, and the trigger with which
# it notices traffic overlapping it in its own lane, stays inside its own lane: a wider bus
# touched the vehicle beside it and both jumped ahead, vanishing from beside the player.
LANE = 2.2
SIDE_GAP = 0.1  # at least this between vehicles, triggers included, side by side in two lanes
MAX_WIDTH = LANE - SIDE_GAP

KINDS = {
    # name: length, width, body height, cabin (height, length, offset), mass, limit, colour, axles
    "Hatchback": (3.9, 1.75, 0.7, (0.6, 2.0, -0.3), 1000, 50, "#e8e8e8", 2),
    "Sedan": (4.6, 1.8, 0.65, (0.55, 2.4, -0.2), 1300, 55, "#2a5caa", 2),
    "Van": (4.9, 1.95, 1.6, (0.0, 0.0, 0.0), 1900, 45, "#d8d2c0", 2),
    "Truck": (7.6, 2.3, 2.6, (1.2, 1.8, 2.7), 5000, 40, "#b03a2e", 3),
    "Bus": (10.5, 2.5, 2.7, (0.0, 0.0, 0.0), 8000, 40, "#f2b01e", 3),
}


def wheel_positions(length, width, axles):
    half = length / 2 - 0.9
    zs = [half, -half] if axles == 2 else [half, -half + 1.4, -half]
    return [(sx * (width / 2 - 0.1), z) for z in zs for sx in (-1, 1)]


def body_width(width):
    return min(width, MAX_WIDTH)


def trigger_width(width):
    # Its own width and a little, but never so wide that it meets the widest vehicle (or
    # trigger) in the next lane.
    widest = max(body_width(k[1]) for k in KINDS.values())
    return min(width + 0.2, 2 * (LANE - SIDE_GAP - widest / 2))


def traffic_car(name, length, width, body_h, cabin, mass, limit, colour, axles):
    # The wheels keep the model's track (tools/art); only the body is held inside the lane.
    track_width = width
    width = body_width(width)
    wheel_y = -0.3
    origin_y = -wheel_y + WHEEL_RADIUS + GROUND_GAP  # height of the origin above the road
    clearance = 0.25 - origin_y  # body bottom, local
    cab_h = cabin[0]
    top = clearance + body_h + max(cab_h, 0)
    lamp_y = clearance + min(0.45, body_h * 0.5)
    children = [obj("CoM", (0, -0.2, 0))]
    for i, (x, z) in enumerate(wheel_positions(length, track_width, axles)):
        children.append(obj(f"Wheel {i}", (x, wheel_y, z), [{
            "type": "WheelCollider", "radius": WHEEL_RADIUS, "suspension_distance": TRAVEL,
            "mass": 20 + mass / 200,
            "suspension_spring": {"spring": mass * 30, "damper": mass * 3, "target_position": 0.5},
        }]))
    for sx in (-1, 1):
        children.append(obj("Brake Light", (sx * (width / 2 - 0.3), lamp_y, -length / 2 - 0.1), [
            {"type": "Light", "color": "#ff2a1a", "range": 4, "intensity": 0},
            {"type": "TrailRenderer", "time": 0.3, "start_width": 0.16, "end_width": 0,
             "start_color": [1, 0.1, 0.05, 0.8], "end_color": [1, 0.1, 0.05, 0]},
        ]))
    for sx in (-1, 1):
        for sz in (-1, 1):
            children.append(obj("Signal Light",
                                (sx * (width / 2 + 0.02), lamp_y, sz * (length / 2 - 0.15)),
                                [{"type": "Light", "color": "#ffa000", "range": 3,
                                  "intensity": 0}]))
    # Where the quality level draws no real shadows: a dark patch on the road under it.
    children.append(obj("Blob Shadow", (0, wheel_y - WHEEL_RADIUS + 0.03, 0), [
        {"type": "BlobShadow", "size": [round(width + 0.4, 3), round(length + 0.4, 3)]}]))
    # Raised off the road so that it meets other vehicles only.
    children.append(obj("Overlap", (0, 0, 0), [
        box_collider((round(trigger_width(width), 3), top - clearance - 0.2, length + 0.6),
                     (0, (top + clearance) / 2 + 0.1, 0), trigger=True)], layer="TrafficCar"))
    return {
        "name": name,
        "layer": "TrafficCar",
        "transform": {"position": [0, round(origin_y, 3), 0]},
        "components": [
            {"type": "Rigidbody", "mass": mass, "angular_drag": 0.05},
            box_collider((width, top - clearance, length), (0, (top + clearance) / 2, 0)),
            # The whole model (tools/art): body, lamps and wheels in their places.
            {"type": "ModelRenderer", "model": {"asset": f"models/traffic/{name}.glb"}},
            {"type": "TrafficCarController", "engineTorque": round(mass * 0.3),
             "brake": round(mass * 1.5), "maximumSpeed": limit, "CoM": ref("CoM"),
             "layer": ["Vehicle", "TrafficCar"]},
        ],
        "children": children,
    }


# Each pick-up's model (tools/art, data/models/pickups).
PICKUP_MODELS = {"Battery": "Battery", "TwentyFiveCoins": "Coin25", "FiftyCoins": "Coin50",
                 "HundredCoins": "Coin100", "FiveHundredCoins": "Coin500"}


def pickup(tag, name=None):
    model = {"type": "ModelRenderer", "model": {"asset": f"models/pickups/{PICKUP_MODELS[tag]}.glb"}}
    return {"name": name or tag, "tag": tag, "layer": "Pickup",
            "components": [box_collider((1.4, 1.8, 1.4), trigger=True), model]}


def main():
    for name, kind in KINDS.items():
        write(f"resources/Traffic/{name}.json", traffic_car(name, *kind))
    for tag in PICKUP_MODELS:
        write(f"resources/Pickups/{tag}.json", pickup(tag))


if __name__ == "__main__":
    main()
