#include "vehicles/showroom_handler.hpp"

#include <charconv>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/render/camera.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"
#include "vehicles/showroom.hpp"

namespace vw {

VW_COMPONENT(ShowroomHandler) {
    using S = ShowroomHandler;
    t.field("arenaForbiddenCarIDs", &S::arenaForbiddenCarIDs);
    t.field("highwayForbiddenCarIDs", &S::highwayForbiddenCarIDs);
    t.field("helicopterAllowedCarIDs", &S::helicopterAllowedCarIDs);
    t.field("selectButton", &S::selectButton);
    t.field("cantSelectThisVehicle", &S::cantSelectThisVehicle);
    t.field("buyThisVehicle", &S::buyThisVehicle);
    t.field("notEnoughCoins", &S::notEnoughCoins);
    t.field("priceLabel", &S::priceLabel);
    t.field("Speed", &S::Speed);
    t.field("Acceleration", &S::Acceleration);
    t.field("Engine", &S::Engine);
    t.field("Handling", &S::Handling);
    t.field("Spec", &S::Spec);
    t.field("playerCoins", &S::playerCoins);
    t.field("carIndex", &S::carIndex);
    t.field("vehiclePrices", &S::vehiclePrices);
    t.field("forbidden", &S::forbidden);
    t.field("showroomCamera", &S::showroomCamera);
    t.op("BuyVehicle", &S::BuyVehicle);
    t.op("BusSpec", &S::BusSpec);
    t.check([](const S& s, std::vector<std::string>& problems) {
        // A negative price would pay the player for buying.
        for (std::size_t i = 0; i < s.vehiclePrices.size(); ++i)
            if (s.vehiclePrices[i] < 0)
                problems.push_back(cat("vehiclePrices[", i, "]: a price cannot be negative, got ",
                                       s.vehiclePrices[i]));
    });
}

namespace {

// What one step of the mode rules decides: the flag, and whether the step touched it at
// all (an empty list leaves the flag and the notice as they were).
struct Rule {
    bool forbidden;
    bool touched;
};

// A forbidden list: every entry passed clears the flag, the first entry that names the
// vehicle sets it and ends the walk.
Rule walk_forbidden(const std::vector<int>& ids, int index, Rule r) {
    for (int id : ids) {
        r.touched = true;
        if (id == index) return {true, true};
        r.forbidden = false;
    }
    return r;
}

// An allow-list: the other way round.
Rule walk_allowed(const std::vector<int>& ids, int index, Rule r) {
    for (int id : ids) {
        r.touched = true;
        if (id == index) return {false, true};
        r.forbidden = true;
    }
    return r;
}

Rule mode_rules(const ShowroomHandler& shop, const Showroom& room, int index, bool before) {
    Rule r{before, false};
    if (room.arenaMode || room.FreeMode)
        r = walk_forbidden(shop.arenaForbiddenCarIDs, index, r);
    else if (!room.highwayMode)
        r = {false, true};
    if (room.highwayMode)
        r = walk_forbidden(shop.highwayForbiddenCarIDs, index, r);
    else if (!room.arenaMode)
        r = {false, true};
    if (room.HeliMode) r = walk_allowed(shop.helicopterAllowedCarIDs, index, r);
    return r;
}

// The live showroom, or a hidden one: the garage may be hidden while the vehicle menu is
// shown (it opens right after the menu, and closes right after it).
Showroom* find_showroom(vw::Engine& e) {
    Showroom* room = Showroom::Instance(e);
    return room ? room : e.find_object_of_type<Showroom>(true);
}

void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->set_active(shown);
}

void fill(const Ref<Image>& bar, float amount) {
    if (Image* i = bar.get()) i->fill_amount = amount;
}

}  // namespace

ShowroomHandler* ShowroomHandler::Instance(vw::Engine& engine) {
    return SceneSingleton<ShowroomHandler>::get(engine);
}

bool ShowroomHandler::forbidden_in_mode(const Showroom& room, int index, bool before) const {
    return mode_rules(*this, room, index, before).forbidden;
}

void ShowroomHandler::awake() {
    // The first vehicle is everybody's.
    profile::seed_int(engine().prefs(), profile::owned_car_key(0), 1);
}

void ShowroomHandler::on_enable() {
    vw::Engine& e = engine();
    if (!showroomCamera) {
        if (Showroom* room = find_showroom(e))
            showroomCamera =
                Ref<Camera>(room->game_object().get_component_in_children<Camera>(true));
    }
    if (Camera* cam = showroomCamera.get())
        cam->flare_layer = e.prefs().get_int(profile::LensFlares) != 0;
}

void ShowroomHandler::update() {
    vw::Engine& e = engine();
    Showroom* room = find_showroom(e);
    if (!room) {
        if (!showroom_reported_)
            e.log().error(cat(game_object().path(),
                              ": ShowroomHandler: no Showroom in the scene; the shop is idle"));
        showroom_reported_ = true;
        return;
    }
    showroom_reported_ = false;
    carIndex = room->carIndex;
    BusSpec(carIndex);
    playerCoins = e.prefs().get_int(profile::PlayerCoins);
    show_mode_rules(*room);
    show_offer();
}

void ShowroomHandler::show_mode_rules(const Showroom& room) {
    const Rule r = mode_rules(*this, room, carIndex, forbidden);
    forbidden = r.forbidden;
    // Every step that touches the flag shows or hides the notice with it.
    if (r.touched) show(cantSelectThisVehicle, forbidden);
}

void ShowroomHandler::show_offer() {
    if (profile::owns_car(engine().prefs(), carIndex)) {
        show(buyThisVehicle, false);
        show(selectButton, !forbidden);
        return;
    }
    show(buyThisVehicle, true);
    show(selectButton, false);
    Text* label = priceLabel.get();
    if (!label) return;
    const int* price = price_of(carIndex);
    char digits[16];
    const char* end = digits;
    if (price) end = std::to_chars(digits, digits + sizeof digits, *price).ptr;
    const std::string_view shown(digits, static_cast<std::size_t>(end - digits));
    if (label->text != shown) label->text.assign(shown);
}

const int* ShowroomHandler::price_of(int index) {
    if (index >= 0 && index < static_cast<int>(vehiclePrices.size()))
        return &vehiclePrices[static_cast<std::size_t>(index)];
    if (price_reported_ != index)
        engine().log().error(cat(game_object().path(),
                                 ": ShowroomHandler.vehiclePrices has no price for vehicle ",
                                 index));
    price_reported_ = index;
    return nullptr;
}

void ShowroomHandler::BusSpec(int index) {
    if (index < 0 || index >= static_cast<int>(Spec.size())) {
        if (spec_reported_ != index)
            engine().log().error(cat(game_object().path(),
                                     ": ShowroomHandler.Spec has no bars for vehicle ", index));
        spec_reported_ = index;
        for (const Ref<Image>* bar : {&Speed, &Acceleration, &Engine, &Handling}) fill(*bar, 0);
        return;
    }
    const CharacterSpecs& s = Spec[static_cast<std::size_t>(index)];
    fill(Speed, s.speed);
    fill(Acceleration, s.accelration);
    fill(Engine, s.enginePower);
    fill(Handling, s.handling);
}

void ShowroomHandler::BuyVehicle() {
    vw::Engine& e = engine();
    Preferences& prefs = e.prefs();
    // Owned already (a second click before the buy button went away): nothing to pay for.
    if (profile::owns_car(prefs, carIndex)) return;
    const int* price = price_of(carIndex);
    if (!price) return;
    // The balance is read again just before it is written, so that coins credited since
    // this frame's refresh are not lost.
    playerCoins = prefs.get_int(profile::PlayerCoins);
    if (playerCoins < *price) {
        show(notEnoughCoins, true);
        if (GameObject* notice = notEnoughCoins.get()) {
            if (Text* message = notice->get_component_in_children<Text>(true))
                message->text = cat("You have to earn ", *price - playerCoins,
                                    " tokens too. Or you can buy tokens from here!");
        }
        return;
    }
    show(notEnoughCoins, false);
    prefs.set_int(profile::owned_car_key(carIndex), 1);
    prefs.set_int(profile::PlayerCoins, playerCoins - *price);
    playerCoins -= *price;
}

}  // namespace vw
