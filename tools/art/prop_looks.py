"""The props, pick-ups and arena pieces built by props.py, by group (data/models/<group>/)."""
PROPS = {
    "props": ["Office", "Tower", "Apartment", "Shop", "LampPost", "Barrier", "GuardRail", "Road",
              "Ramp", "LandingPad", "House", "Barn", "Fence", "HayBale", "Tree", "TreeTall", "Pine",
              "Palm", "JungleTree", "Bush", "JungleBush", "Fern", "Rock", "RockLarge", "DesertRock",
              "Dune", "Cactus", "Platform", "PlatformTower", "MesaTier", "Pillar"],
    "pickups": ["Coin25", "Coin50", "Coin100", "Coin500", "Battery", "Oil", "PrizeBox"],
    "arena": ["Arena"],
}


def all_models():
    return [(group, name) for group, names in PROPS.items() for name in names]
