"""Writes the garage's 3D showroom (data/resources/Showroom/Showroom.json), which the main menu
shows behind the vehicle menu: a dark room with a lit turntable that the player turns by
dragging, the ring of lamps whose colours the showroom cycles, the spot and camera on the
vehicle and the two arrows beside the turntable that step through the catalogue.

    python3 tools/gen/showroom.py
"""
from common import write
from ui_parts import image, rect, ui

YELLOW = "#f2c311"
WALL = "#161b24"


def part(shape, size, position, color, emission=None):
    p = {"shape": shape, "size": size, "position": position, "color": color}
    if emission:
        p["emission"] = emission
    return p


floor = {"name": "Floor", "transform": {"position": [0, -0.1, 0]}, "components": [
    {"type": "MeshRenderer", "parts": [part("box", [32, 0.2, 32], [0, 0, 0], "#1d222c"),
                                       part("cylinder", [9.4, 0.02, 9.4], [0, 0.105, 0], "#2a3140")]},
    {"type": "BoxCollider", "size": [32, 0.2, 32]}]}

# Three walls (the camera looks in from the open side) with a glowing strip along each.
walls = {"name": "Walls", "components": [{"type": "MeshRenderer", "parts": [
    part("box", [32, 9, 0.4], [0, 4.5, 13], WALL),
    part("box", [0.4, 9, 26], [-13, 4.5, 0], WALL),
    part("box", [0.4, 9, 26], [13, 4.5, 0], WALL),
    part("box", [26, 0.25, 0.06], [0, 2.2, 12.78], YELLOW, "#7a6108"),
    part("box", [0.06, 0.25, 26], [-12.78, 2.2, 0], YELLOW, "#7a6108"),
    part("box", [0.06, 0.25, 26], [12.78, 2.2, 0], YELLOW, "#7a6108")]}]}

turntable = {"name": "Turntable", "components": [
    {"type": "rotateCarMenu", "sensitivity": 0.4},
    {"type": "MeshRenderer", "parts": [
        part("cylinder", [7, 0.24, 7], [0, 0.12, 0], "#3a4252"),
        part("cylinder", [7.3, 0.08, 7.3], [0, 0.04, 0], YELLOW, "#5a4806"),
        part("box", [5.6, 0.02, 0.12], [0, 0.245, 0], "#4c5668"),
        part("box", [0.12, 0.02, 5.6], [0, 0.245, 0], "#4c5668")]},
    {"type": "BoxCollider", "center": [0, 0.12, 0], "size": [5.2, 0.24, 5.2]}],
    "children": [{"name": "SpawnPoint", "transform": {"position": [0, 0.95, 0], "rotation": [0, 0, 0]}}]}


def lamp(i, x, z):
    return {"name": f"Lamp {i}", "transform": {"position": [x, -0.35, z]}, "components": [
        {"type": "Light", "light_type": "point", "color": "#ffffff", "intensity": 2.4, "range": 13},
        {"type": "LensFlare", "brightness": 0.6, "size": 0.08}]}


RING = "Garage/Lights/Ring"
lights = {"name": "Lights", "components": [{"type": "LightsShowroom", "illuminMaterial": {"ref": RING},
                                            "lightsMain": {"ref": RING}}], "children": [
    {"name": "Ring", "transform": {"position": [0, 5.4, 0]}, "components": [
        {"type": "MeshRenderer", "parts": [
            part("box", [7.2, 0.12, 0.3], [0, 0, -3.4], "#ffffff"),
            part("box", [7.2, 0.12, 0.3], [0, 0, 3.4], "#ffffff"),
            part("box", [0.3, 0.12, 7.2], [-3.4, 0, 0], "#ffffff"),
            part("box", [0.3, 0.12, 7.2], [3.4, 0, 0], "#ffffff")], "material": {"color": "#ffffff"}}],
     "children": [lamp(1, -3.2, -3.2), lamp(2, 3.2, -3.2), lamp(3, -3.2, 3.2), lamp(4, 3.2, 3.2)]}]}

spot = {"name": "Car Spot", "transform": {"position": [0, 7, -5], "rotation": [55, 0, 0]}, "components": [
    {"type": "Light", "light_type": "spot", "color": "#fff6e8", "intensity": 1.2, "range": 16, "spot_angle": 50}]}
camera = {"name": "Camera", "transform": {"position": [0, 2.4, -7.6], "rotation": [9, 0, 0]}, "components": [
    {"type": "Camera", "field_of_view": 48, "far_clip": 80, "clear_flags": "solid_color", "background": "#0b0f16",
     "depth": 1}]}


def arrow(name, x, sprite, icon_x, call):
    return ui(name, [rect((0.5, 0.5), (x, 0), (104, 104)), image("button_round"),
                     {"type": "Button", "on_click": [{"target": {"ref": "."}, "calls": call}]}], [
        ui("Icon", [rect((0.5, 0.5), (icon_x, 0), (52, 52)),
                    image(sprite, color="#0b1222", raycast=False, aspect=True)])])


arrows = ui("Arrows", [{"type": "Canvas", "reference_resolution": [1280, 720], "sort_order": 2}], [
    arrow("Previous", -290, "icon_back", -3, "Showroom.negativeCarIndex"),
    arrow("Next", 290, "icon_play", 4, "Showroom.positiveCarIndex")])

write("resources/Showroom/Showroom.json", {
    "name": "Showroom", "components": [{"type": "Showroom", "spawnTransform": {"ref": "Garage/Turntable/SpawnPoint"}}],
    "children": [{"name": "Garage", "children": [floor, walls, turntable, lights, spot, camera, arrows]}]})
