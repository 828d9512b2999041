#!/usr/bin/env python3
"""Writes the small glTF binary files the model tests and the model fuzz corpus use:
one well-formed vehicle (a painted body with lamps and four wheels) and copies of it broken
in the ways a damaged or hostile file would be. Run: python3 make_test_models.py OUT_DIR"""
import json
import struct
import sys
from pathlib import Path


def box(cx, cy, cz, sx, sy, sz):
    """Positions, normals and indices of a box, faces wound counter-clockwise from outside."""
    pos, nrm, idx = [], [], []
    faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0))]
    for n, u, v in faces:
        base = len(pos)
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [n[k] + a * u[k] + b * v[k] for k in range(3)]
            pos.append((cx + p[0] * sx / 2, cy + p[1] * sy / 2, cz + p[2] * sz / 2))
            nrm.append(n)
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return pos, nrm, idx


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0"}, "buffers": [], "bufferViews": [],
                    "accessors": [], "meshes": [], "nodes": [], "materials": [],
                    "scenes": [{"nodes": []}], "scene": 0}

    def view(self, data, target):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": len(self.bin),
                                        "byteLength": len(data), "target": target})
        self.bin += data
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind):
        if kind == "VEC3":
            data = b"".join(struct.pack("<3f", *v) for v in values)
            lo = [min(v[k] for v in values) for k in range(3)]
            hi = [max(v[k] for v in values) for k in range(3)]
            acc = {"componentType": 5126, "type": "VEC3", "min": lo, "max": hi}
            target = 34962
        else:
            data = struct.pack("<%dH" % len(values), *values)
            acc = {"componentType": 5123, "type": "SCALAR"}
            target = 34963
        acc.update({"bufferView": self.view(data, target), "count": len(values)})
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def material(self, name, color, emission=None):
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(color) + [1.0]}}
        if emission:
            m["emissiveFactor"] = list(emission)
        self.doc["materials"].append(m)
        return len(self.doc["materials"]) - 1

    def mesh(self, parts):
        prims = []
        for material, (pos, nrm, idx) in parts:
            prims.append({"attributes": {"POSITION": self.accessor(pos, "VEC3"),
                                         "NORMAL": self.accessor(nrm, "VEC3")},
                          "indices": self.accessor(idx, "SCALAR"), "material": material})
        self.doc["meshes"].append({"primitives": prims})
        return len(self.doc["meshes"]) - 1

    def node(self, name, mesh=None, translation=None, root=True):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if translation:
            n["translation"] = list(translation)
        self.doc["nodes"].append(n)
        i = len(self.doc["nodes"]) - 1
        if root:
            self.doc["scenes"][0]["nodes"].append(i)
        return i

    def bytes(self, doc=None, binary=None):
        text = json.dumps(doc or self.doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        binary = bytes(self.bin if binary is None else binary)
        binary += b"\0" * (-len(binary) % 4)
        total = 12 + 8 + len(text) + 8 + len(binary)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<II", len(text), 0x4E4F534A)
                + text + struct.pack("<II", len(binary), 0x004E4942) + binary)


def vehicle():
    g = Glb()
    paint = g.material("paint", (0.8, 0.1, 0.1))
    glass = g.material("glass", (0.1, 0.15, 0.2))
    head = g.material("headlight", (1, 1, 0.9), (1, 0.95, 0.8))
    brake = g.material("brakelight", (0.6, 0, 0), (1, 0, 0))
    tyre = g.material("tyre", (0.05, 0.05, 0.05))
    body = g.mesh([(paint, box(0, 0.5, 0, 1.8, 0.6, 4.2)),
                   (glass, box(0, 1.0, -0.3, 1.6, 0.5, 2.0)),
                   (head, box(-0.6, 0.5, 2.11, 0.3, 0.15, 0.02)),
                   (head, box(0.6, 0.5, 2.11, 0.3, 0.15, 0.02)),
                   (brake, box(-0.6, 0.5, -2.11, 0.3, 0.15, 0.02)),
                   (brake, box(0.6, 0.5, -2.11, 0.3, 0.15, 0.02))])
    g.node("Body", body)
    wheel = g.mesh([(tyre, box(0, 0, 0, 0.3, 0.7, 0.7))])
    for name, x, z in (("Wheel_FL", -0.8, 1.3), ("Wheel_FR", 0.8, 1.3),
                       ("Wheel_RL", -0.8, -1.3), ("Wheel_RR", 0.8, -1.3)):
        g.node(name, wheel, (x, 0.35, z))
    return g


def broken(g):
    """(file name, bytes) of copies broken one way each."""
    good = g.bytes()
    out = [("truncated.glb", good[: len(good) // 2]),
           ("not_gltf.glb", b"PNG\0" + good[4:]),
           ("wrong_length.glb", good[:8] + struct.pack("<I", len(good) + 100) + good[12:])]

    def edit(change):
        doc = json.loads(json.dumps(g.doc))
        change(doc)
        return g.bytes(doc)

    out.append(("index_out_of_range.glb", g.bytes(binary=g.bin[:0] + bytes(
        _poke_index(g)))))
    out.append(("absurd_count.glb", edit(lambda d: d["accessors"][0].update(count=2_000_000_000))))
    out.append(("missing_accessor.glb", edit(
        lambda d: d["meshes"][0]["primitives"][0]["attributes"].update(POSITION=999))))
    out.append(("missing_material.glb", edit(
        lambda d: d["meshes"][0]["primitives"][0].update(material=99))))
    out.append(("view_past_buffer.glb", edit(
        lambda d: d["bufferViews"][0].update(byteLength=10_000_000))))
    out.append(("node_cycle.glb", edit(lambda d: (d["nodes"][1].update(children=[2]),
                                                  d["nodes"][2].update(children=[1])))))
    out.append(("outside_file.glb", edit(lambda d: d["buffers"].append({"uri": "/etc/passwd",
                                                                          "byteLength": 10}))))
    out.append(("no_body.glb", edit(lambda d: d["nodes"][0].update(name="Chassis"))))
    return out


def _poke_index(g):
    """The binary chunk with the first index of the body set far past its vertices."""
    data = bytearray(g.bin)
    acc = g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["indices"]]
    at = g.doc["bufferViews"][acc["bufferView"]]["byteOffset"]
    data[at:at + 2] = struct.pack("<H", 60000)
    return data


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    g = vehicle()
    g.doc["buffers"] = [{"byteLength": len(g.bin) + (-len(g.bin) % 4)}]
    (out / "vehicle.glb").write_bytes(g.bytes())
    for name, data in broken(g):
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
