"""The look of each vehicle model: which body style builds it and its extras. Sizes, wheel
places and colours come from the vehicle's template (data/resources/<template>.json), so a
model always fits the colliders it is drawn over.

Fields: style, the body builder in vehicle.py; windscreen and rear, how far (m) the glass
leans over its height; nose and tail, the body's height at its ends as a share of the body;
taper, how far the cabin sides lean in at the roof (m); plus optional extras.
"""

SPORTS = dict(style="car", windscreen=0.85, rear=0.75, nose=0.62, tail=0.8, taper=0.14)
SALOON = dict(style="car", windscreen=0.6, rear=0.5, nose=0.72, tail=0.85, taper=0.12)
HATCH = dict(style="car", windscreen=0.55, rear=0.15, nose=0.72, tail=0.9, taper=0.1, cabin_back=0.02)
OFFROAD = dict(style="car", windscreen=0.22, rear=0.05, nose=0.9, tail=0.95, taper=0.06, cabin_back=0.12,
               flares=True, spare=True)
PICKUP = dict(style="monster", windscreen=0.3, rear=0.05, nose=0.85, tail=0.95, taper=0.06)

VEHICLES = {
    # the player's vehicles (data/resources/PlayerVehicles)
    "Sahin": dict(SPORTS, spoiler=True),
    "Rebel": dict(SPORTS, nose=0.55, stripes=True),
    "PD": dict(SALOON),
    "Travis": dict(HATCH),
    "Chief": dict(SALOON, windscreen=0.5),
    "Jeep1": dict(OFFROAD, bullbar=True, roof_rack=True),
    "Jeep2": dict(OFFROAD, windscreen=0.3, roof_rack=True),
    "Iceberg": dict(OFFROAD, windscreen=0.35, cabin_back=0.08),
    "Monster": dict(PICKUP, roof_lamps=True),
    "Medic": dict(style="ambulance", windscreen=0.35, rear=0.0, nose=0.8, tail=1.0, taper=0.03, stripes=True),
    "Cicada": dict(SPORTS, windscreen=0.95, nose=0.5, spoiler=True),
    "BigFootGreen": dict(PICKUP),
    "BigFootBlue": dict(PICKUP, roof_lamps=True),
    "BigfootYellow": dict(PICKUP, roof_lamps=True, stripes=True),
    "Chopper": dict(style="heli"),
    "Bull": dict(style="tracked", blade=True),
    "Tiger": dict(style="tracked", turret=True),
    "Helicopter": dict(style="heli", stripes=True),
    # traffic (data/resources/Traffic)
    "Hatchback": dict(HATCH, cabin_back=0.0),
    "Sedan": dict(SALOON),
    "Van": dict(style="van"),
    "Truck": dict(style="truck"),
    "Bus": dict(style="bus"),
    # the arena's computer-driven cars (data/resources/Arena)
    "Blaze": dict(SPORTS, arena=True),
    "Viper": dict(SPORTS, nose=0.5, arena=True),
    "Storm": dict(SALOON, arena=True),
    "Titan": dict(OFFROAD, spare=False, flares=True, arena=True),
    "Shadow": dict(SPORTS, windscreen=1.0, arena=True, spoiler=True),
    "Comet": dict(HATCH, arena=True),
}

GROUPS = {
    "vehicles": ("PlayerVehicles", [n for n in VEHICLES][:18]),
    "traffic": ("Traffic", ["Bus", "Hatchback", "Sedan", "Truck", "Van"]),
    "arena": ("Arena", ["Blaze", "Viper", "Storm", "Titan", "Shadow", "Comet"]),
}
