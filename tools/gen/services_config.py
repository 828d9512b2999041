"""Writes the services' settings (data/services.json: ads, store, social sign-in, leaderboards
and achievements, read by the service hub at start-up) and the local stand-in for the social
account (data/services_account.json: the player, their friends and how the sign-in answers).
The screens that show them are tools/gen/services_ui.py.

    python3 tools/gen/services_config.py
"""
from common import write

STORE = "https://store.example"
PACKAGE = "com.zorvent.voltway"

ads = {
    "app_key": "vw-7f3c2a91d04e",
    "banner_placement": "MainMenuTopBanner",
    "medium_rect_placement": "PauseMediumRect",
    "splash_placement": "ResumeSplash",
    # How long the stand-in ad network takes to answer, in seconds.
    "init_seconds": 0.5,
    "load_seconds": 1.0,
    "rewarded_seconds": 5.0,
    "interstitial_title": "Advertisement",
    "rewarded_title": "Watch to earn 50 coins",
    "promotion_title": "Try this!",
    "splash_title": "Welcome back",
    "banner_text": "Ad - Drive further with Voltway Plus",
    "medium_rect_text": "Ad - More games from Zorvent",
    "close_label": "CLOSE",
}

social = {
    "account_file": "services_account.json",
    "share_link": f"{STORE}/store/apps/details?id={PACKAGE}",
    "share_title": "Voltway - electric highway racing",
    "share_description": "Weave through traffic before your battery runs dry. Can you beat my best run?",
    "answer_seconds": 0.2,
}

# The profile keys are the game's own spelling ("HighScoe"): stored profiles use them.
boards = [("Town", "TownHighScoe"), ("Village", "VillageHighScoe"), ("Desert", "DesertHighScoe"),
          ("Jungle", "JungleHighScoe"), ("Helicopter", "HeliHighScoe")]
achievements = [("First highway run", "TotalHighwayPlays", 1), ("Highway regular", "TotalHighwayPlays", 25),
                ("Arena fighter", "TotalArenaPlays", 5), ("Free spirit", "FreeRoamPlays", 10),
                ("Town 5000", "TownHighScoe", 5000), ("Desert 5000", "DesertHighScoe", 5000)]

write("services.json", {
    "ads": ads,
    "store": {"address": STORE, "package_id": PACKAGE, "developer_id": "Zorvent Games"},
    "social": social,
    "leaderboard": {"title": "BEST SCORES",
                    "boards": [{"title": t, "profile_key": k} for t, k in boards]},
    "achievements": {"title": "ACHIEVEMENTS",
                     "list": [{"title": t, "profile_key": k, "goal": g} for t, k, g in achievements]},
})

write("services_account.json", {
    "id": "1001",
    "first_name": "Alex",
    "picture": "resources/Services/art/profile",
    "friends": [{"id": i, "name": n} for i, n in (("1002", "Sam"), ("1003", "Priya"), ("1004", "Jonas"))],
    "logged_in": False,
    "share_fails": False,
})
