"""Renders small pictures of models, to look at them without the game:

    blender -b --factory-startup --python tools/art/preview.py -- out_dir a.glb [b.glb ...]

Each model is lit by a sun and seen from ahead and to its left, slightly above (Workbench,
which needs no GPU); out_dir/<name>.png is 320x240.
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy's removed alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blib  # noqa: E402


def frame(objects):
    lo = Vector((1e9, 1e9, 1e9))
    hi = -lo
    for ob in objects:
        if ob.type != "MESH":
            continue
        for c in ob.bound_box:
            w = ob.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    return lo, hi


def render(path, out, size=(320, 240), view=(-1.0, -1.3, 0.6)):
    blib.reset()
    bpy.ops.import_scene.gltf(filepath=path)
    scene = bpy.context.scene
    lo, hi = frame(scene.objects)
    centre = (lo + hi) / 2
    radius = max((hi - lo).length / 2, 0.1)
    cam_data = bpy.data.cameras.new("cam")
    cam_data.lens = 50
    cam = bpy.data.objects.new("cam", cam_data)
    scene.collection.objects.link(cam)
    d = Vector(view).normalized()
    cam.location = centre + d * radius * 3.1
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    scene.render.engine = "BLENDER_WORKBENCH"
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "MATERIAL"
    shading.show_shadows = True
    shading.show_cavity = True
    shading.cavity_type = "WORLD"
    scene.display.shadow_focus = 0.5
    shading.background_type = "VIEWPORT" if hasattr(shading, "background_type") else None
    scene.world = bpy.data.worlds.new("w")
    scene.world.color = (0.55, 0.62, 0.7)
    # Workbench takes a material's viewport colour: copy the base colour over.
    for mat in bpy.data.materials:
        if mat.use_nodes and "Principled BSDF" in mat.node_tree.nodes:
            bsdf = mat.node_tree.nodes["Principled BSDF"]
            c = list(bsdf.inputs["Base Color"].default_value)
            e = list(bsdf.inputs["Emission"].default_value)
            if sum(e[:3]) > 0.05:
                c = [max(a, b) for a, b in zip(c, e)]
            mat.diffuse_color = c
            mat.metallic = bsdf.inputs["Metallic"].default_value
            mat.roughness = bsdf.inputs["Roughness"].default_value
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.resolution_percentage = 100
    scene.render.film_transparent = False
    scene.render.image_settings.file_format = "PNG"
    scene.render.filepath = out
    bpy.ops.render.render(write_still=True)


def main():
    a = blib.args()
    out_dir = a[0]
    os.makedirs(out_dir, exist_ok=True)
    for path in a[1:]:
        name = os.path.splitext(os.path.basename(path))[0]
        render(path, os.path.join(out_dir, name + ".png"))


if __name__ == "__main__":
    main()
