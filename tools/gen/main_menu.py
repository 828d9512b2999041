"""Writes the main-menu scene (data/scenes/MainMenu.json): the menu canvas with every panel
and button bound to MenuHandlerMainMenu, the modes and map choices, the daily reward, the
garage over the 3D showroom and the settings panels. The showroom, vehicle menu, settings
and music come as templates (tools/gen/showroom.py, garage.py, settings_menus.py). Pictures
come from tools/gen/menu_textures.py.

    python3 tools/gen/main_menu.py
"""
from ui_parts import FULL, image, rect, tex, text, ui
from common import write

M = "Menu"  # the canvas root; every path below starts here
CLICK = {"asset": "audio/menu_click"}
WHITE, GOLD, DIM, INK = "#ffffff", "#f2c311", "#9fb2d6", "#0b1222"

# ---- the top banner's strip -------------------------------------------------------------------
# The ad banner sits at the top of the screen, 60 canvas units high and as wide as the screen
# may be (at 4:3 it spans nearly all of it). The menu's own top row (bar, back button) and the
# titles start below that strip, so the banner never covers a balance, a title or a button.
# The garage keeps its title and balance at the very top and hides the banner instead
# (ShowBanner, below).
BANNER_STRIP = 60


def call(op, target=M, **arg):
    b = {"target": {"ref": target}, "calls": op}
    if "obj" in arg:
        b["with_object"] = {"ref": arg["obj"]}
    if "txt" in arg:
        b["with_text"] = arg["txt"]
    if "num" in arg:
        b["with_number"] = arg["num"]
    return b


def button(*bindings):
    return {"type": "Button", "on_click": list(bindings)}


def menu_op(op, **arg):
    return call("MenuHandlerMainMenu." + op, **arg)


def label(name, value, anchor, pos, size, font=28, color=WHITE, align="middle_center"):
    return ui(name, [rect(anchor, pos, size), text(value, font, color, align)])


def icon(name, sprite, anchor, pos, size, color=WHITE):
    return ui(name, [rect(anchor, pos, (size, size)), image(sprite, color, raycast=False, aspect=True)])


def wide_button(name, caption, anchor, pos, bindings, size=(340, 84), sprite="button", icon_sprite=None,
                font=32, color=INK, active=True):
    kids = [label("Label", caption, (0.5, 0.5), (24 if icon_sprite else 0, 0), (size[0] - 40, size[1]), font, color)]
    if icon_sprite:
        kids.insert(0, icon("Icon", icon_sprite, (0, 0.5), (48, 0), size[1] * 0.55, color))
    return ui(name, [rect(anchor, pos, size), image(sprite), button(*bindings)], kids, active)


def round_button(name, sprite, anchor, pos, bindings, size=72, active=True, extra=()):
    return ui(name, [rect(anchor, pos, (size, size)), image("button_round"), button(*bindings), *extra],
              [icon("Icon", sprite, (0.5, 0.5), (0, 0), size * 0.58)], active)


def title(value, y=-128 - BANNER_STRIP):
    return label("Title", value, (0.5, 1), (0, y), (1000, 60), 44, GOLD)


# ---- main panel ------------------------------------------------------------------------------

REWARD = f"{M}/MainMenuPanel/DailyReward"
LIKE = f"{M}/MainMenuPanel/LikeButtons"
best_rows = []
for i, (place, field) in enumerate([("TOWN", "TownHiscoe"), ("VILLAGE", "VillageHiscore"),
                                    ("DESERT", "DesertHiscore"), ("JUNGLE", "JungleHiscore")]):
    y = 24 - i * 46
    best_rows.append(label(place.title() + " Name", place, (0.5, 0.5), (-45, y), (130, 40), 24, DIM, "middle_left"))
    best_rows.append(label(field, "0", (0.5, 0.5), (50, y), (110, 40), 28, WHITE, "middle_right"))

main_panel = ui("MainMenuPanel", [FULL], [
    label("Logo", "VOLTWAY", (0.5, 1), (0, -165 - BANNER_STRIP), (900, 110), 96, GOLD),
    label("Tagline", "HIGHWAY  \u2022  FREE RIDE  \u2022  ARENA  \u2022  SKY", (0.5, 1), (0, -235 - BANNER_STRIP), (900, 40), 26, DIM),
    ui("DailyReward", [rect((0, 0.5), (200, -70), (240, 300)), image("card_glow"),
                       button(call("DailyRewardGift.Give", REWARD), call("DailyReward.GetReward", REWARD)),
                       {"type": "DailyReward", "secondsToWait": 86400,
                        "displayText": {"ref": f"{REWARD}/Countdown"}, "DayText": {"ref": f"{REWARD}/Day"},
                        "AvailableSprite": tex("card_glow"), "NtAvailaableSprite": tex("card"),
                        "MenurewardBtn": {"ref": REWARD}},
                       {"type": "DailyRewardGift", "reward": {"ref": REWARD}, "paidLabel": {"ref": f"{REWARD}/Paid"},
                        "coins": [100, 150, 200, 300, 400, 500, 1000]}], [
        label("Heading", "DAILY REWARD", (0.5, 1), (0, -30), (220, 40), 24, GOLD),
        # What the claim is worth, and once claimed, what it paid.
        label("Paid", "", (0.5, 1), (0, -62), (220, 30), 20, WHITE),
        icon("Gift", "icon_gift", (0.5, 0.5), (0, 10), 92, GOLD),
        label("Day", "Day 1", (0.5, 0), (0, 86), (220, 40), 30),
        label("Countdown", "TAP TO OPEN", (0.5, 0), (0, 40), (220, 40), 24, DIM)]),
    ui("BestRuns", [rect((1, 0.5), (-200, -70), (240, 300)), image("card", raycast=False)], [
        label("Heading", "BEST RUNS", (0.5, 1), (0, -34), (220, 40), 24, GOLD),
        icon("Trophy", "icon_trophy", (0.5, 1), (0, -90), 56, GOLD), *best_rows]),
    wide_button("FreeCoins", "FREE COINS", (0, 0), (200, 70), [menu_op("EnableMenu", obj=f"{M}/GetCoinsMenu")],
                size=(300, 76), sprite="button_blue", icon_sprite="icon_video", font=28, color=WHITE),
    round_button("Quit", "icon_power", (1, 0), (-70, 70), [menu_op("Back")]),
    # Rate this game and the maker's other games, beside the way out.
    ui("LikeButtons", [rect((1, 0), (-300, 62), (280, 56)), {"type": "LikeGame"}], [
        wide_button("Rate", "RATE US", (0.5, 0.5), (-71, 0), [call("LikeGame.rate", LIKE)], size=(136, 56),
                    sprite="button_blue", font=20, color=WHITE),
        wide_button("More", "MORE GAMES", (0.5, 0.5), (71, 0), [call("LikeGame.more", LIKE)], size=(136, 56),
                    sprite="button_blue", font=20, color=WHITE)]),
])

# ---- modes -----------------------------------------------------------------------------------

VEHICLES = f"{M}/VehicleMenu"
MODES = f"{M}/GameModesPanel"
to_garage = [menu_op("EnableMenu", obj=VEHICLES), menu_op("ShowroomMenu")]


def card(name, caption, blurb, sprite, x, bindings, tint=WHITE, extra_children=(), extra=(), width=250):
    return ui(name, [rect((0.5, 0.5), (x, -30), (width, 330)), image("card", tint), button(*bindings), *extra], [
        icon("Icon", sprite, (0.5, 1), (0, -100), 110, GOLD),
        label("Caption", caption, (0.5, 0), (0, 134), (width - 20, 44), 32),
        label("Blurb", blurb, (0.5, 0), (0, 96), (width - 20, 34), 20, DIM),
        *extra_children])


QUESTION = f"{MODES}/UnlockQuestion"


def price_label(index, price, name):
    # Covers the whole card, so a locked mode's own button never gets the touch.
    return ui("Price Label", [rect((0.5, 0.5), (0, 0), (250, 330)), image("card", [0.1, 0.12, 0.2, 0.75]),
                              button(call("ModeUnlock.Ask", f"{MODES}/Mode{index}/Price Label")),
                              {"type": "ModeUnlock", "levels": {"ref": M}, "modeIndex": index, "price": price,
                               "modeName": name, "question": {"ref": QUESTION}}], [
        icon("Lock", "icon_lock", (1, 1), (-34, -34), 40, GOLD),
        ui("Price", [rect((0.5, 0), (0, 40), (214, 50)), image("pill", raycast=False)], [
            icon("Coin", "icon_coin", (0, 0.5), (30, 0), 32, GOLD),
            label("Amount", f"UNLOCK {price}", (0.5, 0.5), (14, 0), (170, 44), 24, GOLD)])])


modes = [("HIGHWAY", "traffic, battery, coins", "icon_car", [menu_op("EnableMenu", obj=f"{M}/HighwayStagesPanel")], None),
         ("FREE RIDE", "drive where you like", "icon_car", [menu_op("EnableMenu", obj=f"{M}/FreeRideStagesPanel")], None),
         ("ARENA", "push them off the edge", "icon_trophy", None, "Arena"),
         ("HELICOPTER", "take to the air", "icon_star", None, "Helicopter")]
mode_cards = []
for i, (caption, blurb, sprite, bindings, scene) in enumerate(modes):
    x = (i - 1.5) * 275
    extra = []
    if scene:
        bindings = [call("SelectScene.OnClick", f"{MODES}/Mode{i}")] + to_garage
        extra = [{"type": "SelectScene", "sceneName": scene}]
    mode_cards.append(card(f"Mode{i}", caption, blurb, sprite, x, bindings, extra=extra,
                           extra_children=[price_label(i, 5000 if i == 2 else 8000, caption)] if i >= 2 else []))
# Asked before an unlock spends any coins; with too few, how many are missing.
unlock_question = ui("UnlockQuestion", [FULL, image(color=[0.0, 0.0, 0.03, 0.72]),
                                        {"type": "UnlockQuestion", "message": {"ref": f"{QUESTION}/Dialog/Message"},
                                         "yesButton": {"ref": f"{QUESTION}/Dialog/Yes"},
                                         "getCoinsButton": {"ref": f"{QUESTION}/Dialog/GetCoins"}}], [
    ui("Dialog", [rect((0.5, 0.5), (0, 0), (640, 300)), image("panel")], [
        label("Heading", "UNLOCK A MODE", (0.5, 1), (0, -50), (580, 50), 36, GOLD),
        label("Message", "", (0.5, 0.5), (0, 20), (600, 60), 26, WHITE),
        wide_button("Yes", "YES, UNLOCK", (0.5, 0), (-150, 60), [call("UnlockQuestion.Yes", QUESTION)], size=(260, 76),
                    font=26),
        wide_button("GetCoins", "FREE COINS", (0.5, 0), (-150, 60),
                    [call("UnlockQuestion.No", QUESTION), menu_op("EnableMenu", obj=f"{M}/GetCoinsMenu")],
                    size=(260, 76), sprite="button_blue", icon_sprite="icon_video", font=26, color=WHITE, active=False),
        wide_button("No", "NOT NOW", (0.5, 0), (150, 60), [call("UnlockQuestion.No", QUESTION)], size=(260, 76),
                    sprite="button_blue", font=26, color=WHITE)])], active=False)
modes_panel = ui("GameModesPanel", [FULL],
                 [title("CHOOSE A MODE"), *mode_cards, unlock_question], active=False)

# ---- stage panels ----------------------------------------------------------------------------


def stages(panel, heading, maps):
    cards = []
    for i, (scene, caption, blurb, tint) in enumerate(maps):
        x = (i - (len(maps) - 1) / 2) * 275
        cards.append(card(scene, caption, blurb, "icon_car", x, [call("SelectScene.OnClick", f"{M}/{panel}/{scene}")] + to_garage,
                          tint=tint, extra=[{"type": "SelectScene", "sceneName": scene}]))
    return ui(panel, [FULL], [title(heading), *cards], active=False)


highway_panel = stages("HighwayStagesPanel", "HIGHWAY  \u2014  CHOOSE A MAP", [
    ("Town_Highway", "TOWN", "city lanes", "#c9d6ff"), ("Village_Highway", "VILLAGE", "green valleys", "#c8f0c0"),
    ("Desert_Highway", "DESERT", "heat and sand", "#ffe0a8"), ("Jungle_Highway", "JUNGLE", "night in the trees", "#a8e6c8")])
free_panel = stages("FreeRideStagesPanel", "FREE RIDE  \u2014  CHOOSE A MAP", [
    ("Town_FreeRide", "TOWN", "open streets", "#c9d6ff"), ("Village_FreeRide", "VILLAGE", "hills and farms", "#c8f0c0")])

# ---- garage (vehicle menu over the showroom) --------------------------------------------------

# The vehicle menu (tools/gen/garage.py) brings its own balance at the same path, and its own
# START, which starts the vehicle on show.
vehicle_menu = {"template": "UI/VehicleMenu", "name": "VehicleMenu", "active": False}
GARAGE_COINS = f"{VEHICLES}/GarageCoins/CoinsLabeGarage"
# The garage's title and balance sit in the banner's strip: the banner goes while it shows.
vehicle_menu.setdefault("children", []).append(ui("BannerOff", [{"type": "ShowBanner"}]))

# ---- get coins, settings, quit ----------------------------------------------------------------


def dialog(name, heading, body, buttons, size=(620, 360), active=False, dim=True, extra=()):
    box = ui("Dialog", [rect((0.5, 0.5), (0, 0), size), image("panel")], [
        label("Heading", heading, (0.5, 1), (0, -56), (size[0] - 60, 56), 40, GOLD),
        label("Body", body, (0.5, 0.5), (0, 30), (size[0] - 80, 80), 26, WHITE), *buttons])
    comps = [FULL, image(color=[0.0, 0.0, 0.03, 0.72])] if dim else [FULL]
    return ui(name, [*comps, *extra], [box], active)


get_coins = dialog("GetCoinsMenu", "FREE COINS", "Watch a short video for coins.", [
    wide_button("Watch", "WATCH", (0.5, 0), (-150, 70), [menu_op("WatchAd")], size=(260, 80), icon_sprite="icon_video"),
    wide_button("Close", "CLOSE", (0.5, 0), (150, 70), [menu_op("EnableMenu", obj=f"{M}/MainMenuPanel")],
                size=(260, 80), sprite="button_blue", color=WHITE)])


def settings(name, template, toggle):
    """A settings panel over a dim layer that keeps the menu beneath from taking taps; its
    own close button sits on the panel's corner (the bar's button toggles it as well)."""
    close = round_button("Close", "icon_back", (0.5, 0.5), (250, 200), [menu_op(toggle)], size=60)
    return ui(name, [FULL, image(color=[0.0, 0.0, 0.03, 0.6])],
              [{"template": template, "name": "Panel"}, close], active=False)


options = settings("OptionsMenu", "UI/OptionsMenu", "OptionsMenu")
graphics = settings("GraphicsMenu", "UI/GraphicsMenu", "GraphicsMenu")

# Sign-in: the social login with the player's name, picture and friends, and sharing.
social_menu = ui("SocialMenu", [FULL, image(color=[0.0, 0.0, 0.03, 0.72])], [
    ui("Frame", [rect((0.5, 0.5), (180, 0), (760, 560))], [{"template": "Services/SocialPanel", "name": "SocialPanel"}]),
    round_button("Close", "icon_back", (0.5, 0.5), (210, 250), [menu_op("SocialMenu")], size=60),
], active=False)

EXIT = f"{M}/ExitPanel"
exit_panel = dialog("ExitPanel", "LEAVING?", "Quit Voltway and come back later.", [
    wide_button("Yes", "QUIT", (0.5, 0), (-150, 70), [menu_op("Exit")], size=(260, 80), icon_sprite="icon_power"),
    wide_button("No", "STAY", (0.5, 0), (150, 70), [call("ButtonSkip.OnClick", EXIT)], size=(260, 80),
                sprite="button_blue", color=WHITE)],
    size=(560, 330), extra=[{"type": "ButtonSkip"}])

# ---- top bar ----------------------------------------------------------------------------------

bar = ui("Bar", [rect((0.5, 1), (0, -48 - BANNER_STRIP), (0, 96), stretch=((0, 1), (1, 1))), image("bar", raycast=False)], [
    ui("Coins", [rect((0.5, 0.5), (-120, 0), (230, 56)), image("pill", raycast=False)], [
        icon("Coin", "icon_coin", (0, 0.5), (32, 0), 40, GOLD),
        label("coinsLabel", "0", (0.5, 0.5), (18, 0), (160, 50), 30, WHITE, "middle_right")]),
    round_button("CoinsBar", "icon_video", (0.5, 0.5), (40, 0), [menu_op("EnableMenu", obj=f"{M}/GetCoinsMenu")],
                 size=60, active=False),
    round_button("Sound", "icon_sound_on", (1, 0.5), (-60, 0), [menu_op("EnableSound")], size=64),
    round_button("Options", "icon_gear", (1, 0.5), (-140, 0), [menu_op("OptionsMenu")], size=64),
    round_button("Graphics", "icon_quality", (1, 0.5), (-220, 0), [menu_op("GraphicsMenu")], size=64),
    round_button("Achievements", "icon_star", (1, 0.5), (-320, 0), [menu_op("ShowAchievementsUI")], size=56),
    round_button("Leaderboard", "icon_trophy", (1, 0.5), (-390, 0), [menu_op("ShowLeaderBoardUI")], size=56),
    round_button("PlayGames", "icon_pad", (1, 0.5), (-460, 0), [menu_op("SocialMenu")], size=56),
    round_button("Shop", "icon_coin", (1, 0.5), (-530, 0), [menu_op("EnableMenu", obj=f"{M}/GetCoinsMenu")],
                 size=56, active=False),
])

B = f"{M}/Bar"
handler = {
    "type": "MenuHandlerMainMenu",
    "coinsLabel": {"ref": f"{B}/Coins/coinsLabel"}, "CoinsLabeGarage": {"ref": GARAGE_COINS},
    "TownHiscoe": {"ref": f"{M}/MainMenuPanel/BestRuns/TownHiscoe"},
    "VillageHiscore": {"ref": f"{M}/MainMenuPanel/BestRuns/VillageHiscore"},
    "DesertHiscore": {"ref": f"{M}/MainMenuPanel/BestRuns/DesertHiscore"},
    "JungleHiscore": {"ref": f"{M}/MainMenuPanel/BestRuns/JungleHiscore"},
    "backgroundMenu": {"ref": f"{M}/BackgroundMenu"},
    "MainMenuPanel": {"ref": f"{M}/MainMenuPanel"}, "optionsMenu": {"ref": f"{M}/OptionsMenu"},
    "graphicsMenu": {"ref": f"{M}/GraphicsMenu"}, "GameModesPanel": {"ref": MODES},
    "selectVehicleMenu": {"ref": VEHICLES}, "showroom": {"ref": "Showroom"},
    "FreeRideStagesPanel": {"ref": f"{M}/FreeRideStagesPanel"}, "HighwayStagesPanel": {"ref": f"{M}/HighwayStagesPanel"},
    "getCoinsMenu": {"ref": f"{M}/GetCoinsMenu"}, "Bar": {"ref": B}, "ExitPanel": {"ref": EXIT},
    "socialMenu": {"ref": f"{M}/SocialMenu"},
    "playGamesBtn": {"ref": f"{B}/PlayGames"}, "LBBtn": {"ref": f"{B}/Leaderboard"},
    "AchvBtn": {"ref": f"{B}/Achievements"}, "ShopBtn": {"ref": f"{B}/Shop"},
    "BackBtn": {"ref": f"{M}/BackBtn"}, "PlayBtn": {"ref": f"{M}/PlayBtn"}, "CoinsBar": {"ref": f"{B}/CoinsBar"},
    "Background": {"ref": f"{M}/Background"},
    "soundSprite": {"ref": f"{B}/Sound/Icon"},
    "soundsONSprite": tex("icon_sound_on"), "soundsOFFSprite": tex("icon_sound_off"),
    "musicSource": {"ref": M}, "NextSound": CLICK,
}

canvas = ui(M, [{"type": "Canvas", "reference_resolution": [1280, 720]},
                {"type": "AudioSource", "play_on_awake": False}, handler,
                # On the canvas root, not the modes panel: the first start seeds the owned modes
                # even before the panel is first shown.
                {"type": "LevelHandler", "modes": [{"ref": f"{MODES}/Mode{i}"} for i in range(4)]}], [
    ui("Background", [FULL, image("background", raycast=False)]),
    ui("BackgroundMenu", [FULL, image(color=[0.0, 0.0, 0.05, 0.55], raycast=False)], active=False),
    main_panel, modes_panel, highway_panel, free_panel, vehicle_menu, bar,
    wide_button("PlayBtn", "PLAY", (0.5, 0), (0, 150), [menu_op("EnableMenu", obj=MODES)], size=(420, 110),
                icon_sprite="icon_play", font=48),
    round_button("BackBtn", "icon_back", (0, 1), (56, -48 - BANNER_STRIP), [menu_op("Back")], size=68),
    get_coins, options, graphics, social_menu, exit_panel,
])

objects = [
    {"name": "Render Settings", "components": [{"type": "RenderSettings", "sky_color": [0.05, 0.07, 0.14],
        "horizon_color": [0.12, 0.14, 0.22], "ambient_color": [0.35, 0.36, 0.42], "fog": False}]},
    {"name": "Key Light", "transform": {"rotation": [50, -30, 0]}, "components": [
        {"type": "Light", "light_type": "directional", "color": [1, 0.96, 0.9], "intensity": 0.8}]},
    {"name": "Scene", "components": [{"type": "GamePlayScene", "Mode": "Menu"}]},
    # The catalogue the showroom steps through.
    {"name": "Vehicle List", "components": [{"type": "VehicleList"}]},
]
objects.append({"template": "Showroom/Showroom", "name": "Showroom", "active": False})
objects.append({"template": "Audio/Soundtracks", "name": "Soundtracks"})
objects.append(canvas)

write("scenes/MainMenu.json", {"objects": objects})
print("MainMenu written")
