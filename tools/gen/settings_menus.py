# Writes the settings panels that the menus copy (data/resources/UI/OptionsMenu.json,
# GraphicsMenu.json), the music player (data/resources/Audio/Soundtracks.json) and the night's
# animal calls (data/resources/Audio/Ambient.json). Their output is committed; change a panel
# here, run it again and commit both:
#
#   python3 tools/gen/settings_menus.py [data_dir]     # data_dir defaults to the repository's data/
#
# Every button here works on its own (its own component on its own object), so a panel can be
# copied anywhere. The sound switch is not here: it belongs to each menu's own controller.
import common
from ui_parts import QUALITY_NOTES
ICON = 96
PANEL_COLOUR = [0.03, 0.05, 0.09, 0.85]

def rect(pos, size, amin=(0.5, 0.5), amax=None):
    return {"type": "RectLayout", "anchor_min": list(amin), "anchor_max": list(amax or amin),
            "anchored_position": list(pos), "size_delta": list(size), "pivot": [0.5, 0.5]}

def text(name, pos, size, words, font_size=24, colour="#ffffff"):
    return {"name": name, "layer": "UI", "components": [rect(pos, size),
            {"type": "Text", "text": words, "font_size": font_size, "color": colour}]}

def icon_button(name, pos, picture, setting, label):
    # The image starts with the "off" picture: the buttons take it as their other look.
    return {"name": name, "layer": "UI", "components": [
        rect(pos, (ICON, ICON)),
        {"type": "Image", "sprite": {"asset": f"textures/settings/{picture}_off"}},
        {"type": "Button", "on_click": [{"target": {"ref": name}, "calls": f"{setting['type']}.Check"}]},
        setting], "children": [text("Label", (0, -ICON / 2 - 16), (150, 26), label, 18, "#cfd8dc")]}

def on(picture, field="onSprite"):
    return {field: {"asset": f"textures/settings/{picture}_on"}}

def panel(name, title, children, size=(520, 420)):
    return {"name": name, "layer": "UI", "components": [rect((0, 0), size), {"type": "Image", "color": PANEL_COLOUR}],
            "children": [text("Title", (0, size[1] / 2 - 45), (400, 50), title, 36, "#f2c311")] + children}

def steering(pos_keys, pos_tilt):
    return [
        icon_button("Keypad", pos_keys, "keypad", {"type": "ControllerType", "_controllerType": "keypad",
                    **on("keypad", "enabledTexture")}, "KEYS"),
        icon_button("Tilt", pos_tilt, "tilt", {"type": "ControllerType", "_controllerType": "accelerometer",
                    **on("tilt", "enabledTexture")}, "TILT"),
    ]

# What each quality level changes, under its button.

def quality_button(name, x, y, picture, kind, label):
    b = icon_button(name, (x, y), picture, {"type": kind, **on(picture)}, label)
    for i, line in enumerate(QUALITY_NOTES[name]):
        b["children"].append(text(f"Note {i + 1}", (0, -ICON / 2 - 40 - 13 * i), (150, 16), line, 13, "#90a4ae"))
    return b

def graphics_buttons(y_top, y_bottom):
    return [
        quality_button("Low", -130, y_top, "quality_low", "GraphicsLow", "LOW"),
        quality_button("Medium", 0, y_top, "quality_medium", "GraphicsMedium", "MEDIUM"),
        quality_button("High", 130, y_top, "quality_high", "GraphicsHigh", "HIGH"),
        icon_button("LensFlares", (-65, y_bottom), "flares", {"type": "GraphicsLensFlares", **on("flares")}, "LENS FLARES"),
        icon_button("FPS", (65, y_bottom), "fps", {"type": "FPSDisplayToggle", **on("fps")}, "SHOW FPS"),
    ]

def write(path, obj):
    common.write("resources/" + path, obj)

options = panel("OptionsMenu", "OPTIONS", [text("Steering", (0, 60), (400, 30), "STEERING", 22, "#cfd8dc")]
                + steering((-80, -25), (80, -25)), size=(520, 320))
write("UI/OptionsMenu.json", options)
write("UI/GraphicsMenu.json", panel("GraphicsMenu", "GRAPHICS", graphics_buttons(90, -130), size=(520, 460)))

write("Audio/Soundtracks.json", {"name": "Soundtracks", "components": [
    {"type": "AudioSource", "play_on_awake": False, "loop": False, "volume": 0.45},
    {"type": "Soundtracks", "clips": [{"asset": f"audio/music_{i}"} for i in (1, 2, 3)]}]})

write("Audio/Ambient.json", {"name": "Ambient", "components": [
    {"type": "SFXAmbient", "wolf": {"ref": "Wolf"}, "owl": {"ref": "Owl"}}], "children": [
    {"name": "Wolf", "components": [{"type": "AudioSource", "clip": {"asset": "audio/wolf"}, "play_on_awake": False, "volume": 0.6}]},
    {"name": "Owl", "components": [{"type": "AudioSource", "clip": {"asset": "audio/owl"}, "play_on_awake": False, "volume": 0.6}]}]})
print("ok")
