"""Renders a picture of a generated scene's models and boxes, to look at a map's dressing
without the game:

    blender -b --factory-startup --python tools/art/scene_preview.py -- scene.json out.png \
        [eye_x eye_y eye_z look_x look_y look_z]

Objects are placed by position, yaw and scale (the generators turn things about Y only);
ModelRenderer models come from data/, box parts of MeshRenderers are drawn as boxes.
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Euler, Matrix, Vector

if not hasattr(numpy, "bool"):
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blib  # noqa: E402

DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
_cache = {}
_box_mats = {}


def game_matrix(t):
    p = t.get("position", [0, 0, 0])
    rot = t.get("rotation", [0, 0, 0])
    s = t.get("scale", [1, 1, 1])
    if not isinstance(s, list):
        s = [s, s, s]
    m = Matrix.Translation(Vector(p))
    # Y, then X, then Z, as the game composes its Euler angles.
    m = m @ Matrix.Rotation(math.radians(rot[1]), 4, "Y") @ Matrix.Rotation(math.radians(rot[0]), 4, "X") @ Matrix.Rotation(math.radians(rot[2]), 4, "Z")
    return m @ Matrix.Diagonal(Vector((s[0], s[1], s[2], 1)))


def load_model(asset):
    if asset in _cache:
        return _cache[asset]
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(DATA, asset))
    new = [o for o in bpy.data.objects if o not in before]
    meshes = [(o.data, o.matrix_world.copy()) for o in new if o.type == "MESH"]
    for o in new:
        bpy.data.objects.remove(o)
    _cache[asset] = meshes
    return meshes


def place(coll, world_game):
    to_b = blib.TO_BLENDER
    return to_b @ world_game @ to_b.inverted()


def box_mesh():
    if "unit_box" not in _cache:
        bpy.ops.mesh.primitive_cube_add(size=1)
        ob = bpy.context.active_object
        _cache["unit_box"] = ob.data
        bpy.data.objects.remove(ob)
    return _cache["unit_box"]


def colour_mat(colour):
    if colour not in _box_mats:
        m = bpy.data.materials.new(colour)
        if isinstance(colour, str):
            c = blib.hex_rgb(colour) + [1]
        else:
            c = list(colour[:3]) + [1]
        m.diffuse_color = c
        _box_mats[colour] = m
    return _box_mats[colour]


def walk(o, parent, coll, counts):
    if o.get("active") is False:
        return
    m = parent @ game_matrix(o.get("transform", {}))
    for c in o.get("components", []):
        if c["type"] == "ModelRenderer":
            for mesh, local in load_model(c["model"]["asset"]):
                ob = bpy.data.objects.new("m", mesh)
                ob.matrix_world = place(coll, m) @ local
                coll.objects.link(ob)
                counts[0] += 1
        elif c["type"] == "MeshRenderer":
            for p in c.get("parts", []):
                if p["shape"] not in ("box", "cylinder", "sphere"):
                    continue
                pm = m @ game_matrix({"position": p.get("position", [0, 0, 0]), "rotation": p.get("rotation", [0, 0, 0]),
                                      "scale": p["size"]})
                ob = bpy.data.objects.new("b", box_mesh().copy())
                ob.data.materials.append(colour_mat(p["color"] if isinstance(p["color"], str) else tuple(p["color"])))
                ob.matrix_world = place(coll, pm)
                coll.objects.link(ob)
                counts[1] += 1
    for ch in o.get("children", []):
        walk(ch, m, coll, counts)


def main():
    import json
    a = blib.args()
    scene_path, out = a[0], a[1]
    view = [float(v) for v in a[2:8]] if len(a) >= 8 else [0, 12, -25, 0, 0, 60]
    blib.reset()
    with open(scene_path) as f:
        scene = json.load(f)
    coll = bpy.context.scene.collection
    counts = [0, 0]
    for o in scene["objects"]:
        if "template" in o:
            continue
        walk(o, Matrix.Identity(4), coll, counts)
    print(f"{counts[0]} model meshes, {counts[1]} boxes")
    sc = bpy.context.scene
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    cam.data.lens = 24
    cam.data.clip_end = 1500
    coll.objects.link(cam)
    eye = blib.TO_BLENDER @ Vector(view[:3])
    look = blib.TO_BLENDER @ Vector(view[3:6])
    cam.location = eye
    cam.rotation_euler = (look - eye).to_track_quat("-Z", "Y").to_euler()
    sc.camera = cam
    sc.render.engine = "BLENDER_WORKBENCH"
    sh = sc.display.shading
    sh.light = "STUDIO"
    sh.color_type = "MATERIAL"
    sh.show_shadows = True
    sc.world = bpy.data.worlds.new("w")
    sc.world.color = (0.45, 0.6, 0.8)
    for mat in bpy.data.materials:
        if mat.use_nodes and "Principled BSDF" in mat.node_tree.nodes:
            bsdf = mat.node_tree.nodes["Principled BSDF"]
            mat.diffuse_color = list(bsdf.inputs["Base Color"].default_value)
    sc.render.resolution_x, sc.render.resolution_y = 640, 360
    sc.render.resolution_percentage = 100
    sc.render.filepath = out
    bpy.ops.render.render(write_still=True)


if __name__ == "__main__":
    main()
