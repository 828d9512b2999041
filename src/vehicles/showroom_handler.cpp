/*
 * Turns the showroom's current vehicle index into what the shop displays and sells. Each update
 * copies that index, fills the bars, refreshes the balance and then settles `forbidden` before the
 * offer and the explanation read it, so that order matters. Ownership and coins live in the
 * preferences; playerCoins is a working copy. The buttons act on the carIndex of the last update,
 * and a confirmed purchase goes from AskToBuy through ConfirmPurchase to BuyVehicle, with asked_
 * tying the answer to its question.
 */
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
#include "ui/menu_handler_main_menu.hpp"
#include "vehicles/showroom.hpp"
#include "vehicles/vehicle_list.hpp"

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
    t.field("playerCoins", &S::playerCoins).state();
    t.field("carIndex", &S::carIndex).state();
    t.field("vehiclePrices", &S::vehiclePrices).unit("coins");
    t.field("forbidden", &S::forbidden).state();
    t.field("showroomCamera", &S::showroomCamera);
    t.field("vehicleNames", &S::vehicleNames);
    t.field("nameLabel", &S::nameLabel);
    t.field("notAllowedLabel", &S::notAllowedLabel);
    t.field("startLocked", &S::startLocked);
    t.field("startLockedReason", &S::startLockedReason);
    t.field("confirmPurchase", &S::confirmPurchase);
    t.field("confirmMessage", &S::confirmMessage);
    t.field("purchaseDone", &S::purchaseDone);
    t.field("purchaseDoneMessage", &S::purchaseDoneMessage);
    t.field("purchaseDoneSeconds", &S::purchaseDoneSeconds).unit("s").range(0, 600);
    t.op("BuyVehicle", &S::BuyVehicle);
    t.op("BusSpec", &S::BusSpec);
    t.op("AskToBuy", &S::AskToBuy);
    t.op("ConfirmPurchase", &S::ConfirmPurchase);
    t.op("CancelPurchase", &S::CancelPurchase);
    t.op("GetCoins", &S::GetCoins);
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
    // With ids {2, 5} and index 5, the 2 clears the flag and the 5 returns {true, true}; with
    // index 3 both entries clear it.
    for (int id : ids) {
        r.touched = true;
        if (id == index) return {true, true};
        r.forbidden = false;
    }
    return r;
}

// An allow-list: the other way round.
Rule walk_allowed(const std::vector<int>& ids, int index, Rule r) {
    // With ids {7, 8} and index 8, the 7 forbids and the 8 then allows; index 3 ends forbidden. An
    // empty list forbids nothing by itself.
    for (int id : ids) {
        r.touched = true;
        if (id == index) return {false, true};
        r.forbidden = true;
    }
    return r;
}

// The steps run in turn, and a later one can overrule an earlier one. On the highway the first
// step does nothing and the highway list decides. In the arena the arena list decides, and the
// second step leaves its verdict alone because arenaMode is set. With no flag set both steps allow
// the vehicle, and helicopter mode reaches its allow-list from that same cleared state.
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

// A missing object counts as hidden, so ConfirmPurchase buys nothing in a scene without the
// question panel.
bool shown(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->active_self();
}

// Assigns only on a difference, since the per-frame callers pass the same words again and again.
void set_text(const Ref<Text>& label, std::string_view value) {
    if (Text* t = label.get(); t && t->text != value) t->text.assign(value);
}

// Which list decides in the chosen mode, as the notice words it.
enum class ModeKind { any, arena_or_free, highway, heli };

// HeliMode is tested first because its allow-list has the last word in mode_rules.
ModeKind mode_kind(const Showroom& room) {
    if (room.HeliMode) return ModeKind::heli;
    if (room.highwayMode) return ModeKind::highway;
    if (room.arenaMode || room.FreeMode) return ModeKind::arena_or_free;
    return ModeKind::any;
}

}  // namespace

ShowroomHandler* ShowroomHandler::Instance(vw::Engine& engine) {
    return SceneSingleton<ShowroomHandler>::get(engine);
}

// `before` matters only when the arena or highway list that should decide is empty.
// ConfirmPurchase passes false, so there an empty list means allowed.
bool ShowroomHandler::forbidden_in_mode(const Showroom& room, int index, bool before) const {
    return mode_rules(*this, room, index, before).forbidden;
}

void ShowroomHandler::awake() {
    // The first vehicle is everybody's.
    profile::seed_int(engine().prefs(), profile::owned_car_key(0), 1);
}

void ShowroomHandler::on_enable() {
    vw::Engine& e = engine();
    // An assigned camera is kept; one found here is stored, so the search is not repeated while
    // the reference holds.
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
    // Without a showroom the display keeps its last state. The flag limits the log to one line
    // until a showroom is found again.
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
    show_name();
    explain_not_allowed(*room);
    follow_notices();
}

void ShowroomHandler::show_mode_rules(const Showroom& room) {
    const Rule r = mode_rules(*this, room, carIndex, forbidden);
    forbidden = r.forbidden;
    // Every step that touches the flag shows or hides the notice with it.
    if (r.touched) show(cantSelectThisVehicle, forbidden);
}

// Owned and allowed shows the select button; owned but forbidden shows only the lock; not owned
// shows the lock, the buy button and the price. When both reasons apply, the lock names the
// missing purchase.
void ShowroomHandler::show_offer() {
    const bool owned = profile::owns_car(engine().prefs(), carIndex);
    // START stays in its place, locked, and says what it waits for.
    show(startLocked, !owned || forbidden);
    set_text(startLockedReason, !owned ? "BUY IT TO DRIVE IT" : "NOT FOR THIS MODE");
    if (owned) {
        show(buyThisVehicle, false);
        show(selectButton, !forbidden);
        return;
    }
    show(buyThisVehicle, true);
    show(selectButton, false);
    Text* label = priceLabel.get();
    if (!label) return;
    const int* price = price_of(carIndex);
    // The longest 32-bit int, -2147483648, takes 11 characters, so to_chars has room enough.
    // Without a price `end` stays at the start and the label is emptied.
    char digits[16];
    const char* end = digits;
    if (price) end = std::to_chars(digits, digits + sizeof digits, *price).ptr;
    const std::string_view shown(digits, static_cast<std::size_t>(end - digits));
    if (label->text != shown) label->text.assign(shown);
}

// When the entry exists and is not empty, the returned reference points into vehicleNames, so it
// must not be held across a change to that vector.
const std::string& ShowroomHandler::display_name(int index) const {
    if (index >= 0 && index < static_cast<int>(vehicleNames.size()) &&
        !vehicleNames[static_cast<std::size_t>(index)].empty())
        return vehicleNames[static_cast<std::size_t>(index)];
    return vehicle_name(index);
}

void ShowroomHandler::show_name() {
    // shown_index_ starts at -1, so vehicle 0 still counts as a change on the first update.
    if (shown_index_ == carIndex) return;
    // Another vehicle: what was said about the last one no longer holds.
    shown_index_ = carIndex;
    set_text(nameLabel, display_name(carIndex));
    show(confirmPurchase, false);
    asked_ = -1;
    show(purchaseDone, false);
    done_left_ = 0;
}

// Rewrites the text only when the vehicle or the mode differs from the last pair explained. The
// pair survives a spell on allowed vehicles, because the label still holds its wording.
void ShowroomHandler::explain_not_allowed(const Showroom& room) {
    const int kind = static_cast<int>(mode_kind(room));
    if (!forbidden || (explained_ == carIndex && explained_mode_ == kind)) return;
    explained_ = carIndex;
    explained_mode_ = kind;
    std::string why;
    switch (mode_kind(room)) {
        case ModeKind::heli: {
            // Name the ones that fly, so the player knows what to buy.
            why = "ONLY ";
            // Three names give "ONLY A, B AND C FLY HERE", a single one "ONLY A FLIES HERE". An
            // empty allow-list leaves `forbidden` false in this mode, so this point is not reached
            // without a name.
            const std::size_t n = helicopterAllowedCarIDs.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (i > 0) why += i + 1 == n ? " AND " : ", ";
                why += display_name(helicopterAllowedCarIDs[i]);
            }
            why += n == 1 ? " FLIES HERE" : " FLY HERE";
            break;
        }
        case ModeKind::highway:
            why = "NOT ALLOWED ON THE HIGHWAY";
            break;
        default:
            why = "NOT ALLOWED IN THIS MODE";
    }
    set_text(notAllowedLabel, why);
}

void ShowroomHandler::follow_notices() {
    // Zero or less means no countdown is running. From 4 seconds with frames of 0.5, the eighth
    // call hides the notice.
    if (done_left_ <= 0) return;
    done_left_ -= engine().time().unscaled_delta_time();
    if (done_left_ <= 0) show(purchaseDone, false);
}

void ShowroomHandler::AskToBuy() {
    vw::Engine& e = engine();
    if (profile::owns_car(e.prefs(), carIndex)) return;
    const int* price = price_of(carIndex);
    if (!price) return;
    if (e.prefs().get_int(profile::PlayerCoins) < *price) {
        BuyVehicle();  // which only says how many coins are missing
        return;
    }
    show(notEnoughCoins, false);
    show(purchaseDone, false);
    // Remembered so that a yes counts only for the vehicle the question named.
    asked_ = carIndex;
    set_text(confirmMessage, cat("BUY ", display_name(carIndex), " FOR ", *price, " COINS?"));
    show(confirmPurchase, true);
}

void ShowroomHandler::ConfirmPurchase() {
    // Read before the next lines hide the panel and clear asked_. Clearing both ahead of the
    // purchase means a second click finds no open question.
    const bool asked = shown(confirmPurchase) && asked_ == carIndex;
    show(confirmPurchase, false);
    asked_ = -1;
    if (!asked) return;
    vw::Engine& e = engine();
    BuyVehicle();
    // BuyVehicle returns nothing, so ownership is read back to tell a purchase from a shortfall or
    // a missing price.
    if (!profile::owns_car(e.prefs(), carIndex)) return;
    const Showroom* room = find_showroom(e);
    const bool drivable = room && !forbidden_in_mode(*room, carIndex, false);
    set_text(purchaseDoneMessage,
             cat(display_name(carIndex), " IS YOURS! ",
                 drivable ? "PRESS START TO DRIVE IT" : "IT IS FOR ANOTHER MODE"));
    show(purchaseDone, true);
    done_left_ = purchaseDoneSeconds;
}

void ShowroomHandler::CancelPurchase() {
    show(confirmPurchase, false);
    asked_ = -1;
}

// Adds no coins itself; a credited balance reaches playerCoins when update or BuyVehicle next
// reads the preferences.
void ShowroomHandler::GetCoins() {
    if (MenuHandlerMainMenu* menu = MenuHandlerMainMenu::Instance(engine()))
        menu->WatchAd();
    else
        engine().log().error(
            cat(game_object().path(), ": ShowroomHandler: no main menu to ask for a video"));
}

// Callers take null as not for sale. The pointer leads into vehiclePrices and holds only until
// that vector changes. Just the last failing index is remembered, so asking for missing 5, 5, 6, 5
// logs three times.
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
        // Emptied so that the previous vehicle's figures do not stay up beside the new one.
        for (const Ref<Image>* bar : {&Speed, &Acceleration, &Engine, &Handling}) fill(*bar, 0);
        return;
    }
    const CharacterSpecs& s = Spec[static_cast<std::size_t>(index)];
    fill(Speed, s.speed);
    fill(Acceleration, s.accelration);
    fill(Engine, s.enginePower);
    fill(Handling, s.handling);
}

// Repeats the ownership, price and balance checks because it can be called directly, without the
// question.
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
    // With 500 coins and a price of 800 the message asks for 300 more; a balance equal to the
    // price buys and leaves 0.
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
    // Ownership and the reduced balance are stored together: 1200 coins at a price of 1000 leave
    // 200. playerCoins is lowered as well, so it matches the stored balance before the next
    // update.
    prefs.set_int(profile::owned_car_key(carIndex), 1);
    prefs.set_int(profile::PlayerCoins, playerCoins - *price);
    playerCoins -= *price;
}

}  // namespace vw
