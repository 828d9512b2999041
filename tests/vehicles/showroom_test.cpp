// The showroom and its shop in a headless main menu, with the real catalogue, the real
// garage and the real vehicle menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/lights_showroom.hpp"
#include "vehicles/rotate_car_menu.hpp"
#include "vehicles/select_car.hpp"
#include "vehicles/showroom.hpp"
#include "vehicles/showroom_handler.hpp"
#include "vehicles/vehicle_list.hpp"

namespace vw {
namespace {

using test::TestWorld;

// The main menu as far as the garage needs it: the catalogue, the menu controller with the
// vehicle menu below its canvas, and the 3D showroom.
const char* const kMenuScene = R"({"objects": [
  {"name": "Catalogue", "components": [{"type": "VehicleList"}]},
  {"name": "Menu", "layer": "UI",
   "components": [{"type": "Canvas"},
                  {"type": "MenuHandlerMainMenu", "showroom": {"ref": "Showroom"},
                   "selectVehicleMenu": {"ref": "Menu/VehicleMenu"}}],
   "children": [{"template": "UI/VehicleMenu", "name": "VehicleMenu"}]},
  {"template": "Showroom/Showroom", "name": "Showroom"}]})";

constexpr int kLast = 17;

class ShowroomTest : public ::testing::Test {
  protected:
    // Enters the menu with `scene_index` as the chosen scene and shows the first vehicle.
    void open(const std::string& scene_index = "Town_Highway") {
        w.prefs().set_string("SceneIndex", scene_index);
        ASSERT_TRUE(w.load(kMenuScene, "MainMenu")) << testing::PrintToString(w.errors());
        w.step();
        room().SpawnCar();
        w.step();
    }
    Showroom& room() { return w.component<Showroom>("Showroom"); }
    ShowroomHandler& shop() { return w.component<ShowroomHandler>("Menu/VehicleMenu"); }
    GameObject* preview() { return w.engine().find_with_tag("Player"); }
    static bool shown(const Ref<GameObject>& o) { return o && o->active_self(); }
    // Waits out the cool-down, then steps by one vehicle and lets the shop follow.
    void step_vehicle(bool forward) {
        w.step_seconds(0.6);
        forward ? room().positiveCarIndex() : room().negativeCarIndex();
        w.step();
    }
    // Puts vehicle `index` on show without walking the arrows there. Two frames: the shop
    // may run before the showroom in a frame and see its flags of the frame before.
    void show_vehicle(int index) {
        room().carIndex = index;
        w.step(2);
    }
    void own_every_vehicle() {
        for (int i = 0; i < vehicle_count(); ++i) w.prefs().set_int(cat("OwnedCarIndex", i), 1);
    }
    std::string price_label() { return shop().priceLabel->text; }
    std::string notice_text() {
        return shop().notEnoughCoins->get_component_in_children<Text>(true)->text;
    }

    TestWorld w;
};

TEST_F(ShowroomTest, FirstVisitOwnsVehicleZeroAndPricesTheOthers) {
    open();
    EXPECT_EQ(w.prefs().get_int("OwnedCarIndex0"), 1);
    EXPECT_TRUE(shown(shop().selectButton));
    EXPECT_FALSE(shown(shop().buyThisVehicle));

    step_vehicle(true);
    EXPECT_EQ(shop().carIndex, 1);
    EXPECT_FALSE(shown(shop().selectButton));
    EXPECT_TRUE(shown(shop().buyThisVehicle));
    EXPECT_EQ(price_label(), std::to_string(shop().vehiclePrices[1]));
    EXPECT_GT(shop().vehiclePrices[1], 0);
    // An earlier owner's profile is left as it is.
    EXPECT_FALSE(w.prefs().has_key("OwnedCarIndex1"));
}

TEST_F(ShowroomTest, PreviewShowsTheTemplateWithoutDrivingOrFalling) {
    open();
    GameObject& spawn = *room().spawnTransform;
    w.input().set_axis("Vertical", 1);  // a driver's throttle must not move it
    for (int i = 0; i < vehicle_count(); ++i) {
        SCOPED_TRACE(vehicle_name(i));
        room().carIndex = i;
        room().coolDownTime = Showroom::kCoolDown;
        room().SpawnCar();
        Ref<GameObject> car(preview());
        ASSERT_TRUE(car);
        EXPECT_EQ(car->name(), vehicle_name(i));
        EXPECT_EQ(room().currentCar.get(), car.get());
        EXPECT_EQ(car->transform().parent(), &spawn.transform());
        w.step_seconds(0.5);
        EXPECT_LT(distance(car->transform().position(), spawn.transform().position()), 1e-3f);
        if (auto* controller = car->get_component<CarController>()) {
            EXPECT_FALSE(controller->canControl);
        }
    }
    // Every template answers "DisableController".
    EXPECT_TRUE(w.logged_errors().empty()) << testing::PrintToString(w.logged_errors());

    // A change of vehicle replaces the preview: there is only ever one.
    Ref<GameObject> last(preview());
    step_vehicle(true);
    std::vector<GameObject*> players;
    w.engine().find_all_with_tag("Player", players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->name(), vehicle_name(0));
    EXPECT_FALSE(last);
}

TEST_F(ShowroomTest, BuyingWithExactlyEnoughCoinsLeavesNothingAndOwnsTheVehicle) {
    open();
    step_vehicle(true);
    const int price = shop().vehiclePrices[1];
    w.prefs().set_int("PlayerCoins", price);
    w.step();
    ASSERT_TRUE(w.click("Menu/VehicleMenu/buyThisVehicle"));
    ASSERT_TRUE(w.click("Menu/VehicleMenu/confirmPurchase/Dialog/Yes"));
    EXPECT_EQ(w.prefs().get_int("PlayerCoins"), 0);
    EXPECT_EQ(w.prefs().get_int("OwnedCarIndex1"), 1);
    EXPECT_FALSE(shown(shop().notEnoughCoins));
    w.step();
    EXPECT_TRUE(shown(shop().selectButton));
    EXPECT_FALSE(shown(shop().buyThisVehicle));
}

TEST_F(ShowroomTest, ShortfallShowsTheMissingCoinsAndChangesNothing) {
    open();
    step_vehicle(true);
    const int price = shop().vehiclePrices[1];
    w.prefs().set_int("PlayerCoins", price - 100);
    w.step();
    ASSERT_TRUE(w.click("Menu/VehicleMenu/buyThisVehicle"));
    EXPECT_TRUE(shown(shop().notEnoughCoins));
    EXPECT_EQ(notice_text(), "You have to earn 100 tokens too. Or you can buy tokens from here!");
    EXPECT_EQ(w.prefs().get_int("PlayerCoins"), price - 100);
    EXPECT_FALSE(w.prefs().has_key("OwnedCarIndex1"));

    // The next change of vehicle takes the notice away.
    step_vehicle(true);
    EXPECT_FALSE(shown(shop().notEnoughCoins));
}

TEST_F(ShowroomTest, BuyingReadsTheBalanceAgainSoFreshCoinsAreKept) {
    open();
    step_vehicle(true);
    const int price = shop().vehiclePrices[1];
    // Coins credited after the shop's refresh of this frame (a rewarded video, say).
    w.prefs().set_int("PlayerCoins", price + 50);
    shop().BuyVehicle();
    EXPECT_EQ(w.prefs().get_int("PlayerCoins"), 50);
    // A second press before the button goes away charges nothing more.
    shop().BuyVehicle();
    EXPECT_EQ(w.prefs().get_int("PlayerCoins"), 50);
}

TEST_F(ShowroomTest, ArrowsWrapAroundBothWays) {
    open();
    ASSERT_EQ(static_cast<int>(room().playerCars.size()), kLast + 1);
    step_vehicle(false);
    EXPECT_EQ(room().carIndex, kLast);
    EXPECT_EQ(preview()->name(), vehicle_name(kLast));
    step_vehicle(true);
    EXPECT_EQ(room().carIndex, 0);
    EXPECT_EQ(preview()->name(), vehicle_name(0));
}

TEST_F(ShowroomTest, ChangesWithinTheCoolDownAreIgnored) {
    open();
    step_vehicle(true);
    ASSERT_EQ(room().carIndex, 1);
    w.step_seconds(0.3);
    room().positiveCarIndex();
    room().negativeCarIndex();
    EXPECT_EQ(room().carIndex, 1);
    EXPECT_EQ(preview()->name(), vehicle_name(1));
    w.step_seconds(0.3);  // 0.6 s since the change
    room().positiveCarIndex();
    EXPECT_EQ(room().carIndex, 2);
    // SpawnCar on its own is held back by the cool-down too, and does not restart it.
    GameObject* car = preview();
    room().SpawnCar();
    EXPECT_EQ(preview(), car);
}

TEST_F(ShowroomTest, ModeFlagsFollowTheChosenScene) {
    struct Case {
        const char* scene;
        bool arena, free, highway, heli;
    };
    const Case cases[] = {
        {"Arena", true, true, false, false},
        {"Town_FreeRide", true, true, false, false},
        {"Village_FreeRide", true, true, false, false},
        {"Town_Highway", false, false, true, false},
        {"Village_Highway", false, false, true, false},
        {"Desert_Highway", false, false, true, false},
        {"Jungle_Highway", false, false, true, false},
        {"Helicopter", false, false, false, true},
        {"", false, false, false, false},
        {"MainMenu", false, false, false, false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        w.prefs().set_string("SceneIndex", c.scene);
        w.step();
        EXPECT_EQ(room().arenaMode, c.arena);
        EXPECT_EQ(room().FreeMode, c.free);
        EXPECT_EQ(room().highwayMode, c.highway);
        EXPECT_EQ(room().HeliMode, c.heli);
    }
}

TEST_F(ShowroomTest, HelicopterAllowListIsTheTwoHelicopters) {
    open();
    std::vector<std::string> names;
    for (int id : shop().helicopterAllowedCarIDs) names.push_back(vehicle_name(id));
    EXPECT_EQ(names, (std::vector<std::string>{"Chopper", "Helicopter"}));
}

TEST_F(ShowroomTest, EachModeOffersOnlyItsVehicles) {
    // With the vehicle menu's lists: helicopters only in helicopter mode, and the slow
    // tracked vehicles not on the highway.
    struct Case {
        const char* scene;
        int vehicle;
        bool forbidden;
    };
    const Case cases[] = {
        {"Arena", 14, true},          {"Town_FreeRide", 17, true}, {"Village_FreeRide", 15, false},
        {"Arena", 0, false},          {"Town_Highway", 15, true},  {"Desert_Highway", 17, true},
        {"Jungle_Highway", 8, false}, {"Helicopter", 14, false},   {"Helicopter", 17, false},
        {"Helicopter", 0, true},      {"Helicopter", 15, true},    {"", 14, false},
    };
    own_every_vehicle();
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.vehicle);
        w.prefs().set_string("SceneIndex", c.scene);
        show_vehicle(c.vehicle);
        EXPECT_EQ(shop().forbidden, c.forbidden);
        EXPECT_EQ(shown(shop().cantSelectThisVehicle), c.forbidden);
        EXPECT_EQ(shown(shop().selectButton), !c.forbidden);  // owned
        EXPECT_FALSE(shown(shop().buyThisVehicle));
    }
}

TEST_F(ShowroomTest, ForbiddenVehicleCanBeBoughtButStillNotSelected) {
    open("Helicopter");
    show_vehicle(3);
    EXPECT_TRUE(shown(shop().buyThisVehicle));
    EXPECT_TRUE(shown(shop().cantSelectThisVehicle));
    w.prefs().set_int("PlayerCoins", shop().vehiclePrices[3]);
    w.step();
    ASSERT_TRUE(w.click("Menu/VehicleMenu/buyThisVehicle"));
    ASSERT_TRUE(w.click("Menu/VehicleMenu/confirmPurchase/Dialog/Yes"));
    w.step();
    EXPECT_EQ(w.prefs().get_int("OwnedCarIndex3"), 1);
    EXPECT_FALSE(shown(shop().buyThisVehicle));
    EXPECT_FALSE(shown(shop().selectButton));
    EXPECT_TRUE(shown(shop().cantSelectThisVehicle));
}

TEST_F(ShowroomTest, ListWalksFollowTheirOrderAndEmptyListsChangeNothing) {
    open();
    ShowroomHandler& s = shop();
    Showroom& r = room();
    s.arenaForbiddenCarIDs = {2, 5};
    s.highwayForbiddenCarIDs = {};
    s.helicopterAllowedCarIDs = {4};
    struct Case {
        const char* scene;
        int vehicle;
        bool before, forbidden;
    };
    const Case cases[] = {
        {"Arena", 5, false, true},         {"Arena", 3, true, false},
        {"Town_Highway", 3, true, true},  // the empty list keeps what was there
        {"Town_Highway", 3, false, false}, {"Helicopter", 4, true, false},
        {"Helicopter", 2, false, true},    {"", 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.vehicle << " " << c.before);
        r.set_mode_flags(c.scene);
        EXPECT_EQ(s.forbidden_in_mode(r, c.vehicle, c.before), c.forbidden);
    }
}

TEST_F(ShowroomTest, SelectStoresOnlyAnOwnedAllowedVehicle) {
    open("Town_Highway");
    ASSERT_TRUE(w.click("Menu/VehicleMenu/selectButton"));
    EXPECT_EQ(w.prefs().get_int("CarIndex"), 0);
    EXPECT_TRUE(w.prefs().has_key("CarIndex"));

    // Not owned: no button to press, and the operation itself refuses.
    step_vehicle(true);
    EXPECT_FALSE(w.click("Menu/VehicleMenu/selectButton"));
    shop().selectButton->get_component<SelectCar>()->SelectedCar();
    EXPECT_EQ(w.prefs().get_int("CarIndex"), 0);

    // Owned but forbidden on the highway.
    own_every_vehicle();
    show_vehicle(15);
    EXPECT_FALSE(w.click("Menu/VehicleMenu/selectButton"));
    show_vehicle(8);
    ASSERT_TRUE(w.click("Menu/VehicleMenu/selectButton"));
    EXPECT_EQ(w.prefs().get_int("CarIndex"), 8);
}

TEST_F(ShowroomTest, SpecBarsShowTheVehicleOnShow) {
    open();
    for (int i : {0, 8, kLast}) {
        SCOPED_TRACE(i);
        show_vehicle(i);
        const CharacterSpecs& bars = shop().Spec[static_cast<std::size_t>(i)];
        EXPECT_EQ(shop().Speed->fill_amount, bars.speed);
        EXPECT_EQ(shop().Acceleration->fill_amount, bars.accelration);
        EXPECT_EQ(shop().Engine->fill_amount, bars.enginePower);
        EXPECT_EQ(shop().Handling->fill_amount, bars.handling);
    }
    // Every vehicle has its bars and a price, and the first one is free.
    EXPECT_EQ(static_cast<int>(shop().Spec.size()), vehicle_count());
    EXPECT_EQ(static_cast<int>(shop().vehiclePrices.size()), vehicle_count());
    EXPECT_EQ(shop().vehiclePrices[0], 0);
    EXPECT_TRUE(w.logged_errors().empty()) << testing::PrintToString(w.logged_errors());
}

TEST_F(ShowroomTest, LensFlareSettingReachesTheShowroomCameraWhenTheMenuOpens) {
    for (int flares : {0, 1}) {
        SCOPED_TRACE(flares);
        w.prefs().set_int("LensFlares", flares);
        open();
        Camera* cam = shop().showroomCamera.get();
        ASSERT_TRUE(cam);
        EXPECT_EQ(cam->flare_layer, flares != 0);
        // The setting changes while the menu is hidden; showing it again applies it.
        w.prefs().set_int("LensFlares", 1 - flares);
        GameObject& menu = shop().game_object();
        menu.set_active(false);
        menu.set_active(true);
        EXPECT_EQ(cam->flare_layer, flares == 0);
    }
}

TEST_F(ShowroomTest, TurntableTurnsAFixedStepPerFrameOnlyInTheMainMenu) {
    for (const char* scene : {"MainMenu", "Town_Highway"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(w.load(
            R"({"objects": [{"name": "T", "components": [{"type": "rotateCarMenu",
                "sensitivity": 2}]}]})",
            scene));
        w.step(10);
        const float turned = w.object("T").transform().local_euler_angles().y;
        EXPECT_NEAR(turned, std::string(scene) == "MainMenu" ? 20 : 0, 1e-3f);
    }
}

TEST_F(ShowroomTest, LightsDriftTowardsANewColourEveryThreeSeconds) {
    open();
    auto& lights = w.component<LightsShowroom>("Showroom/Garage/Lights");
    ASSERT_EQ(lights.parentLights.size(), 4u);
    MeshRenderer& lit = *lights.illuminMaterial;
    w.step_seconds(2.5);
    // Black until the first pick: the glow only fades.
    EXPECT_EQ(lights.red + lights.green + lights.blue, 0);
    w.step_seconds(0.6);
    const Color target{lights.red, lights.green, lights.blue, 1};
    EXPECT_GT(target.r + target.g + target.b, 0);

    const Color before = lit.material.color;
    w.step();
    const float t = 0.02f / 3;
    auto towards = [&](float from, float to) { return from + (to - from) * t; };
    EXPECT_NEAR(lit.material.color.r, towards(before.r, target.r), 1e-5f);
    EXPECT_NEAR(lit.material.color.b, towards(before.b, target.b), 1e-5f);
    EXPECT_EQ(lit.material.color.a, 1);
    EXPECT_EQ(lights.lightsMain->get_component<MeshRenderer>()->material.emission.g,
              lit.material.color.g);
    const Light& lamp = *lights.parentLights.front();
    EXPECT_NEAR(lamp.color.g, towards(lit.material.color.g, target.g), 1e-5f);

    // The three seconds start again after the garage was hidden and shown.
    GameObject& garage = w.object("Showroom");
    garage.set_active(false);
    garage.set_active(true);
    w.step_seconds(2.9);
    EXPECT_EQ(lights.red, target.r);
    w.step_seconds(0.2);
    EXPECT_NE(lights.red, target.r);
}

}  // namespace
}  // namespace vw
