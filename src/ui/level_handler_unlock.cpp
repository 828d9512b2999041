/*
 * Sells one mode for coins. Ask passes an unowned mode to the question when one is set and
 * otherwise calls Buy, which tests handler, ownership and balance, then deducts the price and
 * calls Purchase. Every refusal returns before the balance is written.
 */
#include "ui/level_handler_unlock.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile.hpp"
#include "state/profile_keys.hpp"
#include "ui/level_handler.hpp"
#include "ui/unlock_question.hpp"

namespace vw {

VW_COMPONENT(ModeUnlock) {
    t.field("levels", &ModeUnlock::levels);
    t.field("modeIndex", &ModeUnlock::modeIndex);
    t.field("price", &ModeUnlock::price).unit("coins").range(0, 1e9);
    t.field("modeName", &ModeUnlock::modeName);
    t.field("question", &ModeUnlock::question);
    t.op("Ask", &ModeUnlock::Ask);
    t.op("Buy", &ModeUnlock::Buy);
}

void ModeUnlock::Ask() {
    if (profile::mode_unlocked(engine().prefs(), modeIndex)) return;
    if (UnlockQuestion* q = question.get())
        q->Ask(*this, modeName);
    else
        Buy();
}

void ModeUnlock::Buy() {
    Engine& e = engine();
    LevelHandler* handler = levels.get();
    // Tested before any coins move: otherwise the price would be taken with nothing there to
    // unlock the mode.
    if (!handler) {
        e.log().error(cat(game_object().path(), "/ModeUnlock.levels is not set"));
        return;
    }
    Preferences& prefs = e.prefs();
    if (profile::mode_unlocked(prefs, modeIndex)) return;  // a second tap pays nothing
    const int coins = prefs.get_int(profile::PlayerCoins);
    // A balance equal to the price is enough: at a price of 500, 500 coins leave 0 and 499 stop
    // here.
    if (coins < price) {
        e.log().info(
            cat("ModeUnlock: mode ", modeIndex, " costs ", price, ", the balance is ", coins));
        return;
    }
    prefs.set_int(profile::PlayerCoins, coins - price);
    handler->Purchase(modeIndex);
}

}  // namespace vw
