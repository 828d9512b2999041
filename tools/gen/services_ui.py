"""The services' screens and the promotion carousel: data/resources/Services/*.json, and the
pictures they show (data/resources/Services/art/*.png). Run from anywhere:
    python3 tools/gen/services_ui.py"""
from common import png as encode_png, write, write_bytes

ART = "resources/Services/art"


def png(rel_path, w, h, pixel):
    """A PNG of w x h whose pixel(x, y) gives (r, g, b, a)."""
    rgba = b"".join(bytes(pixel(x, y)) for y in range(h) for x in range(w))
    write_bytes(rel_path + ".png", encode_png(w, h, rgba))


def title_art(name, top, bottom, stripe):
    """A title's picture: a sky-to-ground gradient with a road stripe."""
    w, h = 320, 180

    def px(x, y):
        t = y / (h - 1)
        c = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
        if abs(y - (h * 0.72 + (x - w / 2) * 0.08)) < 6:
            c = stripe
        return (c[0], c[1], c[2], 255)

    png(f"{ART}/{name}", w, h, px)


def dot(name, size, color):
    r = size / 2

    def px(x, y):
        d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
        a = max(0, min(255, int((r - d) * 255)))
        return (color[0], color[1], color[2], a)

    png(f"{ART}/{name}", size, size, px)


def profile_picture():
    def px(x, y):
        d_head = ((x - 64) ** 2 + (y - 50) ** 2) ** 0.5
        d_body = ((x - 64) ** 2 / 1.6 + (y - 135) ** 2) ** 0.5
        if d_head < 26 or d_body < 52:
            return (240, 205, 170, 255)
        return (40 + x // 4, 90, 160 + y // 4, 255)

    png(f"{ART}/profile", 128, 128, px)


# ---- small object helpers --------------------------------------------------------------

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchor_min": list(amin), "anchor_max": list(amax),
            "anchored_position": list(pos), "size_delta": list(size), "pivot": list(pivot)}


def ui(name, components=None, children=None, active=True):
    o = {"name": name, "layer": "UI"}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def text(s, size, color="#ffffff", align=None):
    t = {"type": "Text", "text": s, "font_size": size, "color": color}
    if align:
        t["alignment"] = align
    return t


def button(name, layout, label, target, calls, color=(0.12, 0.16, 0.24, 0.95), size=26, **bind):
    b = {"target": {"ref": target}, "calls": calls}
    b.update(bind)
    return ui(name, [layout, {"type": "Image", "color": list(color)}, {"type": "Button", "on_click": [b]}],
              [ui("Label", [text(label, size)])])


def canvas(sort_order):
    return {"type": "Canvas", "sort_order": sort_order, "reference_resolution": [1280, 720]}


def screen(root, sort_order, children):
    # `root` names the object; inside the template, "." refers to it.
    """A service's screen: ServiceScreen at the root, everything under "Canvas"."""
    return {"name": root, "layer": "UI", "components": [{"type": "ServiceScreen"}],
            "children": [ui("Canvas", [canvas(sort_order)], children)]}


FULL = ((0, 0), (1, 1))


def ad_screen():
    R = "."  # "." is the root, "AdScreen"
    return screen("AdScreen", 1000, [
        ui("Background", [{"type": "Image", "color": [0.05, 0.06, 0.1, 0.86]}]),
        ui("Content", [rect((0.5, 0.5), (0.5, 0.5), (0, 10), (760, 400)),
                       {"type": "Image", "sprite": {"asset": f"{ART}/promo_ad"}},
                       {"type": "Button", "on_click": [{"target": {"ref": R}, "calls": "ServiceScreen.Click"}]}]),
        ui("Title", [rect((0.5, 1), (0.5, 1), (0, -60), (900, 60)), text("", 40, "#f2c311")]),
        ui("Body", [rect((0.5, 0), (0.5, 0), (0, 110), (900, 40)), text("", 22, "#c8d0e0")]),
        ui("Countdown", [rect((0.5, 0), (0.5, 0), (0, 60), (600, 44)), text("", 30)]),
        button("Close", rect((1, 1), (1, 1), (-90, -50), (150, 56)), "CLOSE", R, "ServiceScreen.Close"),
    ])


def banner(root, layout, sort_order=900):
    return screen(root, sort_order, [
        ui("Panel", [layout, {"type": "Image", "color": [0.98, 0.98, 0.95, 0.97]},
                     {"type": "Button", "on_click": [{"target": {"ref": "."}, "calls": "ServiceScreen.Click"}]}],
           [ui("Label", [text("", 22, "#202838")])]),
    ])


def promotion_ad():
    R = "."  # "." is the root, "PromotionAd"
    return screen("PromotionAd", 950, [
        ui("Panel", [rect((0.1, 0.8), (0.1, 0.8), (0, 0), (150, 300), (0, 1)),
                     {"type": "Image", "sprite": {"asset": f"{ART}/promo_ad"}},
                     {"type": "Button", "on_click": [{"target": {"ref": R}, "calls": "ServiceScreen.Click"}]}], [
            ui("Title", [rect((0.5, 1), (0.5, 1), (0, -24), (150, 40)), text("", 18)]),
            button("Close", rect((1, 1), (1, 1), (-18, -18), (32, 32)), "X", R, "ServiceScreen.Close", size=18),
        ]),
    ])


def dialog(root, title, children, height=380):
    """A social dialog: it covers the whole game, as the network's own screens do."""
    return screen(root, 1000, [
        ui("Background", [{"type": "Image", "color": [0.08, 0.1, 0.16, 1]}]),
        ui("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, height)),
                     {"type": "Image", "color": [0.23, 0.35, 0.6, 1]}],
           [ui("Header", [rect((0.5, 1), (0.5, 1), (0, -40), (600, 50)), text(title, 30)])] + children),
    ])


def login_dialog():
    R = "."  # "." is the root, "LoginDialog"
    return dialog("LoginDialog", "Log in", [
        ui("Name", [rect((0.5, 0.5), (0.5, 0.5), (0, 40), (600, 50)), text("", 28)]),
        ui("Permissions", [rect((0.5, 0.5), (0.5, 0.5), (0, -10), (600, 40)),
                           text("Voltway will receive: your name, profile picture and friend list.", 18, "#dde4f0")]),
        button("Accept", rect((0.5, 0), (0.5, 0), (-140, 60), (240, 60)), "CONTINUE", R, "ServiceScreen.Accept",
               color=(0.2, 0.55, 0.3, 1)),
        button("Cancel", rect((0.5, 0), (0.5, 0), (140, 60), (240, 60)), "CANCEL", R, "ServiceScreen.Cancel"),
    ])


def share_dialog():
    R = "."  # "." is the root, "ShareDialog"
    return dialog("ShareDialog", "Share", [
        ui("Title", [rect((0.5, 1), (0.5, 1), (0, -100), (600, 44)), text("", 26, "#ffffff")]),
        ui("Description", [rect((0.5, 0.5), (0.5, 0.5), (0, 10), (600, 80)), text("", 20, "#dde4f0")]),
        ui("Link", [rect((0.5, 0.5), (0.5, 0.5), (0, -50), (600, 30)), text("", 16, "#a8c0ff")]),
        button("Accept", rect((0.5, 0), (0.5, 0), (-140, 50), (240, 60)), "POST", R, "ServiceScreen.Accept",
               color=(0.2, 0.55, 0.3, 1)),
        button("Cancel", rect((0.5, 0), (0.5, 0), (140, 50), (240, 60)), "CANCEL", R, "ServiceScreen.Cancel"),
    ], height=420)


def leaderboard():
    R = "."  # "." is the root, "Leaderboard"
    return screen("Leaderboard", 1000, [
        ui("Background", [{"type": "Image", "color": [0, 0, 0, 0.6]}]),
        ui("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (560, 460)),
                     {"type": "Image", "color": [0.06, 0.09, 0.15, 0.97]}], [
            ui("Title", [rect((0.5, 1), (0.5, 1), (0, -40), (520, 50)), text("", 32, "#f2c311")]),
            ui("Scores", [rect((0.5, 0.5), (0.5, 0.5), (0, -10), (420, 300)), text("", 26, align="upper_left")]),
            button("Close", rect((0.5, 0), (0.5, 0), (0, 45), (220, 56)), "CLOSE", R, "ServiceScreen.Close"),
        ]),
    ])


# ---- the carousel and the other game-side templates --------------------------------------

TITLES = [
    # name, package, picture colours (top, bottom, stripe), child title
    ("Voltway", "com.zorvent.voltway", None, False),
    ("Harbour Crane Sim", "com.zorvent.harbourcrane", ((40, 120, 200), (20, 50, 80), (250, 200, 40)), False),
    ("Snow Plough Rush", "com.zorvent.snowplough", ((200, 220, 240), (120, 140, 170), (230, 90, 30)), True),
    ("Cargo Drone City", "com.zorvent.cargodrone", ((250, 160, 80), (70, 40, 90), (255, 255, 255)), False),
    ("Tuk Tuk Taxi", "com.zorvent.tuktuk", ((90, 200, 120), (30, 80, 40), (250, 220, 60)), True),
    ("Farm Tractor Hills", "com.zorvent.tractorhills", ((140, 200, 250), (90, 140, 40), (120, 80, 40)), True),
]


def art_name(package):
    return package.split(".")[-1]


def promotion_data():
    apps = []
    for name, package, colours, child in TITLES:
        entry = {"AppName": name, "AppPackage": package, "ChildApp": child}
        if colours:
            entry["AdImag"] = {"asset": f"{ART}/{art_name(package)}"}
        apps.append(entry)
    # currentAppPackageName is left empty: the store settings name this game.
    return {"name": "CrossPromotionData", "components": [
        {"type": "CrossPromotionDataBase", "ChildApp": False,
         "Selected": {"asset": f"{ART}/dot_selected"}, "Unselected": {"asset": f"{ART}/dot"},
         "AppList": apps}]}


def page():
    # Anchored by fractions, so the page reads the same at 640 x 300 and full screen.
    return ui("Page", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 300)),
                       {"type": "Image", "color": [0.07, 0.1, 0.17, 0.96]},
                       {"type": "CrossPromoItem", "Appname": {"ref": "Name"}, "AdImag": {"ref": "Picture"},
                        "DownloadAppbtn": {"ref": "Install"}}], [
        ui("Picture", [rect((0.03, 0.08), (0.6, 0.92)), {"type": "Image", "preserve_aspect": True}]),
        ui("Name", [rect((0.62, 0.5), (0.98, 0.9)), text("", 28, "#ffffff")]),
        ui("Install", [rect((0.65, 0.1), (0.95, 0.32)), {"type": "Image", "color": [0.2, 0.6, 0.3, 1]},
                       {"type": "Button", "on_click": []}],
           [ui("Label", [text("INSTALL", 28)])]),
    ])


def indicator():
    return ui("Dot", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (16, 16)), {"type": "Image"}])


def carousel(full_screen):
    """The carousel: its strip, the centre mark, the dots and the arrows. Full-screen, the
    strip is sized to the screen by the promotion holder and a close button appears."""
    name = "FullScreenCarousel" if full_screen else "Carousel"
    R = "."
    size = (640, 300)
    loop = {"type": "ScrolRectSnapLoop", "CrossPromoData": {"ref": "CrossPromotionData"},
            "AdItem": {"template": "Services/CrossPromoPage"}, "Panel": {"ref": "Panel"},
            "IndicatorHolder": {"ref": "IndicatorHolder"}, "indicator": {"template": "Services/PageIndicator"},
            "centre": {"ref": "centre"}, "FullScreenAd": full_screen, "LerpSpeed": 8}
    children = [
        {"template": "Services/CrossPromotionData"},
        ui("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), size)]),
        ui("centre", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1, 1))]),
        ui("IndicatorHolder", [rect((0.5, 0), (0.5, 0), (0, 18), (300, 20))]),
        # Beside the strip; inside the screen's edges in the full-screen form.
        button("Pre", rect((0, 0.5), (0, 0.5), (40 if full_screen else -40, 0), (60, 90)), "<", R,
               "ScrolRectSnapLoop.Pre", size=40),
        button("Next", rect((1, 0.5), (1, 0.5), (-40 if full_screen else 40, 0), (60, 90)), ">", R,
               "ScrolRectSnapLoop.Next", size=40),
    ]
    if full_screen:
        loop["CloseBtn"] = {"ref": "CloseBtn"}
        children.append(button("CloseBtn", rect((1, 1), (1, 1), (-70, -50), (110, 56)), "CLOSE", R,
                               "PromoPanel.Close"))
    comps = [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (0, 0) if full_screen else size) if not full_screen
             else rect(*FULL), loop, {"type": "CarouselDrag", "carousel": {"ref": R}}]
    if full_screen:
        comps.append({"type": "PromoPanel", "panel": {"ref": R}})
        comps.insert(1, {"type": "Image", "color": [0.02, 0.03, 0.06, 0.96]})
    else:
        comps.insert(1, {"type": "Image", "color": [0, 0, 0, 0.01]})  # catches drags
    return ui(name, comps, children)


def full_size_promo():
    """The holder of the full-size promotion: created once, it opens the full-screen
    carousel two seconds after start-up."""
    return {"name": "FullSizePromo", "layer": "UI", "components": [
        canvas(950), {"type": "ShowCrossPromInt", "_canasScale": {"ref": "."},
                      "FullSizeAd": {"ref": "FullScreenCarousel"}}],
        "children": [{"template": "Services/FullScreenCarousel", "active": False}]}


def like_buttons():
    """Rate, more games, and sign-in/share for a menu to place."""
    R = "."  # "." is the root, "LikeButtons"
    return ui("LikeButtons", [rect((1, 0), (1, 0), (-160, 200), (280, 240)), {"type": "LikeGame"}], [
        button("Rate", rect((0.5, 1), (0.5, 1), (0, -35), (260, 60)), "RATE US", R, "LikeGame.rate"),
        button("More", rect((0.5, 1), (0.5, 1), (0, -105), (260, 60)), "MORE GAMES", R, "LikeGame.more"),
    ])


def social_panel():
    """Login, logout, friends and share, with the name, picture and friend list."""
    R = "."  # "." is the root, "SocialPanel"
    fb = {"type": "FBLogIn", "FB_userName": {"ref": "UserName"}, "FB_useerDp": {"ref": "Picture"},
          "friendsTextTemplate": {"template": "Services/FriendEntry"}, "GetFriendsPos": {"ref": "FriendsList"}}
    return ui("SocialPanel", [rect((0, 0.5), (0, 0.5), (200, 0), (360, 560)), {"type": "Image", "color": [0.06, 0.09, 0.15, 0.9]}, fb], [
        ui("Picture", [rect((0.5, 1), (0.5, 1), (-100, -80), (128, 128)), {"type": "Image", "color": [1, 1, 1, 1]}]),
        ui("UserName", [rect((0.5, 1), (0.5, 1), (70, -80), (180, 50)), text("", 28)]),
        button("Login", rect((0.5, 1), (0.5, 1), (-85, -180), (160, 50)), "LOG IN", R, "FBLogIn.FBLogin", size=22),
        button("Logout", rect((0.5, 1), (0.5, 1), (85, -180), (160, 50)), "LOG OUT", R, "FBLogIn.CallLogout", size=22),
        button("Friends", rect((0.5, 1), (0.5, 1), (-85, -240), (160, 50)), "FRIENDS", R,
               "FBLogIn.GetFriendsPlayingThisGame", size=22),
        button("Share", rect((0.5, 1), (0.5, 1), (85, -240), (160, 50)), "SHARE", R, "FBLogIn.FacebookSharefeed", size=22),
        # The entries stack downwards as they arrive.
        ui("FriendsList", [rect((0.5, 1), (0.5, 1), (0, -300), (320, 30)), {"type": "VerticalStack", "spacing": 4}]),
    ])


def friend_entry():
    return ui("FriendEntry", [rect((0.5, 1), (0.5, 1), (0, 0), (320, 30), (0.5, 1)), text("", 20, "#dde4f0")])


def carousel_canvas():
    """A carousel with its own canvas, for a menu that has none at hand (and for pictures)."""
    return {"name": "PromoCarousel", "layer": "UI", "components": [canvas(50)],
            "children": [{"template": "Services/Carousel"}]}


def main():
    for name, package, colours, _ in TITLES:
        if colours:
            title_art(art_name(package), *colours)
    title_art("promo_ad", (250, 190, 60), (200, 60, 40), (255, 255, 255))
    dot("dot", 14, (150, 160, 180))
    dot("dot_selected", 20, (242, 195, 17))
    profile_picture()
    out = {
        "AdScreen": ad_screen(),
        "Banner": banner("AdBanner", rect((0.5, 1), (0.5, 1), (0, 0), (728, 60), (0.5, 1))),
        "MedRect": banner("AdMedRect", rect((0.5, 0), (0.5, 0), (0, 0), (300, 250), (0.5, 0))),
        "PromotionAd": promotion_ad(),
        "LoginDialog": login_dialog(),
        "ShareDialog": share_dialog(),
        "Leaderboard": leaderboard(),
        "CrossPromotionData": promotion_data(),
        "CrossPromoPage": page(),
        "PageIndicator": indicator(),
        "Carousel": carousel(False),
        "FullScreenCarousel": carousel(True),
        "PromoCarousel": carousel_canvas(),
        "FullSizePromo": full_size_promo(),
        "LikeButtons": like_buttons(),
        "SocialPanel": social_panel(),
        "FriendEntry": friend_entry(),
    }
    for name, data in out.items():
        write(f"resources/Services/{name}.json", data)


if __name__ == "__main__":
    main()
