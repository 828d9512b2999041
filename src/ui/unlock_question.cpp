/*
 * Puts a purchase to the player and carries the answer back. Ask fills the panel and remembers the
 * mode only when the coins suffice; Yes passes on to that mode's Buy, while No forgets it.
 */
#include "ui/unlock_question.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "platform/ui/text.hpp"
#include "state/profile_keys.hpp"
#include "ui/level_handler_unlock.hpp"

namespace vw {

VW_COMPONENT(UnlockQuestion) {
    using Q = UnlockQuestion;
    t.field("message", &Q::message);
    t.field("yesButton", &Q::yesButton);
    t.field("getCoinsButton", &Q::getCoinsButton);
    t.op("Yes", &Q::Yes);
    t.op("No", &Q::No);
}

void UnlockQuestion::Ask(ModeUnlock& unlock, const std::string& mode_name) {
    const int coins = engine().prefs().get_int(profile::PlayerCoins);
    // A balance equal to the price is enough. With a price of 500 and 320 coins, the message asks
    // for 180 more and no mode is left pending.
    const bool affordable = coins >= unlock.price;
    pending_ = affordable ? Ref<ModeUnlock>(&unlock) : Ref<ModeUnlock>();
    if (Text* t = message.get())
        t->text = affordable
                      ? cat("UNLOCK ", mode_name, " FOR ", unlock.price, " COINS?")
                      : cat("YOU NEED ", unlock.price - coins, " MORE COINS TO UNLOCK ", mode_name);
    if (GameObject* yes = yesButton.get()) yes->set_active(affordable);
    if (GameObject* more = getCoinsButton.get()) more->set_active(!affordable);
    game_object().set_active(true);
}

void UnlockQuestion::Yes() {
    ModeUnlock* unlock = pending_.get();
    // Cleared before Buy runs, so one question leads to at most one purchase; a second Yes finds
    // nothing pending.
    pending_ = {};
    game_object().set_active(false);
    if (unlock) unlock->Buy();
}

void UnlockQuestion::No() {
    pending_ = {};
    game_object().set_active(false);
}

}  // namespace vw
