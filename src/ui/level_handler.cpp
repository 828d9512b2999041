/*
 * Locks and unlocks the game modes in a menu according to the ownership kept in the profile.
 * awake() seeds the first two modes as owned before start() applies the locks through Check().
 * Purchase() records a mode as owned and applies the locks again; it takes no coins itself.
 */
#include "ui/level_handler.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/button.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"

namespace vw {

VW_COMPONENT(LevelHandler) {
    t.field("modes", &LevelHandler::modes);
    t.op("Purchase", &LevelHandler::Purchase);
    t.op("Check", &LevelHandler::Check);
}

void LevelHandler::awake() {
    Preferences& prefs = engine().prefs();
    profile::seed_int(prefs, profile::owned_mode_key(0), 1);
    profile::seed_int(prefs, profile::owned_mode_key(1), 1);
}

void LevelHandler::start() {
    Check();
}

void LevelHandler::Check() {
    const Preferences& prefs = engine().prefs();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        GameObject* mode = modes[i].get();
        // An empty slot is skipped but still counted, so modes[2] stays paired with mode 2 in the
        // profile.
        if (!mode) continue;
        const bool owned = profile::mode_unlocked(prefs, int(i));
        // A 3D mode takes touches through its box, a menu button through its Button.
        if (Collider* box = mode->get_component<Collider>()) box->set_enabled(owned);
        if (Button* button = mode->get_component<Button>()) button->interactable = owned;
        if (Transform* price = mode->transform().find("Price Label"))
            price->game_object().set_active(!owned);
    }
}

void LevelHandler::Purchase(int index) {
    // Refuses a negative index, one past the end or an empty slot before anything is stored.
    if (index < 0 || std::size_t(index) >= modes.size() || !modes[std::size_t(index)]) {
        engine().log().error(cat(game_object().path(), "/LevelHandler: no mode ", index));
        return;
    }
    // Stored before the mode is switched back on and before Check(), which asks the profile who is
    // unlocked.
    engine().prefs().set_int(profile::owned_mode_key(index), 1);
    // Off and on again, so that the mode's own components start over unlocked.
    GameObject& mode = *modes[std::size_t(index)];
    mode.set_active(false);
    mode.set_active(true);
    Check();
}

}  // namespace vw
