"""Writes the garage that the main menu shows over the 3D showroom
(data/resources/UI/VehicleMenu.json): the shop (ShowroomHandler) with its per-mode lists,
prices and performance bars, the name of the vehicle on show, the list of every vehicle in
catalogue order with its price, BUY with its question and its word once bought, and START,
which starts the vehicle on show and stays locked, saying why, when it cannot.

    python3 tools/gen/garage.py && python3 tools/gen/main_menu.py
"""
from common import (ARENA_FORBIDDEN, HELICOPTER_ALLOWED, HIGHWAY_FORBIDDEN, VEHICLE_NAMES, write)

WHITE, GOLD, DIM, INK = "#ffffff", "#f2c311", "#9fb0c8", "#0b1222"

# Coins, by vehicle index.
PRICES = [0, 1500, 2500, 3000, 4000, 5000, 6000, 7500, 10000, 8000, 9000, 12000, 12500, 13000, 20000,
          15000, 17500, 25000]
# speed, acceleration, engine power, handling (0..1), by vehicle index.
SPECS = [(0.82, 0.65, 0.36, 0.76), (0.89, 0.79, 0.41, 0.76), (0.86, 0.72, 0.44, 0.74), (0.77, 0.68, 0.33, 0.77),
         (0.91, 0.71, 0.49, 0.72), (0.73, 0.62, 0.46, 0.68), (0.75, 0.64, 0.5, 0.66), (0.7, 0.64, 0.54, 0.65),
         (0.68, 0.67, 0.86, 0.51), (0.68, 0.47, 0.43, 0.63), (0.95, 0.84, 0.39, 0.78), (0.68, 0.68, 0.9, 0.5),
         (0.69, 0.69, 0.94, 0.49), (0.7, 0.71, 1.0, 0.48), (0.64, 0.42, 0.29, 0.54), (0.3, 0.35, 0.64, 0.35),
         (0.31, 0.35, 0.71, 0.35), (0.68, 0.43, 0.31, 0.53)]
assert len(PRICES) == len(SPECS) == len(VEHICLE_NAMES)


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


def label(name, value, anchor, pos, size, font=28, color=WHITE, align="middle_center", pivot=(0.5, 0.5), wrap=False):
    return ui(name, [rect(anchor, pos, size, pivot), text(value, font, color, align, wrap)])


def icon(name, sprite, anchor, pos, size, color=WHITE):
    return ui(name, [rect(anchor, pos, (size, size)), image(sprite, color, raycast=False, aspect=True)])


def on_click(*calls, target=".", number=None):
    bindings = []
    for c in calls:
        b = {"target": {"ref": target}, "calls": c}
        if number is not None:
            b["with_number"] = number
        bindings.append(b)
    return {"type": "Button", "on_click": bindings}


def spec_row(name, caption, y):
    return ui(name + "Row", [rect((0.5, 0.5), (0, y), (220, 56))], [
        label("Label", caption, (0, 1), (0, -12), (220, 24), 18, DIM, "middle_left", pivot=(0, 0.5)),
        ui("Track", [rect((0, 0), (0, 12), (220, 14), (0, 0.5)), image(color=[0.04, 0.07, 0.13, 0.9], raycast=False)], [
            ui(name, [FULL, {**image(color=GOLD, raycast=False), "fill_amount": 0, "fill_method": "horizontal"}])])])


specs = ui("Specs", [rect((0, 0.5), (160, 10), (260, 290)), image("card", raycast=False)], [
    spec_row("Speed", "SPEED", 78), spec_row("Acceleration", "ACCELERATION", 14),
    spec_row("Engine", "ENGINE", -50), spec_row("Handling", "HANDLING", -114)])

# ---- the list of every vehicle ----------------------------------------------------------------

ROW_H = 25
rows = []
for i, name in enumerate(VEHICLE_NAMES):
    y = -44 - i * ROW_H
    rows.append(ui(f"Row{i}", [rect((0.5, 1), (0, y), (240, ROW_H - 2)), image(color=[0.06, 0.09, 0.16, 0.85]),
                               on_click("GarageList.Show", target="AllVehicles", number=i)], [
        label("Name", name, (0, 0.5), (10, 0), (150, ROW_H), 16, WHITE, "middle_left", pivot=(0, 0.5)),
        label("Price", str(PRICES[i]), (1, 0.5), (-10, 0), (80, ROW_H), 16, WHITE, "middle_right", pivot=(1, 0.5))]))
list_height = 56 + len(VEHICLE_NAMES) * ROW_H
vehicle_list = ui("AllVehicles", [rect((1, 0.5), (-148, 12), (256, list_height)), image("card", raycast=False),
                                  {"type": "GarageList", "rows": [{"ref": f"AllVehicles/Row{i}"} for i in range(len(rows))]}],
                  [label("Heading", "VEHICLES", (0.5, 1), (0, -20), (240, 30), 18, GOLD), *rows])

# ---- buy, start and what they say ---------------------------------------------------------------

buy = ui("buyThisVehicle", [rect((0.5, 0), (0, 70), (320, 84)), image("button_blue"), on_click("ShowroomHandler.AskToBuy")], [
    label("Label", "BUY", (0, 0.5), (28, 0), (120, 84), 32, WHITE, "middle_left", pivot=(0, 0.5)),
    icon("Coin", "icon_coin", (1, 0.5), (-150, 0), 36, GOLD),
    label("priceLabel", "", (1, 0.5), (-24, 0), (110, 84), 30, WHITE, "middle_right", pivot=(1, 0.5))])

START_AT, START_SIZE = (-190, 70), (300, 84)
# START selects the vehicle on show and starts the chosen scene with it; the shop shows it
# only for an owned vehicle that the mode allows (it is the shop's select button).
start = ui("selectButton", [rect((1, 0), START_AT, START_SIZE), image("button"), {"type": "SelectCar"},
                            on_click("SelectCar.SelectAndStart", target="selectButton")], [
    icon("Icon", "icon_play", (0, 0.5), (48, 0), 46, INK),
    label("Label", "START", (0.5, 0.5), (24, 0), (260, 84), 32, INK)], active=False)
# In its place otherwise: the same button, greyed, that cannot be pressed, and why.
start_locked = ui("StartLocked", [rect((1, 0), START_AT, START_SIZE), image("button", [0.45, 0.47, 0.52, 0.75]),
                                  {"type": "Button", "interactable": False, "on_click": []}], [
    icon("Lock", "icon_lock", (0, 0.5), (48, 0), 40, INK),
    label("Label", "START", (0.5, 0.5), (24, 14), (260, 40), 30, INK),
    label("Reason", "", (0.5, 0.5), (24, -18), (260, 28), 17, INK)])

not_allowed = ui("cantSelectThisVehicle", [rect((0.5, 0), (0, 150), (640, 56)), image("pill", raycast=False)], [
    icon("Lock", "icon_lock", (0, 0.5), (34, 0), 32, GOLD),
    label("Label", "NOT AVAILABLE IN THIS MODE", (0.5, 0.5), (16, 0), (570, 56), 22)], active=False)

NOTICE_AT = (0, 240)
not_enough = ui("notEnoughCoins", [rect((0.5, 0), NOTICE_AT, (660, 130)), image("card", raycast=False)], [
    label("Message", "", (0.5, 1), (0, -38), (600, 60), 22, WHITE, wrap=True),
    ui("GetCoins", [rect((0.5, 0), (0, 34), (300, 50)), image("button_blue"), on_click("ShowroomHandler.GetCoins")], [
        icon("Icon", "icon_video", (0, 0.5), (32, 0), 28, WHITE),
        label("Label", "WATCH A VIDEO", (0.5, 0.5), (16, 0), (240, 50), 22)])], active=False)

confirm = ui("confirmPurchase", [FULL, image(color=[0.0, 0.0, 0.03, 0.55])], [
    ui("Dialog", [rect((0.5, 0), (0, 235), (560, 140)), image("panel")], [
        label("Message", "", (0.5, 1), (0, -36), (520, 44), 26, GOLD),
        ui("Yes", [rect((0.5, 0), (-120, 40), (200, 58)), image("button"), on_click("ShowroomHandler.ConfirmPurchase")],
           [label("Label", "YES, BUY", (0.5, 0.5), (0, 0), (190, 58), 24, INK)]),
        ui("No", [rect((0.5, 0), (120, 40), (200, 58)), image("button_blue"), on_click("ShowroomHandler.CancelPurchase")],
           [label("Label", "NO", (0.5, 0.5), (0, 0), (190, 58), 24)])])], active=False)

done = ui("purchaseDone", [rect((0.5, 0), NOTICE_AT, (660, 70)), image("card", raycast=False)], [
    icon("Star", "icon_star", (0, 0.5), (40, 0), 36, GOLD),
    label("Message", "", (0.5, 0.5), (20, 0), (580, 60), 24, GOLD)], active=False)

garage_coins = ui("GarageCoins", [rect((1, 1), (-170, -50), (220, 56)), image("pill", raycast=False)], [
    icon("Coin", "icon_coin", (0, 0.5), (32, 0), 40, GOLD),
    label("CoinsLabeGarage", "0", (0.5, 0.5), (18, 0), (150, 50), 30, WHITE, "middle_right")])

shop = {
    "type": "ShowroomHandler",
    "arenaForbiddenCarIDs": ARENA_FORBIDDEN, "highwayForbiddenCarIDs": HIGHWAY_FORBIDDEN,
    "helicopterAllowedCarIDs": HELICOPTER_ALLOWED,
    "selectButton": {"ref": "selectButton"}, "cantSelectThisVehicle": {"ref": "cantSelectThisVehicle"},
    "buyThisVehicle": {"ref": "buyThisVehicle"}, "notEnoughCoins": {"ref": "notEnoughCoins"},
    "priceLabel": {"ref": "buyThisVehicle/priceLabel"},
    "Speed": {"ref": "Specs/SpeedRow/Track/Speed"}, "Acceleration": {"ref": "Specs/AccelerationRow/Track/Acceleration"},
    "Engine": {"ref": "Specs/EngineRow/Track/Engine"}, "Handling": {"ref": "Specs/HandlingRow/Track/Handling"},
    "Spec": [{"speed": s, "accelration": a, "enginePower": e, "handling": h} for s, a, e, h in SPECS],
    "vehiclePrices": PRICES,
    "vehicleNames": VEHICLE_NAMES, "nameLabel": {"ref": "VehicleName"},
    "notAllowedLabel": {"ref": "cantSelectThisVehicle/Label"},
    "startLocked": {"ref": "StartLocked"}, "startLockedReason": {"ref": "StartLocked/Reason"},
    "confirmPurchase": {"ref": "confirmPurchase"}, "confirmMessage": {"ref": "confirmPurchase/Dialog/Message"},
    "purchaseDone": {"ref": "purchaseDone"}, "purchaseDoneMessage": {"ref": "purchaseDone/Message"},
}

garage = ui("VehicleMenu", [FULL, shop], [
    label("Title", "GARAGE", (0.5, 1), (0, -50), (600, 50), 40, GOLD),
    label("VehicleName", "", (0.5, 1), (0, -112), (640, 60), 46, WHITE),
    garage_coins, specs, vehicle_list, buy, start, start_locked, not_allowed, not_enough, done, confirm])

write("resources/UI/VehicleMenu.json", garage)
print("VehicleMenu written")
