"""Building blocks shared by the map and template generators: mesh parts, colliders and
small object helpers, all as plain dicts ready for json.dump."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def write(rel_path, data):
    path = os.path.join(ROOT, "data", rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r(v):
    """Rounds generated numbers so the files stay readable and diffs stay small."""
    return [round(x, 3) for x in v] if isinstance(v, (list, tuple)) else round(v, 3)


def part(shape, size, position, color, rotation=None, emission=None):
    p = {"shape": shape, "size": r(size), "position": r(position), "color": color}
    if rotation:
        p["rotation"] = r(rotation)
    if emission:
        p["emission"] = emission
    return p


def mesh(parts):
    return {"type": "MeshRenderer", "parts": parts}


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "center": r(center), "size": r(size)}
    if trigger:
        c["is_trigger"] = True
    return c


def obj(name, position=(0, 0, 0), components=None, children=None, rotation=None, **extra):
    o = {"name": name}
    o.update(extra)
    t = {"position": r(position)}
    if rotation:
        t["rotation"] = r(rotation)
    o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(path):
    return {"ref": path}


def template(path):
    return {"template": path}


# ---- which vehicle a mode takes -----------------------------------------------------------
# One table for the garage (data/resources/UI/VehicleMenu.json, tools/gen/garage.py) and the
# spawner of every play scene, so the two never disagree. Indices are the catalogue's.
VEHICLE_NAMES = ["SAHIN", "REBEL", "POLICE PD", "TRAVIS", "CHIEF", "JEEP ONE", "JEEP TWO", "ICEBERG",
                 "MONSTER", "MEDIC", "CICADA", "BIGFOOT GREEN", "BIGFOOT BLUE", "BIGFOOT YELLOW",
                 "CHOPPER", "BULL", "TIGER", "HELICOPTER"]
ARENA_FORBIDDEN = [14, 17]            # the arena and free ride: no helicopters
HIGHWAY_FORBIDDEN = [14, 15, 16, 17]  # highway runs: no helicopters, no tracked vehicles
HELICOPTER_ALLOWED = [14, 17]         # the helicopter mode flies only these


def spawner_rules(game_type, scene_name=""):
    """The spawner's own copy of its mode's lists."""
    if scene_name == "Helicopter":
        return {"forbiddenCarIDs": [], "allowedCarIDs": HELICOPTER_ALLOWED}
    if game_type == "highwayMode":
        return {"forbiddenCarIDs": HIGHWAY_FORBIDDEN, "allowedCarIDs": []}
    return {"forbiddenCarIDs": ARENA_FORBIDDEN, "allowedCarIDs": []}
