# Building blocks of the menu generators: a UI object, its rect layout, images and texts, as the
# scene data spells them. main_menu.py and garage.py build their screens from these.
WHITE = "#ffffff"

# What each quality level changes (RenderQuality's lists), as both graphics panels, the main
# menu's (settings_menus.py) and the pause menu's (in_game_ui.py), name it.
QUALITY_NOTES = {
    "Low": ["HALF RESOLUTION", "BLOB SHADOWS", "NEAR VIEW, 6 LAMPS"],
    "Medium": ["FULL RESOLUTION", "BLOB SHADOWS", "FAR VIEW, 20 LAMPS"],
    "High": ["FULL RESOLUTION", "SUN SHADOWS", "FULL VIEW, ALL LAMPS"],
}


def tex(name):
    return {"asset": "textures/ui/" + name}


def rect(anchor, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), stretch=None):
    amin, amax = (stretch if stretch else (anchor, anchor))
    return {"type": "RectLayout", "anchor_min": list(amin), "anchor_max": list(amax),
            "anchored_position": list(pos), "size_delta": list(size), "pivot": list(pivot)}


FULL = rect((0, 0), stretch=((0, 0), (1, 1)))


def ui(name, components=(), children=(), active=True):
    o = {"name": name, "layer": "UI", "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(sprite=None, color=WHITE, raycast=True, aspect=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = tex(sprite)
    if not raycast:
        c["raycast_target"] = False
    if aspect:
        c["preserve_aspect"] = True
    return c


def text(value, size=28, color=WHITE, align="middle_center", wrap=False):
    return {"type": "Text", "text": value, "font_size": size, "color": color, "alignment": align, "wrap": wrap}
