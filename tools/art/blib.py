"""Modelling kit shared by the model generators (run inside Blender 3.4, headless).

Geometry is written in game space: metres, +Y up, +Z forward (the way the game drives), +X
right. `Node` gathers pieces (each a small bmesh with one material per face) into one mesh
object; `export` turns game space into Blender's Z-up space and writes a .glb whose nodes keep
the names the game looks for.

Per-corner vertex colours come out of Blender 3.4's glTF exporter wrongly, so every colour
here is a material and meshes split where materials meet (the exporter writes one primitive
per material).
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

# Game space (x, y, z) to Blender space (x, -z, y): a quarter turn about X.
TO_BLENDER = Matrix.Rotation(math.radians(90), 4, "X")


def args():
    """The arguments after `--` on Blender's command line."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def hex_rgb(colour):
    c = colour.lstrip("#")
    srgb = [int(c[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    # Blender's colour inputs are linear; the exporter writes them as they are.
    return [x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in srgb]


_materials = {}


def material(name, colour, emission=None, metallic=0.0, roughness=0.6, alpha=1.0):
    """One material by name; the first definition of a name wins, so a vehicle's "paint" is
    whatever its look says."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = hex_rgb(colour) + [1.0]
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission:
        bsdf.inputs["Emission"].default_value = hex_rgb(emission) + [1.0]
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    _materials[name] = m
    return m


def clear_materials():
    _materials.clear()


# ---- pieces: small bmeshes in game space ---------------------------------------------------

class Piece:
    def __init__(self, mat):
        self.bm = bmesh.new()
        self.mat = mat          # material of every face unless changed
        self.face_mats = {}     # face -> material, for windows and the like

    def verts(self, points):
        return [self.bm.verts.new(Vector(p)) for p in points]

    def face(self, vs):
        return self.bm.faces.new(vs)

    def bevel(self, width, segments=2, edges=None, clamp=True):
        if width <= 0:
            return
        self.bm.edges.ensure_lookup_table()
        geom = list(edges) if edges is not None else list(self.bm.edges)
        bmesh.ops.bevel(self.bm, geom=geom, offset=width, segments=segments, profile=0.5,
                        affect="EDGES", clamp_overlap=clamp)

    def faces_facing(self, direction, min_dot=0.8):
        d = Vector(direction).normalized()
        self.bm.normal_update()
        return [f for f in self.bm.faces if f.normal.dot(d) >= min_dot]

    def largest_facing(self, direction, min_dot=0.8, max_up=1.01):
        """The largest face within the angle of `direction`; `max_up` leaves out faces whose
        normal points up more than that (a roof, when the glass at the ends is wanted)."""
        faces = [f for f in self.faces_facing(direction, min_dot) if f.normal.y <= max_up]
        return max(faces, key=lambda f: f.calc_area()) if faces else None

    def inset(self, face, mat, thickness=0.05, depth=-0.01):
        """An inset panel (a window, a grille): the face shrinks by `thickness`, sinks by
        `depth` and takes `mat`."""
        if face is None:
            return
        bmesh.ops.inset_individual(self.bm, faces=[face], thickness=thickness, depth=depth,
                                   use_even_offset=True)
        self.face_mats[face] = mat

    def transform(self, matrix):
        bmesh.ops.transform(self.bm, matrix=matrix, verts=list(self.bm.verts))
        return self

    def move(self, offset):
        return self.transform(Matrix.Translation(Vector(offset)))

    def rotate(self, degrees, axis, centre=(0, 0, 0)):
        c = Vector(centre)
        m = Matrix.Translation(c) @ Matrix.Rotation(math.radians(degrees), 4, axis) @ Matrix.Translation(-c)
        return self.transform(m)


def prism(mat, profile, x0, x1, taper=0.0, taper_from=None):
    """Extrudes a side profile [(z, y), ...] (counter-clockwise seen from +X) across x0..x1.
    `taper` pulls points above `taper_from` inwards by up to that many metres at the top, as a
    car's sides lean in towards the roof."""
    p = Piece(mat)
    ys = [y for _, y in profile]
    top, low = max(ys), (taper_from if taper_from is not None else min(ys))

    def pull(y):
        return taper * max(0.0, (y - low) / (top - low)) if top > low else 0.0
    left = p.verts([(x0 + pull(y), y, z) for z, y in profile])
    right = p.verts([(x1 - pull(y), y, z) for z, y in profile])
    n = len(profile)
    p.face(list(reversed(left)))
    p.face(right)
    for i in range(n):
        j = (i + 1) % n
        p.face([left[i], left[j], right[j], right[i]])
    bmesh.ops.recalc_face_normals(p.bm, faces=list(p.bm.faces))
    return p


def box(mat, size, centre=(0, 0, 0), bevel=0.0, segments=2):
    sx, sy, sz = size
    cx, cy, cz = centre
    prof = [(cz - sz / 2, cy - sy / 2), (cz + sz / 2, cy - sy / 2), (cz + sz / 2, cy + sy / 2),
            (cz - sz / 2, cy + sy / 2)]
    p = prism(mat, prof, cx - sx / 2, cx + sx / 2)
    p.bevel(min(bevel, min(size) * 0.49), segments)
    return p


def lathe(mats, profile, segments=24, axis="X", centre=(0, 0, 0), closed_ends=True):
    """Turns a profile [(radius, along), ...] about an axis; `mats` gives the material of the
    band after each profile point (one material, or a list as long as the profile - 1)."""
    p = Piece(mats if not isinstance(mats, list) else mats[0])
    rings = []
    for r, a in profile:
        ring = []
        for k in range(segments):
            t = 2 * math.pi * k / segments
            c, s = r * math.cos(t), r * math.sin(t)
            if axis == "X":
                ring.append(p.bm.verts.new((a, c, s)))
            elif axis == "Y":
                ring.append(p.bm.verts.new((c, a, s)))
            else:
                ring.append(p.bm.verts.new((c, s, a)))
        rings.append(ring)
    for i in range(len(rings) - 1):
        for k in range(segments):
            k2 = (k + 1) % segments
            f = p.face([rings[i][k], rings[i][k2], rings[i + 1][k2], rings[i + 1][k]])
            if isinstance(mats, list):
                p.face_mats[f] = mats[min(i, len(mats) - 1)]
    if closed_ends:
        if profile[0][0] > 1e-6:
            f = p.face(list(reversed(rings[0])))
            if isinstance(mats, list):
                p.face_mats[f] = mats[0]
        if profile[-1][0] > 1e-6:
            f = p.face(rings[-1])
            if isinstance(mats, list):
                p.face_mats[f] = mats[-1]
    bmesh.ops.remove_doubles(p.bm, verts=list(p.bm.verts), dist=1e-5)
    bmesh.ops.recalc_face_normals(p.bm, faces=list(p.bm.faces))
    p.move(centre)
    return p


def cylinder(mat, radius, length, axis="Y", centre=(0, 0, 0), segments=16, bevel=0.0):
    h = length / 2
    if bevel > 0:
        b = min(bevel, radius * 0.4, h * 0.9)
        prof = [(0, -h), (radius - b, -h), (radius, -h + b), (radius, h - b), (radius - b, h), (0, h)]
    else:
        prof = [(0, -h), (radius, -h), (radius, h), (0, h)]
    return lathe(mat, prof, segments, axis, centre)


def sphere(mat, radii, centre=(0, 0, 0), rings=8, segments=12):
    prof = []
    for i in range(rings + 1):
        t = math.pi * i / rings
        prof.append((math.sin(t), -math.cos(t)))
    p = lathe(mat, prof, segments, "Y", closed_ends=False)
    bmesh.ops.remove_doubles(p.bm, verts=list(p.bm.verts), dist=1e-4)
    p.transform(Matrix.Diagonal(Vector((radii[0], radii[1], radii[2], 1.0))))
    return p.move(centre)


def cone(mat, r0, r1, height, centre=(0, 0, 0), segments=12):
    prof = [(0, 0), (r0, 0), (r1, height), (0, height)] if r1 > 0 else [(0, 0), (r0, 0), (0, height)]
    return lathe(mat, prof, segments, "Y", centre)


# ---- nodes and export ------------------------------------------------------------------------

class Node:
    """A named glTF node: its pieces are joined into one mesh placed at `origin` (game
    space); `parent` makes it a child node."""

    def __init__(self, name, origin=(0, 0, 0), parent=None):
        self.name, self.origin, self.parent = name, Vector(origin), parent
        self.pieces = []

    def add(self, *pieces):
        self.pieces.extend(pieces)
        return pieces[0] if len(pieces) == 1 else pieces

    def build(self, collection):
        verts, faces, mats, slots = [], [], [], []
        for piece in self.pieces:
            base = len(verts)
            piece.bm.verts.index_update()
            verts.extend(v.co - self.origin for v in piece.bm.verts)
            for f in piece.bm.faces:
                m = piece.face_mats.get(f, piece.mat)
                if m not in slots:
                    slots.append(m)
                faces.append([base + v.index for v in f.verts])
                mats.append(slots.index(m))
        mesh = bpy.data.meshes.new(self.name)
        mesh.from_pydata([tuple(v) for v in verts], [], faces)
        for m in slots:
            mesh.materials.append(m)
        for poly, m in zip(mesh.polygons, mats):
            poly.material_index = m
            poly.use_smooth = True
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(40)
        mesh.validate()
        mesh.transform(TO_BLENDER)
        ob = bpy.data.objects.new(self.name, mesh)
        ob.location = TO_BLENDER @ self.origin
        collection.objects.link(ob)
        return ob


def export(nodes, path):
    """Builds the nodes and writes the .glb at `path`."""
    coll = bpy.context.scene.collection
    objects = {}
    for n in nodes:
        objects[n.name] = (n, n.build(coll))
    for n, ob in objects.values():
        if n.parent is not None:
            parent = objects[n.parent][1]
            ob.parent = parent
            ob.location = TO_BLENDER @ (n.origin - objects[n.parent][0].origin)
    bpy.context.view_layer.update()
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True,
                              export_apply=True, export_normals=True, export_texcoords=False,
                              export_colors=False, export_cameras=False, export_lights=False,
                              export_extras=False, export_animations=False, export_skins=False,
                              export_morph=False, use_selection=False)


def triangles(nodes):
    total = 0
    for n in nodes:
        for p in n.pieces:
            total += sum(len(f.verts) - 2 for f in p.bm.faces)
    return total


def main(build):
    """The command line of every model script: `-- out.glb NAME`; `build(NAME)` gives the nodes."""
    a = args()
    out, name = a[0], a[1]
    reset()
    nodes = build(name)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    export(nodes, out)
    print(f"{out}: {triangles(nodes)} triangles")
