"""Writes the display every play scene copies (data/resources/UI/InGameUI.json) and the points
that rise from a pick-up (data/resources/Taken Points.json).

InGameUI holds the run's display (battery, score, speed, over-speed bonus, the on-screen
pedals, the horn and pause buttons), the end of a run, the arena's contestants, intro and
result, the pause menu with its settings column, the frame-rate label, the loading cover
(its own canvas over everything) and the music. Every button calls MenuHandlerGameplay on
the canvas, or its own component.

    python3 tools/gen/in_game_ui.py
"""
from common import write
from ui_parts import FULL, QUALITY_NOTES, rect

C = "Canvas"
WHITE, GOLD, DIM, INK = "#ffffff", "#f2c311", "#9fb2d6", "#0b1222"
BACKING = [0, 0, 0, 0.38]            # behind the display's numbers
BUTTON = [0.12, 0.16, 0.24, 0.92]
PANEL = [0.03, 0.05, 0.09, 0.85]


def ui(name, components, children=(), active=True):
    o = {"name": name, "layer": "UI"}
    if not active:
        o["active"] = False
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(color=None, sprite=None, raycast=True, aspect=False, enabled=True):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = {"asset": sprite}
    if color is not None:
        c["color"] = color
    if not raycast:
        c["raycast_target"] = False
    if aspect:
        c["preserve_aspect"] = True
    if not enabled:
        c["enabled"] = False
    return c


def text(value, size, color=WHITE, align=None):
    t = {"type": "Text", "text": value, "font_size": size, "color": color}
    if align:
        t.update(alignment=align, wrap=False)
    return t


def label(name, anchor, pos, size, value, font, color=WHITE, align=None, extra=(), children=()):
    return ui(name, [rect(anchor, pos, size), text(value, font, color, align), *extra], children)


def on_click(*calls):
    return {"type": "Button", "on_click": [{"target": {"ref": target}, "calls": call} for target, call in calls]}


def button(name, anchor, pos, size, words, call, font=28, extra=(), children=(), active=True):
    """A dark button with its words over it, calling MenuHandlerGameplay."""
    return ui(name, [rect(anchor, pos, size), image(BUTTON), on_click((C, f"MenuHandlerGameplay.{call}")), *extra],
              [ui("Label", [text(words, font)]), *children], active)


# ---- the run's display ----------------------------------------------------------------------


def pedal(name, anchor, pos, colour):
    return ui(name, [rect(anchor, pos, (130, 130)), image(colour), {"type": "DriveButton", "sensitivity": 3},
                     {"type": "Button", "on_click": []}])


def fade(bool_name, hidden, shown):
    """An Animator that fades its object in while bool_name is set."""
    return {"type": "Animator", "bools": [{"name": bool_name, "value": 0}], "states": [
        {"name": hidden, "when": [{"bool": bool_name, "is": False}],
         "tracks": [{"target": "", "property": "alpha", "curve": [[0, 0]]}]},
        {"name": shown, "when": [{"bool": bool_name, "is": True}],
         "tracks": [{"target": "", "property": "alpha", "curve": [[0, 0], [0.15, 1]]}]}]}


HORN = f"{C}/Gameplay/Controls/HornButton"
gameplay = ui("Gameplay", [FULL, {"type": "ShowBanner"}], [
    ui("BatteryBacking", [rect((0, 1), (170, -36), (310, 64)), image(BACKING, raycast=False)]),
    ui("ScoreBacking", [rect((1, 1), (-105, -36), (190, 64)), image(BACKING, raycast=False)]),
    ui("SpeedBacking", [rect((0.5, 0), (0, 62), (170, 80)), image(BACKING, raycast=False)]),
    label("EnergyCaption", (0, 1), (170, -22), (280, 24), "BATTERY", 18, DIM, "middle_left"),
    ui("EnergyBar", [rect((0, 1), (170, -50), (280, 26)),
                     {"type": "Slider", "value": 1, "fill_color": "#43a047", "background_color": "#202020"}]),
    label("ScoreCaption", (1, 1), (-100, -22), (160, 24), "SCORE", 18, DIM, "middle_right"),
    ui("ScoreCoin", [rect((1, 1), (-36, -50), (30, 30)),
                     image(GOLD, "textures/ui/icon_coin", raycast=False, aspect=True)]),
    label("Coins", (1, 1), (-135, -50), (160, 40), "0", 30, WHITE, "middle_right"),
    ui("OverSpeed", [rect((0.5, 1), (0, -62), (240, 64)), image([0, 0, 0, 0.45], raycast=False),
                     fade("BarEnabled", "Hidden", "Shown")], [
        label("Label", (0.5, 0), (0, 18), (300, 36), "0", 30, GOLD),
        label("Caption", (0.5, 1), (0, -12), (300, 22), "OVER-SPEED BONUS", 18, GOLD)]),
    ui("Controls", [FULL], [
        pedal("Gas", (1, 0), (-90, 90), [0.2, 0.8, 0.3, 0.6]),
        pedal("Brake", (1, 0), (-240, 90), [0.8, 0.2, 0.2, 0.6]),
        pedal("Left", (0, 0), (90, 90), [1, 1, 1, 0.4]),
        pedal("Right", (0, 0), (240, 90), [1, 1, 1, 0.4]),
        ui("HornButton", [rect((1, 0), (-165, 230), (80, 80)), image(sprite="textures/settings/horn_on"),
                          on_click((HORN, "ButtonSiren.Horn")), {"type": "ButtonSiren"}])]),
    button("Pause", (1, 1), (-60, -100), (80, 64), "II", "OptionsMenu"),
    label("Speed", (0.5, 0), (0, 70), (200, 44), "0", 36, WHITE,
          children=[label("Caption", (0.5, 0), (0, -20), (200, 22), "SPEED", 18, DIM)])], active=False)

# ---- the end of a run -----------------------------------------------------------------------

game_over = ui("GameOver", [rect((0.5, 0.5), (0, -30), (560, 330)), image([0, 0, 0, 0.8])], [
    label("YourScore", (0.5, 1), (0, -45), (480, 50), "", 34),
    label("BestCaption", (0.5, 1), (-100, -105), (170, 44), "BEST", 24, DIM, "middle_right"),
    label("HighScore", (0.5, 1), (90, -105), (150, 44), "", 28, GOLD, "middle_left"),
    ui("BestScore", [rect((0.5, 1), (200, -105), (140, 36)), image(GOLD, enabled=False)],
       [ui("Label", [text("NEW BEST!", 20, INK)])], active=False),
    label("TotalCaption", (0.5, 1), (-100, -165), (170, 44), "COINS EARNED", 24, DIM, "middle_right"),
    label("Total", (0.5, 1), (100, -165), (170, 56), "", 44, "#ffd54a", "middle_left", [{"type": "DisplayTotal"}]),
    button("Restart", (0.5, 0), (-130, 50), (230, 60), "RESTART", "RestartScene"),
    button("MainMenu", (0.5, 0), (130, 50), (230, 60), "MAIN MENU", "MainMenu")], active=False)

game_over_reason = ui("GameOverReason", [rect((0.5, 0.5), (0, 185), (560, 76)), image([0, 0, 0, 0.6], raycast=False),
                                         text("", 52, "#ff6b5e")], active=False)

# ---- the arena ------------------------------------------------------------------------------

ARENA_ROWS = 6
arena_list = ui("ArenaList", [rect((0, 1), (130, -200), (220, 250)), image([0.03, 0.05, 0.09, 0.7])], [
    label("Title", (0.5, 1), (0, -20), (200, 30), "CONTESTANTS", 20, GOLD),
    *[label(f"Row {i}", (0.5, 1), (0, -55 - 32 * i), (200, 30), "", 22) for i in range(ARENA_ROWS)]], active=False)

skip_intro = ui("SkipIntro", [FULL], [
    ui("Skip", [rect((1, 0), (-120, 60), (200, 56)), image(BUTTON), {"type": "ButtonSkip"},
                on_click((C, "MenuHandlerGameplay.ArenaSkipIntro"), (f"{C}/SkipIntro/Skip", "ButtonSkip.OnClick"))],
       [ui("Label", [text("SKIP INTRO", 24)])])], active=False)

win_label = ui("WinLabel", [rect((0.5, 0.5), (0, 40), (520, 180)), image([0, 0, 0, 0.65])], [
    label("Title", (0.5, 1), (0, -50), (480, 60), "YOU WIN!", 44, GOLD),
    label("Total", (0.5, 0), (0, 50), (480, 50), "", 34, WHITE, extra=[{"type": "DisplayTotal"}])], active=False)
loose_label = ui("LooseLabel", [rect((0.5, 0.5), (0, 40), (520, 140)), image([0, 0, 0, 0.65])], [
    label("Title", (0.5, 0.5), (0, 0), (480, 60), "YOU ARE OUT", 44, "#e04030")], active=False)

# ---- the pause menu and its settings column ---------------------------------------------------

SETTINGS = f"{C}/OptionsMenu/Settings"


ICON = 64


def setting(name, pos, picture, component, children=()):
    """An icon that switches a setting: its "off" picture, its component with the "on" one."""
    return ui(name, [rect((0.5, 0.5), pos, (ICON, ICON)), image(sprite=f"textures/settings/{picture}_off"),
                     on_click((f"{SETTINGS}/{name}", f"{component['type']}.Check")), component], children)


def on(picture, field="onSprite"):
    return {field: {"asset": f"textures/settings/{picture}_on"}}


# The column beside the pause panel: steering (keys, tilt) and display (lens flares, frame
# rate) on top, then the three quality levels, each naming what it changes to its right.
PAUSE_SIZE, SETTINGS_SIZE, GAP = (420, 500), (236, 410), 10
QUALITY_X = -78            # the quality icons' centre; their words start right of them
WORDS_LEFT, WORDS_RIGHT = -36, 112


def quality(name, y, component, words):
    # The words are the icon's children, laid out from its centre.
    width = WORDS_RIGHT - WORDS_LEFT
    x = WORDS_LEFT + width / 2 - QUALITY_X
    lines = [label("Label", (0.5, 0.5), (x, 24), (width, 20), words, 16, "#cfd8dc", "middle_left")]
    lines += [label(f"Note {i + 1}", (0.5, 0.5), (x, 7 - 14 * i), (width, 16), note, 13, "#90a4ae", "middle_left")
              for i, note in enumerate(QUALITY_NOTES[name])]
    picture = f"quality_{name.lower()}"
    return setting(name, (QUALITY_X, y), picture, {"type": component, **on(picture)}, lines)


# A little shorter than the pause panel: its foot stays above the brake pedal.
settings = ui("Settings", [rect((0.5, 0.5), ((PAUSE_SIZE[0] + SETTINGS_SIZE[0]) // 2 + GAP, 5), SETTINGS_SIZE),
                          image(PANEL)], [
    setting("Keypad", (-42, 155), "keypad",
            {"type": "ControllerType", "_controllerType": "keypad", **on("keypad", "enabledTexture")}),
    setting("Tilt", (42, 155), "tilt",
            {"type": "ControllerType", "_controllerType": "accelerometer", **on("tilt", "enabledTexture")}),
    setting("LensFlares", (-42, 75), "flares", {"type": "GraphicsLensFlares", **on("flares")}),
    setting("FPS", (42, 75), "fps", {"type": "FPSDisplayToggle", **on("fps")}),
    quality("Low", -10, "GraphicsLow", "LOW"),
    quality("Medium", -85, "GraphicsMedium", "MEDIUM"),
    quality("High", -160, "GraphicsHigh", "HIGH")])

sound = button("Sound", (0.5, 0.5), (0, -85), (300, 64), "SOUND", "EnableSound", children=[
    ui("Icon", [rect((0.5, 0.5), (-115, 0), (48, 48)), image(sprite="textures/settings/sound_on", raycast=False)])])
# Left of the centre, so that the pause panel and the settings column beside it sit clear of
# the horn and the pedals.
options_menu = ui("OptionsMenu", [rect((0.5, 0.5), (-110, 0), PAUSE_SIZE), image(PANEL)], [
    label("Title", (0.5, 1), (0, -40), (380, 50), "PAUSED", 36, GOLD),
    button("Resume", (0.5, 0.5), (0, 140), (300, 64), "RESUME", "OptionsMenu"),
    button("Restart", (0.5, 0.5), (0, 65), (300, 64), "RESTART", "RestartScene"),
    button("MainMenu", (0.5, 0.5), (0, -10), (300, 64), "MAIN MENU", "MainMenu"),
    sound,
    # Shown in free ride and the arena only.
    button("ResetCar", (0.5, 0.5), (0, -160), (300, 64), "RESET VEHICLE", "ResetCar", active=False),
    settings], active=False)

fps = ui("FPS", [rect((0, 1), (110, -80), (200, 30)), {"type": "FPSDisplay", "label": {"ref": f"{C}/FPS/Label"}}],
         [ui("Label", [text("", 22)], active=False)])

# ---- the canvas and what drives it --------------------------------------------------------------

G = f"{C}/Gameplay"
handler = {
    "type": "MenuHandlerGameplay",
    "totalEnergyBar": {"ref": f"{G}/EnergyBar"}, "totalPointsLabel": {"ref": f"{G}/Coins"},
    "highScorelabel": {"ref": f"{C}/GameOver/HighScore"}, "yourscoretext": {"ref": f"{C}/GameOver/YourScore"},
    "BestScoreImg": {"ref": f"{C}/GameOver/BestScore"}, "overSpeedBar": {"ref": f"{G}/OverSpeed"},
    "Enery_Bar": {"ref": f"{G}/EnergyBar"}, "Coins_Bar": {"ref": f"{G}/Coins"},
    "gameplayCanvas": {"ref": G}, "gameoverCanvas": {"ref": f"{C}/GameOver"},
    "Other_Control": {"ref": f"{G}/Controls"}, "Vehicle_List_Arena": {"ref": f"{C}/ArenaList"},
    "LoadingTransition": {"ref": "Loading"}, "optionsMenu": {"ref": f"{C}/OptionsMenu"},
    "soundSprite": {"ref": f"{C}/OptionsMenu/Sound/Icon"},
    "batterySFX": {"asset": "audio/battery"}, "coinsSFX": {"asset": "audio/coins"},
    "lowBatterySFX": {"asset": "audio/low_battery"},
    "gasPedalUI": {"ref": f"{G}/Controls/Gas"}, "brakePedalUI": {"ref": f"{G}/Controls/Brake"},
    "leftArrowUI": {"ref": f"{G}/Controls/Left"}, "rightArrowUI": {"ref": f"{G}/Controls/Right"},
    "AIBoardLabels": [{"ref": f"{C}/ArenaList/Row {i}"} for i in range(ARENA_ROWS)],
    "soundsONSprite": {"asset": "textures/settings/sound_on"},
    "soundsOFFSprite": {"asset": "textures/settings/sound_off"},
    "SkipIntroCanvas": {"ref": f"{C}/SkipIntro"}, "winLabel": {"ref": f"{C}/WinLabel"},
    "looseLabel": {"ref": f"{C}/LooseLabel"}, "speedLabel": {"ref": f"{G}/Speed"},
    "gameOverReason": {"ref": f"{C}/GameOverReason"}, "ResetCarBtn": {"ref": f"{C}/OptionsMenu/ResetCar"},
}
canvas = ui(C, [{"type": "Canvas", "reference_resolution": [1280, 720]}, handler], [
    gameplay, game_over, game_over_reason, arena_list, options_menu, fps, skip_intro, win_label, loose_label])


def cover(prop, curve):
    return {"target": "Cover", "property": prop, "curve": curve}


# The cover between scenes: shown at start-up, faded in while "transition" is set (a scene is
# being left) and out when it is cleared (the next one is ready). Unscaled time: it runs while
# the game is paused.
loading = ui("Loading", [{"type": "Canvas", "sort_order": 100, "reference_resolution": [1280, 720]}, {
    "type": "Animator", "unscaled_time": True, "state": "Closed", "bools": [{"name": "transition", "value": 1}],
    "states": [
        {"name": "Closed", "tracks": [cover("active", [[0, 1]]), cover("alpha", [[0, 1]])]},
        {"name": "Covered", "when": [{"bool": "transition", "is": True}],
         "tracks": [cover("active", [[0, 1]]), cover("alpha", [[0, 0], [0.5, 1]])]},
        {"name": "Revealed", "from": ["Closed", "Covered"], "when": [{"bool": "transition", "is": False}],
         "tracks": [cover("alpha", [[0, 1], [0.5, 0]]), cover("active", [[0, 1], [0.5, 0]])]}]}], [
    ui("Cover", [image([0.02, 0.03, 0.05, 1])], [
        label("Label", (0.5, 0), (0, 60), (600, 50), "LOADING...", 30, GOLD)])])

write("resources/UI/InGameUI.json", {
    "name": "InGameUI", "layer": "UI",
    "components": [{"type": "GUI_Controller", "_handler": {"ref": C}}, {"type": "RenderQuality"},
                   {"type": "GraphicsQualitySetting"}],
    "children": [canvas, loading, {"template": "Audio/Soundtracks", "name": "Music"}]})

write("resources/Taken Points.json", {
    "name": "Taken Points", "layer": "UI", "components": [
        {"type": "RectLayout", "anchor_min": [0.5, 0.55], "anchor_max": [0.5, 0.55], "size_delta": [220, 64]},
        {"type": "TakenPointsLabel", "lifetime": 1, "riseSpeed": 120, "fadeStart": 0.5}],
    "children": [ui("Points", [{"type": "Text", "text": "0", "font_size": 44, "color": [1, 0.84, 0.2, 1],
                                "alignment": "middle_center", "wrap": False}])]})
