#!/usr/bin/env python3
"""Checks the game's models (data/models/**/*.glb) with nothing but the standard library:

    python3 tools/art/check_models.py [MODELS_DIR]              # structure, names, budgets
    python3 tools/art/check_models.py --compare NEW_DIR REF_DIR  # regenerated vs committed

Structure: a well-formed GLB (header, JSON and BIN chunks), accessors and buffer views inside
their buffers, indices inside their vertex arrays, triangle lists only. Names: every vehicle
has the nodes the game drives, as direct children of the scene root ("Body", a "Wheel_.." per
wheel of its template, at that wheel's centre; tracks, rotors and sledge where it has them),
and the materials the game recolours or lights. Budgets: triangles per model, the size of data/.

Blender writes a little differently run to run, so a regenerated model is compared by its
geometry: the same vertex and triangle counts, each node's bounds within a tolerance.
"""
import json
import os
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
VEHICLE_TRIANGLES = 6000
PROP_TRIANGLES = 2000
NATURE_TRIANGLES = 1200
SCENE_TRIANGLES = 10000   # the arena: a whole scene's deck in one file
DATA_BYTES = 40 * 1024 * 1024
NATURE = {"Tree", "TreeTall", "Pine", "Palm", "JungleTree", "Bush", "JungleBush", "Fern", "Rock",
          "RockLarge", "DesertRock", "Cactus"}
TEMPLATE_DIRS = {"vehicles": "PlayerVehicles", "traffic": "Traffic", "arena": "Arena"}
WHEEL_KEYS_2 = ["FL", "FR", "RL", "RR"]
WHEEL_KEYS_3 = ["FL", "FR", "ML", "MR", "RL", "RR"]
COMPONENT_SIZE = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
TYPE_COUNT = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Bad(Exception):
    pass


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 20:
        raise Bad("shorter than a GLB header")
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2:
        raise Bad("not a glTF 2.0 binary")
    if length != len(data):
        raise Bad(f"header says {length} bytes, file has {len(data)}")
    off, doc, binary = 12, None, b""
    while off + 8 <= len(data):
        clen, ctype = struct.unpack_from("<II", data, off)
        if off + 8 + clen > len(data):
            raise Bad("a chunk runs past the end of the file")
        chunk = data[off + 8:off + 8 + clen]
        if ctype == 0x4E4F534A:
            doc = json.loads(chunk.decode("utf-8"))
        elif ctype == 0x004E4942:
            binary = chunk
        off += 8 + clen
    if doc is None:
        raise Bad("no JSON chunk")
    return doc, binary


def accessor_data(doc, binary, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    size = COMPONENT_SIZE[acc["componentType"]] * TYPE_COUNT[acc["type"]]
    stride = view.get("byteStride", size)
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    end = start + stride * (acc["count"] - 1) + size
    if view.get("buffer", 0) != 0 or end > view.get("byteOffset", 0) + view["byteLength"] or end > len(binary):
        raise Bad(f"accessor {index} runs past its buffer view")
    return acc, view, start, stride


def indices(doc, binary, index):
    acc, _view, start, stride = accessor_data(doc, binary, index)
    fmt = {5121: "B", 5123: "H", 5125: "I"}.get(acc["componentType"])
    if fmt is None or acc["type"] != "SCALAR":
        raise Bad(f"accessor {index}: indices must be unsigned scalars")
    return [struct.unpack_from("<" + fmt, binary, start + i * stride)[0] for i in range(acc["count"])]


class Model:
    """What the checks need of one file: nodes at the scene root with their offsets, their
    meshes' bounds, counts and materials."""

    def __init__(self, path):
        self.path = path
        doc, binary = read_glb(path)
        self.doc = doc
        self.nodes = {}      # name -> dict(translation, bounds, vertices, triangles, materials)
        self.vertices = self.triangles = 0
        mats = [m.get("name", "") for m in doc.get("materials", [])]
        scene = doc.get("scenes", [{}])[doc.get("scene", 0)]
        self.roots = [doc["nodes"][i].get("name", "") for i in scene.get("nodes", [])]

        def visit(i, offset, depth):
            if depth > 32:
                raise Bad("node hierarchy deeper than 32")
            node = doc["nodes"][i]
            if "rotation" in node or "scale" in node or "matrix" in node:
                # The game places every node by its translation alone.
                if node.get("rotation", [0, 0, 0, 1]) != [0, 0, 0, 1] or node.get("scale", [1, 1, 1]) != [1, 1, 1] or "matrix" in node:
                    raise Bad(f"node \"{node.get('name')}\" is rotated or scaled")
            t = node.get("translation", [0, 0, 0])
            at = [offset[k] + t[k] for k in range(3)]
            info = dict(translation=at, bounds=None, vertices=0, triangles=0, materials=set())
            if "mesh" in node:
                for prim in doc["meshes"][node["mesh"]]["primitives"]:
                    if prim.get("mode", 4) != 4:
                        raise Bad("a primitive that is not a triangle list")
                    pos = prim["attributes"]["POSITION"]
                    acc, _v, _s, _st = accessor_data(doc, binary, pos)
                    if "min" not in acc or "max" not in acc:
                        raise Bad("positions without min/max")
                    for name in prim["attributes"].values():
                        a2 = accessor_data(doc, binary, name)[0]
                        if a2["count"] != acc["count"]:
                            raise Bad("attributes of one primitive differ in count")
                    idx = indices(doc, binary, prim["indices"]) if "indices" in prim else list(range(acc["count"]))
                    if len(idx) % 3:
                        raise Bad("index count not a multiple of 3")
                    if idx and max(idx) >= acc["count"]:
                        raise Bad(f"index {max(idx)} out of range of {acc['count']} vertices")
                    lo = [at[k] + acc["min"][k] for k in range(3)]
                    hi = [at[k] + acc["max"][k] for k in range(3)]
                    b = info["bounds"]
                    info["bounds"] = (lo, hi) if b is None else ([min(b[0][k], lo[k]) for k in range(3)], [max(b[1][k], hi[k]) for k in range(3)])
                    info["vertices"] += acc["count"]
                    info["triangles"] += len(idx) // 3
                    if "material" in prim:
                        info["materials"].add(mats[prim["material"]])
            self.nodes[node.get("name", f"#{i}")] = info
            self.vertices += info["vertices"]
            self.triangles += info["triangles"]
            for c in node.get("children", []):
                visit(c, at, depth + 1)
        for i in scene.get("nodes", []):
            visit(i, [0, 0, 0], 0)


# ---- the vehicles' templates -------------------------------------------------------------------

def load_template(path):
    with open(os.path.join(DATA, "resources", path + ".json")) as f:
        t = json.load(f)
    if "template" in t:
        base = load_template(t["template"])
        types = {c["type"] for c in t.get("components", [])}
        base["components"] = [c for c in base.get("components", []) if c["type"] not in types] + t.get("components", [])
        base["children"] = base.get("children", []) + t.get("children", [])
        return base
    return t


def expected_nodes(group, name):
    """(node name, position it must sit at or None) the game needs in a vehicle model."""
    t = load_template(f"{TEMPLATE_DIRS[group]}/{name}")
    kids = {c["name"]: c for c in t.get("children", [])}
    types = {c["type"] for c in t.get("components", [])}
    want = [("Body", [0, 0, 0])]
    if "ChopperController" in types:
        for node, key in (("Rotor_Main", "Main Rotor"), ("Rotor_Tail", "Tail Rotor"), ("Sledge", "Sledge")):
            want.append((node, kids[key]["transform"]["position"]))
        return want
    if "FL Wheel" in kids:
        for k in WHEEL_KEYS_2:
            want.append(("Wheel_" + k, kids[k + " Wheel"]["transform"]["position"]))
    else:
        wheels = [c for c in t.get("children", []) if c["name"].startswith("Wheel ")]
        keys = WHEEL_KEYS_2 if len(wheels) == 4 else WHEEL_KEYS_3
        for k, c in zip(keys, wheels):
            want.append(("Wheel_" + k, c["transform"]["position"]))
    tracks = [c for c in t.get("children", []) if c["name"] == "Track"]
    for c in tracks:
        p = c["transform"]["position"]
        want.append(("Track_L" if p[0] < 0 else "Track_R", p))
    return want


def check_vehicle(model, group, name, errors):
    for node, at in expected_nodes(group, name):
        if node not in model.roots:
            errors.append(f"no node \"{node}\" at the scene root")
            continue
        got = model.nodes[node]["translation"]
        if at is not None and max(abs(got[k] - at[k]) for k in range(3)) > 0.011:
            errors.append(f"node \"{node}\" at {[round(v, 3) for v in got]}, its template object at {at}")
    body = model.nodes.get("Body")
    if body:
        for m in ("paint", "glass", "headlight", "brakelight"):
            if m not in body["materials"] and not (m == "brakelight" and "Rotor_Main" in model.roots):
                errors.append(f"\"Body\" has no material \"{m}\"")


def budget(group, name):
    if group in TEMPLATE_DIRS and name in expected_names(group):
        return VEHICLE_TRIANGLES
    if name == "Arena":
        return SCENE_TRIANGLES
    return NATURE_TRIANGLES if name in NATURE else PROP_TRIANGLES


def expected_names(group):
    folder = os.path.join(DATA, "resources", TEMPLATE_DIRS[group])
    return {f[:-5] for f in os.listdir(folder) if f.endswith(".json")}


def check_dir(models_dir, data_dir=DATA):
    errors = []
    count = 0
    for group in sorted(os.listdir(models_dir)):
        gdir = os.path.join(models_dir, group)
        if not os.path.isdir(gdir):
            continue
        for f in sorted(os.listdir(gdir)):
            if not f.endswith(".glb"):
                continue
            name, rel = f[:-4], f"{group}/{f}"
            count += 1
            file_errors = []
            try:
                m = Model(os.path.join(gdir, f))
                if group in TEMPLATE_DIRS and name in expected_names(group):
                    check_vehicle(m, group, name, file_errors)
                limit = budget(group, name)
                if m.triangles > limit:
                    file_errors.append(f"{m.triangles} triangles, over the budget of {limit}")
            except (Bad, KeyError, IndexError, ValueError, TypeError) as e:
                file_errors.append(str(e) if isinstance(e, Bad) else f"malformed: {e!r}")
            errors += [f"{rel}: {e}" for e in file_errors]
    # Every vehicle template has its model.
    for group in TEMPLATE_DIRS:
        for name in sorted(expected_names(group)):
            if not os.path.exists(os.path.join(models_dir, group, name + ".glb")):
                errors.append(f"{group}/{name}.glb: missing (its template is {TEMPLATE_DIRS[group]}/{name})")
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(data_dir) for f in fs)
    if total > DATA_BYTES:
        errors.append(f"data/ is {total / 1e6:.1f} MB, over {DATA_BYTES / 1e6:.0f} MB")
    return count, total, errors


def compare(new_dir, ref_dir, tolerance=0.0):
    """Regenerated against committed: the same files, the same vertex and triangle counts
    (within `tolerance`, a share), every node's bounds within 2 cm (+1% of its size)."""
    diffs = []
    for d, _, files in os.walk(ref_dir):
        for f in files:
            if not f.endswith(".glb"):
                continue
            rel = os.path.relpath(os.path.join(d, f), ref_dir)
            new = os.path.join(new_dir, rel)
            if not os.path.exists(new):
                diffs.append(f"{rel}: not regenerated")
                continue
            a, b = Model(new), Model(os.path.join(d, f))
            for what, x, y in (("vertices", a.vertices, b.vertices), ("triangles", a.triangles, b.triangles)):
                if abs(x - y) > tolerance * max(y, 1):
                    diffs.append(f"{rel}: {x} {what}, committed {y}")
            for node, info in b.nodes.items():
                other = a.nodes.get(node)
                if other is None:
                    diffs.append(f"{rel}: node \"{node}\" gone")
                    continue
                if (info["bounds"] is None) != (other["bounds"] is None):
                    diffs.append(f"{rel}: node \"{node}\" gained or lost its mesh")
                    continue
                if info["bounds"] is None:
                    continue
                for k in range(2):
                    for axis in range(3):
                        size = info["bounds"][1][axis] - info["bounds"][0][axis]
                        if abs(info["bounds"][k][axis] - other["bounds"][k][axis]) > 0.02 + 0.01 * size:
                            diffs.append(f"{rel}: node \"{node}\" bounds moved on {'xyz'[axis]}")
                            break
            for node in a.nodes:
                if node not in b.nodes:
                    diffs.append(f"{rel}: new node \"{node}\"")
    for d, _, files in os.walk(new_dir):
        for f in files:
            rel = os.path.relpath(os.path.join(d, f), new_dir)
            if f.endswith(".glb") and not os.path.exists(os.path.join(ref_dir, rel)):
                diffs.append(f"{rel}: new model, not committed yet")
    return diffs


def main(argv):
    if len(argv) >= 1 and argv[0] == "--compare":
        diffs = compare(argv[1], argv[2])
        for d in diffs:
            print("changed: " + d)
        print(f"check_models: {len(diffs)} differences between {argv[1]} and {argv[2]}")
        return 1 if diffs else 0
    models_dir = argv[0] if argv else os.path.join(DATA, "models")
    count, total, errors = check_dir(models_dir)
    for e in errors:
        print("error: " + e)
    print(f"check_models: {count} models, data/ {total / 1e6:.1f} MB, {len(errors)} errors")
    return 1 if errors or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
