// The garage as the game ships it, reached the way a player reaches it: from the start-up
// scene through the main menu's mode and map cards. START starts the vehicle on show only
// when it is owned and allowed in the chosen mode and says why otherwise; the garage opens on
// the vehicle the player would start; buying asks first and says when it went through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modes/chopper_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/services/local_ads.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "ui/menu_handler_main_menu.hpp"
#include "vehicles/select_car.hpp"
#include "vehicles/showroom.hpp"
#include "vehicles/showroom_handler.hpp"
#include "vehicles/vehicle_list.hpp"

namespace vw {
namespace {

using test::TestWorld;
constexpr const char* kGarage = "Menu/VehicleMenu";

struct Garage {
    TestWorld w;
    MenuHandlerMainMenu* menu = nullptr;

    explicit Garage(const std::function<void(Preferences&)>& before = {}) {
        if (before) before(w.prefs());
        EXPECT_TRUE(w.load_scene("Startup"));
        w.step(3);
        menu = MenuHandlerMainMenu::Instance(w.engine());
    }

    // PLAY, the mode card and, for highway and free ride, the map card.
    void open(const std::string& scene) {
        ASSERT_TRUE(w.click("Menu/PlayBtn"));
        if (scene.ends_with("_Highway")) {
            ASSERT_TRUE(w.click("Menu/GameModesPanel/Mode0"));
            ASSERT_TRUE(w.click("Menu/HighwayStagesPanel/" + scene));
        } else if (scene.ends_with("_FreeRide")) {
            ASSERT_TRUE(w.click("Menu/GameModesPanel/Mode1"));
            ASSERT_TRUE(w.click("Menu/FreeRideStagesPanel/" + scene));
        } else {
            ASSERT_TRUE(w.click(scene == "Arena" ? "Menu/GameModesPanel/Mode2"
                                                 : "Menu/GameModesPanel/Mode3"));
        }
        ASSERT_EQ(w.prefs().get_string("SceneIndex"), scene);
        w.step(2);
    }
    Showroom& room() { return *Showroom::Instance(w.engine()); }
    ShowroomHandler& shop() { return w.component<ShowroomHandler>(kGarage); }
    bool on(std::string_view path) {
        GameObject* o = w.find(cat(kGarage, "/", path));
        return o && o->active_in_hierarchy();
    }
    std::string text(std::string_view path) {
        return w.component<Text>(cat(kGarage, "/", path)).text;
    }
    bool click(std::string_view path) {
        const bool clicked = w.click(cat(kGarage, "/", path));
        w.step(2);
        return clicked;
    }
    // A press on the vehicle's row in the list.
    void pick(int index) { ASSERT_TRUE(click(cat("AllVehicles/Row", index))); }
    bool starting() { return menu->is_running("Loading"); }
    std::string on_show() {
        GameObject* car = w.engine().find_with_tag("Player");
        return car ? car->name() : "";
    }
};

void own(Preferences& p, std::initializer_list<int> vehicles) {
    for (int v : vehicles) p.set_int(cat("OwnedCarIndex", v), 1);
}

TEST(Garage, OpensOnTheVehicleThePlayerWouldStartInTheChosenMode) {
    struct Case {
        const char* scene;
        int stored;
        std::initializer_list<int> owned;
        int expected;
    } cases[] = {
        {"Town_Highway", 17, {17}, 0},       // a helicopter stored: the first owned car
        {"Town_Highway", 5, {}, 0},          // stored but never bought
        {"Town_Highway", 5, {5}, 5},         // an ordinary choice stays
        {"Arena", 14, {3, 14}, 0},           // no helicopters in the arena
        {"Helicopter", 0, {}, 14},           // nothing that flies owned: the first to buy
        {"Helicopter", 0, {3, 17}, 17},      // the one that flies
        {"Helicopter", 17, {14, 17}, 17},    // the stored helicopter
        {"Village_FreeRide", 16, {16}, 16},  // tracked vehicles ride free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cat(c.scene, " stored ", c.stored));
        Garage g([&](Preferences& p) {
            p.set_int("CarIndex", c.stored);
            p.set_int("OwnedModeIndex2", 1);
            p.set_int("OwnedModeIndex3", 1);
            own(p, c.owned);
        });
        g.open(c.scene);
        EXPECT_EQ(g.room().carIndex, c.expected);
        EXPECT_EQ(g.on_show(), vehicle_name(c.expected));
        EXPECT_EQ(g.text("VehicleName"), g.shop().display_name(c.expected));
    }
}

TEST(Garage, StartStartsTheVehicleOnShowOnlyWhenOwnedAndAllowed) {
    Garage g([](Preferences& p) {
        p.set_int("CarIndex", 0);
        own(p, {3, 15});
    });
    g.open("Town_Highway");

    // Not bought: START is locked, says why, and a call that gets through starts nothing.
    g.pick(1);
    EXPECT_FALSE(g.on("selectButton"));
    EXPECT_TRUE(g.on("StartLocked"));
    EXPECT_EQ(g.text("StartLocked/Reason"), "BUY IT TO DRIVE IT");
    EXPECT_FALSE(g.click("StartLocked"));
    g.shop().selectButton->get_component<SelectCar>()->SelectAndStart();
    EXPECT_FALSE(g.starting());
    EXPECT_EQ(g.w.prefs().get_int("CarIndex"), 0);

    // Bought, but tracked vehicles stay off the highway.
    g.pick(15);
    EXPECT_FALSE(g.on("selectButton"));
    EXPECT_TRUE(g.on("cantSelectThisVehicle"));
    EXPECT_EQ(g.text("cantSelectThisVehicle/Label"), "NOT ALLOWED ON THE HIGHWAY");
    EXPECT_EQ(g.text("StartLocked/Reason"), "NOT FOR THIS MODE");
    g.shop().selectButton->get_component<SelectCar>()->SelectAndStart();
    EXPECT_FALSE(g.starting());

    // Owned and allowed: START stores it and starts the map with it.
    g.pick(3);
    EXPECT_FALSE(g.on("StartLocked"));
    EXPECT_FALSE(g.on("cantSelectThisVehicle"));
    ASSERT_TRUE(g.click("selectButton"));
    EXPECT_EQ(g.w.prefs().get_int("CarIndex"), 3);
    EXPECT_TRUE(g.starting());
}

TEST(Garage, TheHelicopterModeNamesWhatFlies) {
    Garage g([](Preferences& p) { p.set_int("OwnedModeIndex3", 1); });
    g.open("Helicopter");
    EXPECT_EQ(g.on_show(), "Chopper");
    // The preview is no helicopter to fly: no pilot's readouts over the garage.
    ChopperController* pilot =
        g.w.engine().find_with_tag("Player")->get_component<ChopperController>();
    ASSERT_TRUE(pilot);
    EXPECT_FALSE(pilot->dashBoard);
    EXPECT_TRUE(g.on("buyThisVehicle"));
    EXPECT_EQ(g.text("buyThisVehicle/priceLabel"), std::to_string(g.shop().vehiclePrices[14]));
    g.pick(0);
    EXPECT_TRUE(g.on("cantSelectThisVehicle"));
    EXPECT_EQ(g.text("cantSelectThisVehicle/Label"), "ONLY CHOPPER AND HELICOPTER FLY HERE");
    EXPECT_FALSE(g.on("selectButton"));
}

TEST(Garage, BuyingAsksFirstAndSaysWhenItWentThrough) {
    Garage g([](Preferences& p) { p.set_int("PlayerCoins", 2000); });
    g.open("Town_Highway");
    g.pick(1);
    const int price = g.shop().vehiclePrices[1];
    ASSERT_LE(price, 2000);

    // The question, and no coins spent on "no".
    ASSERT_TRUE(g.click("buyThisVehicle"));
    EXPECT_TRUE(g.on("confirmPurchase"));
    EXPECT_EQ(g.text("confirmPurchase/Dialog/Message"), cat("BUY REBEL FOR ", price, " COINS?"));
    EXPECT_EQ(g.w.prefs().get_int("PlayerCoins"), 2000);
    ASSERT_TRUE(g.click("confirmPurchase/Dialog/No"));
    EXPECT_FALSE(g.on("confirmPurchase"));
    EXPECT_FALSE(g.w.prefs().has_key("OwnedCarIndex1"));

    // Another vehicle put on show takes the question away with it.
    ASSERT_TRUE(g.click("buyThisVehicle"));
    g.pick(2);
    EXPECT_FALSE(g.on("confirmPurchase"));
    g.pick(1);

    // "Yes": paid, owned, said so, and START is there.
    ASSERT_TRUE(g.click("buyThisVehicle"));
    ASSERT_TRUE(g.click("confirmPurchase/Dialog/Yes"));
    EXPECT_EQ(g.w.prefs().get_int("PlayerCoins"), 2000 - price);
    EXPECT_TRUE(g.w.prefs().has_key("OwnedCarIndex1"));
    EXPECT_TRUE(g.on("purchaseDone"));
    EXPECT_EQ(g.text("purchaseDone/Message"), "REBEL IS YOURS! PRESS START TO DRIVE IT");
    EXPECT_TRUE(g.on("selectButton"));
    EXPECT_EQ(g.text("AllVehicles/Row1/Price"), "OWNED");
    g.w.step_seconds(g.shop().purchaseDoneSeconds + 0.1);
    EXPECT_FALSE(g.on("purchaseDone"));

    // Too few coins: the shortfall, with a way to earn them, and no question.
    g.pick(8);
    const int monster = g.shop().vehiclePrices[8];
    ASSERT_TRUE(g.click("buyThisVehicle"));
    EXPECT_FALSE(g.on("confirmPurchase"));
    EXPECT_TRUE(g.on("notEnoughCoins"));
    EXPECT_NE(g.text("notEnoughCoins/Message").find(std::to_string(monster - (2000 - price))),
              std::string::npos);
    EXPECT_TRUE(g.on("notEnoughCoins/GetCoins"));
    EXPECT_EQ(g.w.prefs().get_int("PlayerCoins"), 2000 - price);
}

TEST(Garage, ListsEveryVehicleInCatalogueOrderWithItsPrice) {
    Garage g([](Preferences& p) { own(p, {4}); });
    g.open("Town_Highway");
    const ShowroomHandler& shop = g.shop();
    ASSERT_EQ(shop.vehicleNames.size(), std::size_t(vehicle_count()));
    for (int i = 0; i < vehicle_count(); ++i) {
        SCOPED_TRACE(vehicle_name(i));
        const std::string row = cat("AllVehicles/Row", i);
        EXPECT_EQ(g.text(row + "/Name"), shop.vehicleNames[std::size_t(i)]);
        EXPECT_EQ(g.text(row + "/Price"),
                  i == 0 || i == 4 ? "OWNED" : std::to_string(shop.vehiclePrices[std::size_t(i)]));
    }
    // The list follows the arrows too, and the name above the turntable with it.
    g.w.step_seconds(0.6);
    ASSERT_TRUE(g.w.click("Showroom/Garage/Arrows/Next"));
    g.w.step(2);
    EXPECT_EQ(g.text("VehicleName"), shop.vehicleNames[1]);
    const Color lit = g.w.component<Image>(cat(kGarage, "/AllVehicles/Row1")).color;
    const Color other = g.w.component<Image>(cat(kGarage, "/AllVehicles/Row0")).color;
    EXPECT_FALSE(lit == other);

    // Out and straight back in, inside the arrows' cool-down: the preview follows the choice.
    ASSERT_TRUE(g.w.click("Menu/BackBtn"));
    ASSERT_TRUE(g.w.click("Menu/HighwayStagesPanel/Town_Highway"));
    g.w.step(2);
    EXPECT_EQ(g.room().carIndex, 0);
    EXPECT_EQ(g.on_show(), vehicle_name(0));
}

// Bought the helicopter mode, then the helicopter: START flies it.
TEST(Garage, UnlockingTheHelicopterModeLeadsToFlying) {
    Garage g([](Preferences& p) { p.set_int("PlayerCoins", 40000); });
    ASSERT_TRUE(g.w.click("Menu/PlayBtn"));
    ASSERT_TRUE(g.w.click("Menu/GameModesPanel/Mode3/Price Label"));
    ASSERT_TRUE(g.w.click("Menu/GameModesPanel/UnlockQuestion/Dialog/Yes"));
    EXPECT_TRUE(g.w.prefs().has_key("OwnedModeIndex3"));
    g.w.step();
    ASSERT_TRUE(g.w.click("Menu/GameModesPanel/Mode3"));
    g.w.step(2);
    EXPECT_EQ(g.on_show(), "Chopper");
    ASSERT_TRUE(g.click("buyThisVehicle"));
    ASSERT_TRUE(g.click("confirmPurchase/Dialog/Yes"));
    ASSERT_TRUE(g.click("selectButton"));
    EXPECT_EQ(g.w.prefs().get_int("CarIndex"), 14);
    // What covers the game on the way (the start-up promotion, the interstitial) holds game
    // time until the player closes it, as a player does here.
    Engine& e = g.w.engine();
    auto* ads = dynamic_cast<LocalAds*>(&ServiceHub::of(e)->ads());
    for (int i = 0; i < 40 && e.active_scene_name() != "Helicopter"; ++i) {
        g.w.step_seconds(0.25);
        if (ads && ads->showing() != LocalAds::Showing::none) ads->close();
        g.w.click("FullSizePromo/FullScreenCarousel/CloseBtn");
    }
    ASSERT_EQ(e.active_scene_name(), "Helicopter");
    g.w.step(3);
    EXPECT_EQ(g.on_show(), "Chopper");
}

}  // namespace
}  // namespace vw
