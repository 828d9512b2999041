"""Writes the scene the game starts in (data/scenes/Startup.json: the in-game display with its
loading cover, the ads manager, the start-up promotion and Loading, which goes on to the main
menu) and the names of the physics and drawing layers every scene uses (data/layers.json).

    python3 tools/gen/startup.py
"""
from common import write

# The engine names layers 0-5 itself (Default, TransparentFX, Ignore Raycast, Water, UI);
# these are the game's own.
LAYERS = {8: "Vehicle", 9: "TrafficCar", 10: "Road", 11: "Pickup", 12: "Terrain"}

write("layers.json", {"layers": {str(n): name for n, name in LAYERS.items()}})

write("scenes/Startup.json", {"objects": [
    {"template": "UI/InGameUI"},
    {"name": "AdsManager", "components": [{"type": "OM_AdsManager"}]},
    {"template": "Services/FullSizePromo"},
    {"name": "Startup", "components": [{"type": "Loading"}]},
]})
