/*
 * Keeps the garage rows in step with the shop by polling. Each frame update packs ownership, the
 * mode's limits and the car on show into bits for each row, and calls paint where they differ from
 * those in painted_. Show paints nothing itself: it asks the showroom for the car, and the
 * highlight follows once update sees the new carIndex.
 */
#include "vehicles/garage_list.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "vehicles/showroom.hpp"
#include "vehicles/showroom_handler.hpp"
#include "vehicles/vehicle_rules.hpp"

namespace vw {

VW_COMPONENT(GarageList) {
    using G = GarageList;
    t.field("rows", &G::rows);
    t.field("rowColor", &G::rowColor);
    t.field("currentColor", &G::currentColor);
    t.field("textColor", &G::textColor);
    t.field("currentTextColor", &G::currentTextColor);
    t.field("dimTextColor", &G::dimTextColor);
    t.field("ownedColor", &G::ownedColor);
    t.op("Show", &G::Show);
}

namespace {
// Bits that add up to a row's state: an owned vehicle on show that the mode does not take is 1 + 4
// = 5.
constexpr int kOwned = 1, kAllowed = 2, kCurrent = 4;

// Looks at direct children only and stops at the first with that name, so the result is null if
// that child has no Text.
Text* text_of(GameObject& row, std::string_view child) {
    for (Transform* t : row.transform().children())
        if (t->game_object().name() == child) return t->game_object().get_component<Text>();
    return nullptr;
}
}  // namespace

void GarageList::Show(int index) {
    if (Showroom* room = Showroom::Instance(engine()))
        room->ShowCar(index);
    else
        engine().log().error(cat(game_object().path(), ": GarageList: no showroom on show"));
}

void GarageList::update() {
    Engine& e = engine();
    Showroom* room = Showroom::Instance(e);
    ShowroomHandler* shop = ShowroomHandler::Instance(e);
    if (!room || !shop) return;
    // No combination of bits equals -1, so a row is painted the first time it is met, even with
    // state 0. Rows already known keep their entry.
    painted_.resize(rows.size(), -1);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        int state = 0;
        if (owns_vehicle(e.prefs(), i)) state |= kOwned;
        if (!shop->forbidden_in_mode(*room, i, false)) state |= kAllowed;
        if (room->carIndex == i) state |= kCurrent;
        if (painted_[static_cast<std::size_t>(i)] != state) paint(i, state);
    }
}

void GarageList::paint(int index, int state) {
    // Noted before the row is looked up, so a row without an object is not tried again every
    // frame.
    painted_[static_cast<std::size_t>(index)] = state;
    GameObject* row = rows[static_cast<std::size_t>(index)].get();
    if (!row) return;
    const bool current = state & kCurrent;
    if (Image* back = row->get_component<Image>()) back->color = current ? currentColor : rowColor;
    // Being on show outranks the mode: the current row keeps its own ink even if the mode does not
    // take the vehicle.
    const Color ink = current ? currentTextColor : (state & kAllowed) ? textColor : dimTextColor;
    if (Text* name = text_of(*row, "Name")) name->color = ink;
    Text* price = text_of(*row, "Price");
    if (!price) return;
    // An owned vehicle the mode refuses still has its price text in ownedColor; only its name is
    // dimmed.
    if (state & kOwned) {
        price->text = "OWNED";
        price->color = current ? currentTextColor : ownedColor;
        return;
    }
    price->color = ink;
    const ShowroomHandler* shop = ShowroomHandler::Instance(engine());
    // An index beyond the price table leaves the row's text as it was.
    if (shop && index < static_cast<int>(shop->vehiclePrices.size()))
        price->text = std::to_string(shop->vehiclePrices[static_cast<std::size_t>(index)]);
}

}  // namespace vw
