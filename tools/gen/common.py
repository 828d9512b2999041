"""Building blocks shared by the map and template generators: mesh parts, colliders and
small object helpers, all as plain dicts, and the one writer of data files."""
import json
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Every generator writes under one data folder: the repository's data/, or the folder named
# as the first argument (python3 tools/gen/maps.py /tmp/out), which is how the test of the
# generators compares their output with what is committed.
# Only a generator's own command line counts: the model scripts import the map generators for
# their measures inside Blender, whose arguments are its own.
_RUN_HERE = os.path.dirname(os.path.abspath(sys.argv[0])) == os.path.dirname(os.path.abspath(__file__))
DATA = os.path.abspath(sys.argv[1]) if _RUN_HERE and len(sys.argv) > 1 else os.path.join(ROOT, "data")

# A value goes on one line when it fits in this many columns (indentation included); a list
# of plain numbers, strings or flags always does, so a position or a colour is one line.
WIDTH = 100
INDENT = 1


def _scalar(v):
    return not isinstance(v, (dict, list, tuple))


def _inline(v):
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + _inline(x) for k, x in v.items()) + "}"
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(_inline(x) for x in v) + "]"
    return json.dumps(v)


def _format(v, indent, column):
    """v as text starting at column on a line indented by indent."""
    one = _inline(v)
    if _scalar(v) or not v or column + len(one) <= WIDTH or (isinstance(v, (list, tuple)) and all(map(_scalar, v))):
        return one
    inner = indent + INDENT
    pad = " " * inner
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            key = json.dumps(k) + ": "
            items.append(pad + key + _format(x, inner, inner + len(key)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + _format(x, inner, inner) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dumps(data):
    """The text of a data file: JSON, nested by INDENT, short values kept on one line."""
    return _format(data, 0, 0) + "\n"


def write_bytes(rel_path, data):
    path = os.path.join(DATA, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write(rel_path, data):
    """Writes data/<rel_path> as JSON."""
    write_bytes(rel_path, dumps(data).encode())


def png(width, height, rgba):
    """An 8-bit RGBA PNG from rgba, the pixels' bytes row by row from the top, written
    without any library so every machine makes the same file."""
    stride = width * 4
    raw = b"".join(b"\0" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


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
