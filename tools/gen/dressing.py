"""Dresses the generated maps with the models of data/models/props: the town's buildings and
street lamps, the village's houses, fences and trees, the desert's dunes, rocks and cacti, the
jungle's dense trees, the arena's deck and the helicopter island's houses, trees and pads.

The map generators call in here after laying their own objects. Props are drawn objects only
(a ModelRenderer, no collider): an object that already had a collider keeps it and only its
boxes give way to a model. Placement takes its own random generator, seeded from the map's
seed, so the maps' own layout does not shift and running a generator again writes the same
files. Props stay clear of the road and its lanes (|x| > CLEAR on a highway) and of the
free rides' streets.
"""
import math
import random

from common import obj, r

# The road is 9 m wide; the pavement, kerbs and any edge wall lie within this of its centre.
CLEAR = 7.5
BUILDINGS = {  # model: its footprint and height as built (m)
    "Office": (12.0, 24.0, 12.0), "Tower": (10.0, 36.0, 10.0), "Apartment": (10.0, 15.0, 10.0),
    "Shop": (14.0, 7.0, 10.0), "House": (6.0, 3.5, 8.0), "Barn": (8.0, 4.5, 12.0),
}
TOWN_WALLS = ["#a8a49c", "#b8aa96", "#8c8a86", "#c0b8a8", "#9a8e80", "#b5654a", "#c8b89a"]
HOUSE_WALLS = ["#efe6d2", "#e8d2b0", "#f4f0e8", "#d9c3a0", "#e6dccb"]
LEAVES = ["#3f7a2a", "#4a8a30", "#356a24", "#5a8a34"]


def model(name, group="props", paint=None):
    c = {"type": "ModelRenderer", "model": {"asset": f"models/{group}/{name}.glb"}}
    if paint:
        c["paint"] = paint
    return c


def prop(name, position, yaw=0.0, scale=None, paint=None, label=None):
    o = obj(label or name, position, [model(name, paint=paint)], rotation=(0, r(yaw), 0) if yaw else None)
    if scale is not None:
        o["transform"]["scale"] = r(list(scale)) if isinstance(scale, (list, tuple)) else r(scale)
    return o


# Box-drawn solids that keep their collider under a model: the model's size as built (m),
# centred as the box is.
FITTED = {"Platform": (20.0, 3.0, 30.0), "PlatformTower": (12.0, 6.0, 12.0),
          "MesaTier": (40.0, 6.0, 40.0), "Pillar": (4.0, 20.0, 4.0)}
PLATFORMS = {"Deck": "Platform", "Tower": "PlatformTower"}  # the free rides' platforms


def fitted(o, kind, paint=None):
    """Swaps a solid's boxes for the model `kind` scaled to its collider's box; the collider
    and everything else on the object stay as they were."""
    col = _component(o, "BoxCollider")
    size = [a / b for a, b in zip(col["size"], FITTED[kind])]
    o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]
    o["children"] = o.get("children", []) + [prop(kind, col.get("center", (0, 0, 0)), 0, size, paint=paint, label="Model")]


def facing_road(side):
    """The yaw that turns a model's front (+Z) towards the road from side -1 (left) or 1."""
    return -90.0 if side > 0 else 90.0


# Props the low quality level leaves out ("detail" on their renderer): the small clutter, and
# every other tree and unlit lamp post, so that a wood or a street still reads as one with
# fewer objects.
CLUTTER = {"Bush", "JungleBush", "Fern", "HayBale", "Cactus", "Rock", "DesertRock", "Fence"}
EVERY_OTHER = {"Tree": "tree", "TreeTall": "tree", "Pine": "tree", "Palm": "tree",
               "JungleTree": "tree", "LampPost": "lamp"}


def thinned(props):
    """Marks the optional detail among props placed together (in place), and returns them."""
    seen = {}
    for o in props:
        kind = o["components"][0]["model"]["asset"].rsplit("/", 1)[-1][:-4]
        group = EVERY_OTHER.get(kind)
        if group:
            seen[group] = seen.get(group, 0) + 1
        if kind in CLUTTER or (group and seen[group] % 2 == 0):
            o["components"][0]["detail"] = True
    return props


def flat_parts(parts):
    """The flat ground parts of a box-drawn scenery (fields, pavements): kept as they are."""
    return [p for p in parts if p["shape"] == "box" and p["size"][1] <= 0.25]


# ---- highways -----------------------------------------------------------------------------------

def town_segment(rng, length):
    props = []
    for side in (-1, 1):
        z = 1.0
        while z < length - 6:
            kind = rng.choice(["Office", "Apartment", "Shop", "Apartment", "Tower", "Shop", "Office"])
            w, h, d = BUILDINGS[kind]
            s = rng.uniform(0.85, 1.15)
            hs = rng.uniform(0.8, 1.3) if kind != "Shop" else 1.0
            along = w * s  # turned to face the road, a building's width runs along it
            if z + along > length:
                break
            x = side * (12 + rng.uniform(0, 3) + d * s / 2)
            props.append(prop(kind, (x, 0, z + along / 2), facing_road(side), (s, hs, s),
                              paint=rng.choice(TOWN_WALLS)))
            z += along + rng.uniform(1, 4)
        for k in range(2):
            zz = length * (k + 0.25 + 0.5 * (side > 0) * 0.5)
            props.append(prop("LampPost", (side * 7.0, 0, zz), 180 if side > 0 else 0))
        if rng.random() < 0.7:
            props.append(prop("Tree", (side * 9.5, 0, rng.uniform(5, length - 5)), rng.uniform(0, 360), rng.uniform(0.6, 0.8),
                              paint=rng.choice(LEAVES)))
    return props


def village_segment(rng, length):
    props = []
    for side in (-1, 1):
        z = 0.0
        while z < length - 6:
            d = min(rng.uniform(18, 30), length - z)
            if rng.random() < 0.6:
                kind = "Barn" if rng.random() < 0.25 else "House"
                x = side * rng.uniform(14, 24)
                props.append(prop(kind, (x, 0, z + d / 2), facing_road(side) + rng.choice([0, 0, 90, -90]), None,
                                  paint=rng.choice(HOUSE_WALLS) if kind == "House" else "#a8342a"))
                if rng.random() < 0.5:
                    props.append(prop("HayBale", (x + side * rng.uniform(6, 9), 0, z + rng.uniform(2, d - 2)), rng.uniform(0, 180)))
            z += d
        # A fence along the field edge, in the model's 20 m lengths.
        for k in range(int(length // 20)):
            props.append(prop("Fence", (side * 8, 0, 10 + 20 * k)))
        for _ in range(5):
            kind = rng.choice(["Tree", "TreeTall", "Tree", "Pine", "Bush"])
            props.append(prop(kind, (side * rng.uniform(10, 40), 0, rng.uniform(0, length)), rng.uniform(0, 360),
                              rng.uniform(0.8, 1.2), paint=rng.choice(LEAVES) if kind in ("Tree", "TreeTall", "Bush") else None))
    return props


def desert_segment(rng, length):
    props = []
    for side in (-1, 1):
        for _ in range(3):
            # A dune is 24 m across and 40 m long, laid along the road: its near foot stays
            # more than 10 m off the road.
            s = rng.uniform(0.6, 1.2)
            props.append(prop("Dune", (side * rng.uniform(34, 70), -0.05, rng.uniform(0, length)), rng.uniform(-25, 25),
                              (s, rng.uniform(0.6, 1.2), s), paint=rng.choice(["#d9b46e", "#cfa862", "#e2c083"])))
        for _ in range(4):
            kind = rng.choice(["DesertRock", "Rock", "DesertRock", "RockLarge"])
            props.append(prop(kind, (side * rng.uniform(CLEAR + 2, 30), 0, rng.uniform(0, length)), rng.uniform(0, 360),
                              rng.uniform(0.6, 1.3)))
        for _ in range(3):
            props.append(prop("Cactus", (side * rng.uniform(CLEAR + 1.5, 25), 0, rng.uniform(0, length)), rng.uniform(0, 360),
                              rng.uniform(0.8, 1.3)))
    return props


def jungle_segment(rng, length):
    props = []
    for side in (-1, 1):
        for _ in range(8):
            kind = rng.choice(["JungleTree", "JungleTree", "Palm", "TreeTall"])
            props.append(prop(kind, (side * rng.uniform(CLEAR + 1.5, 32), 0, rng.uniform(0, length)), rng.uniform(0, 360),
                              rng.uniform(0.8, 1.25), paint=rng.choice(["#1f4a1a", "#2a5a20", "#174016", "#2f6a26"])
                              if kind != "Palm" else None))
        for _ in range(4):
            kind = rng.choice(["JungleBush", "Fern", "Fern"])
            props.append(prop(kind, (side * rng.uniform(CLEAR, 14), 0, rng.uniform(0, length)), rng.uniform(0, 360),
                              rng.uniform(0.8, 1.3)))
    return props


SEGMENT_DRESSING = {"Town": town_segment, "Village": village_segment, "Desert": desert_segment,
                    "Jungle": jungle_segment}


def _component(o, kind):
    for c in o.get("components", []):
        if c["type"] == kind:
            return c
    return None


def dress_highway(name, road):
    """Swaps each road segment's box-drawn scenery for props, its road boxes for the road
    model, its street lamp and oil patch boxes for their models."""
    for i, seg in enumerate(road["children"]):
        rng = random.Random(f"{name}_Highway_dressing_{i}")
        mesh = _component(seg, "MeshRenderer")
        if mesh:
            seg["components"][seg["components"].index(mesh)] = model("Road")
        kept = []
        for c in seg.get("children", []):
            if c["name"] == "Scenery":
                parts = flat_parts(_component(c, "MeshRenderer")["parts"])
                if parts:
                    c["components"] = [{"type": "MeshRenderer", "parts": parts}]
                    kept.append(c)
                length = road_length(seg)
                kept.append(obj("Props", (0, 0, 0), children=thinned(SEGMENT_DRESSING[name](rng, length))))
                continue
            if c["name"] == "Street Lamp":
                side = 1 if c["transform"]["position"][0] > 0 else -1
                c["components"] = [model("LampPost")]
                c["transform"]["rotation"] = [0, 180 if side > 0 else 0, 0]
                # The lamp's light hangs under the head, which the turn now puts on the other side.
                for light in c.get("children", []):
                    p = light["transform"]["position"]
                    light["transform"]["position"] = [r(abs(p[0])), p[1], p[2]]
            if c["name"] == "Barriers":
                # The crash barriers keep their colliders; the rail model draws each side.
                for b in c.get("children", []):
                    col = _component(b, "BoxCollider")
                    left = b["transform"]["position"][0] < 0
                    b["components"] = [col]
                    b["children"] = b.get("children", []) + [
                        prop("GuardRail", (0, 0, col["size"][2] / 2), 0 if left else 180, label="Model")]
            if c["name"] == "Oil":
                mesh = _component(c, "MeshRenderer")
                if mesh:
                    c["components"][c["components"].index(mesh)] = model("Oil", "pickups")
            kept.append(c)
        seg["children"] = kept
        ground_beside_road(seg)


# The road model's half width: it covers the ground from edge to edge along the whole segment.
ROAD_HALF = 4.5


def ground_beside_road(seg):
    """The ground strip under the road is drawn only beside it (and beside pavements that run
    the segment's whole length): what lies under the road and its pavements is never seen,
    yet a software rasteriser would fill every one of its pixels again. The collider stays."""
    ground = [c for c in seg["children"] if c["name"] == "Ground"]
    if not ground:
        return
    length = road_length(seg)
    flat = []
    for c in seg["children"]:
        if c["name"] == "Scenery":
            flat += _component(c, "MeshRenderer")["parts"]
    # How far the drawn surfaces cover the ground unbroken, on each side of the road's centre.
    cover = {-1: ROAD_HALF, 1: ROAD_HALF}
    for side in cover:
        grown = True
        while grown:
            grown = False
            for p in flat:
                x, w = p["position"][0] * side, p["size"][0]
                whole = p["size"][2] >= length - 0.01 and abs(p["position"][2] - length / 2) < 0.01
                if whole and x - w / 2 <= cover[side] + 0.01 and x + w / 2 > cover[side]:
                    cover[side] = x + w / 2
                    grown = True
    drawn = _component(ground[0], "MeshRenderer")
    parts = []
    for p in drawn["parts"]:
        x, w = p["position"][0], p["size"][0]
        if x + w / 2 <= -cover[-1] or x - w / 2 >= cover[1]:
            parts.append(p)
            continue
        # A strip across the road: what is left of it on each side, reaching a hand's width
        # under what covers it so that no seam opens along the edge.
        for lo, hi in ((x - w / 2, -cover[-1] + 0.1), (cover[1] - 0.1, x + w / 2)):
            if hi - lo > 0.1:
                parts.append({**p, "size": [r(hi - lo), *p["size"][1:]],
                              "position": [r((lo + hi) / 2), *p["position"][1:]]})
    drawn["parts"] = parts


def road_length(seg):
    box = _component(seg, "BoxCollider")
    ground = [c for c in seg.get("children", []) if c["name"] == "Ground"]
    if ground:
        return _component(ground[0], "BoxCollider")["size"][2]
    return box["size"][2]


# ---- free rides ---------------------------------------------------------------------------------

STREETS = (-120, 0, 120)


def _near_street(x, z, margin):
    return any(abs(x - s) < 5 + margin for s in STREETS) or any(abs(z - s) < 5 + margin for s in STREETS)


def _model_for_block(size, town):
    w, h, d = size
    if not town:
        return "House"
    if h >= 22:
        return "Tower" if w < 16 and d < 16 else "Office"
    if h >= 14:
        return "Apartment"
    return "Shop" if h < 10 else "Office"


def dress_free_ride(name, objects):
    """Buildings keep their colliders and take a building model fitted to their box; lamps
    line the streets and trees fill the blocks."""
    rng = random.Random(f"{name}_FreeRide_dressing")
    town = name == "Town"
    taken = []
    for o in objects:
        if o.get("name") == "Buildings":
            for b in o["children"]:
                col = _component(b, "BoxCollider")
                w, h, d = col["size"]
                kind = _model_for_block((w, h, d), town)
                mw, mh, md = BUILDINGS[kind]
                b["components"] = [col]
                y = -h / 2  # the model stands on the ground, the box is centred
                b["children"] = b.get("children", []) + [
                    prop(kind, (0, y, 0), 0, (w / mw, h / mh, d / md),
                         paint=rng.choice(TOWN_WALLS if town else HOUSE_WALLS), label="Model")]
                p = b["transform"]["position"]
                taken.append((p[0], p[2], max(w, d) / 2 + 3))
        elif o.get("name") in ("Ramps", "Platforms"):
            # The boards of the ramps are the ramp model's size: it takes their place. The
            # platforms keep their colliders under a platform model fitted to their box.
            for ramp in o["children"]:
                col = _component(ramp, "BoxCollider")
                if "Ramp" in ramp["name"] and col and [round(v, 2) for v in col["size"]] == [5, 0.4, 10]:
                    mesh = _component(ramp, "MeshRenderer")
                    colour = mesh["parts"][0]["color"]
                    ramp["components"] = [col, model("Ramp", paint=colour)]
                elif ramp["name"] in PLATFORMS:
                    fitted(ramp, PLATFORMS[ramp["name"]])
    props = []
    for s in STREETS:
        for k, t in enumerate(range(-280, 281, 40)):
            side = 1 if k % 2 else -1  # on alternate sides of the street
            props.append(prop("LampPost", (s + side * 6.5, 0, t + 20), 180 if side > 0 else 0))
            props.append(prop("LampPost", (t, 0, s + side * 6.5), 90 if side > 0 else -90))
    placed, tries = 0, 0
    goal = 45 if town else 80
    while placed < goal and tries < 5000:
        tries += 1
        x, z = rng.uniform(-290, 290), rng.uniform(-290, 290)
        if _near_street(x, z, 4) or any(math.hypot(x - tx, z - tz) < rr for tx, tz, rr in taken):
            continue
        kind = rng.choice(["Tree", "TreeTall", "Pine", "Bush"] if not town else ["Tree", "Tree", "Bush", "TreeTall"])
        props.append(prop(kind, (x, 0, z), rng.uniform(0, 360), rng.uniform(0.8, 1.2),
                          paint=rng.choice(LEAVES) if kind != "Pine" else None))
        taken.append((x, z, 3))
        placed += 1
    if not town:
        for _ in range(12):
            x, z = rng.uniform(-280, 280), rng.uniform(-280, 280)
            if not _near_street(x, z, 6):
                props.append(prop("HayBale", (x, 0, z), rng.uniform(0, 180)))
    objects.append(obj("Props", children=thinned(props)))


# ---- the arena ---------------------------------------------------------------------------------

def dress_arena(arena):
    """The deck, walls and obstacles keep their colliders; one arena model draws them all."""
    for group in arena["children"]:
        if group["name"] not in ("Floor", "Walls", "Obstacles"):
            continue
        for piece in group["children"]:
            comps = [c for c in piece.get("components", []) if c["type"] != "MeshRenderer"]
            if piece["name"] == "Centre Mark":
                continue
            piece["components"] = comps
        group["children"] = [c for c in group["children"] if c["name"] != "Centre Mark"]
    arena.setdefault("components", []).append(model("Arena", "arena"))


# ---- the helicopter island ---------------------------------------------------------------------

def dress_island(objects, footprints, ground_y, island):
    """Houses take building models, pads the pad model; palms and trees over the island and
    rocks on its beach, clear of everything placed before."""
    rng = random.Random("Helicopter_dressing")
    for o in objects:
        if o.get("name") == "Town":
            for b in o["children"]:
                col = _component(b, "BoxCollider")
                w, h, d = col["size"]
                kind = "Apartment" if h >= 12 else ("Shop" if w > 11 else "House")
                mw, mh, md = BUILDINGS[kind]
                b["components"] = [col]
                b["children"] = b.get("children", []) + [
                    prop(kind, (0, -h / 2, 0), 0, (w / mw, h / mh, d / md),
                         paint=rng.choice(HOUSE_WALLS + TOWN_WALLS[:3]), label="Model")]
        elif o.get("name") == "Hills":
            for hill in o["children"]:
                for tier in hill["children"]:
                    fitted(tier, "MesaTier", paint=_component(tier, "MeshRenderer")["parts"][0]["color"])
        elif o.get("name") == "Landing Pads":
            for pad in o["children"]:
                col = _component(pad, "BoxCollider")
                size = col["size"][0]
                pad["components"] = [c for c in pad["components"] if c["type"] != "MeshRenderer"]
                pad["children"] = pad.get("children", []) + [
                    prop("LandingPad", (0, 0, 0), 0, (size / 12, 1, size / 12), label="Model")]
                for pillar in pad["children"]:
                    if pillar["name"] == "Pillar":
                        fitted(pillar, "Pillar")
        elif o.get("name") == "Pick-ups":
            for p in o["children"]:
                x, _y, z = p["transform"]["position"]
                footprints = footprints + [(x, z, 2.0)]
    props = []
    taken = list(footprints)
    placed, tries = 0, 0
    half = island / 2 - 12
    while placed < 70 and tries < 4000:
        tries += 1
        x, z = rng.uniform(-half, half), rng.uniform(-half, half)
        if any(math.hypot(x - fx, z - fz) < size + 3 for fx, fz, size in taken) or math.hypot(x, z) < 25:
            continue
        edge = max(abs(x), abs(z)) > half - 25
        kind = "Palm" if edge or rng.random() < 0.3 else rng.choice(["Tree", "TreeTall", "Bush"])
        props.append(prop(kind, (x, ground_y, z), rng.uniform(0, 360), rng.uniform(0.8, 1.3),
                          paint=rng.choice(LEAVES) if kind != "Palm" else None))
        taken.append((x, z, 2.5))
        placed += 1
    for _ in range(16):
        t = rng.uniform(-half, half)
        side = rng.choice([-1, 1])
        x, z = (side * (island / 2 + 3), t) if rng.random() < 0.5 else (t, side * (island / 2 + 3))
        props.append(prop(rng.choice(["Rock", "RockLarge"]), (x, 0.3, z), rng.uniform(0, 360), rng.uniform(0.6, 1.1)))
    objects.append(obj("Props", children=thinned(props)))
