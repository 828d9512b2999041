// What the vehicle picks up on its way: batteries, coins, the arena's prize box, and the
// dead zones that end a run.
#include <array>

#include "highway/magic_box.hpp"
#include "highway/player_handler.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_cache.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/collider.hpp"
#include "ui/menu_handler_gameplay.hpp"
#include "vehicles/car_controller.hpp"

namespace vw {

namespace {
constexpr float kBatteryCharge = 35;

struct Pickup {
    std::string_view tag;
    PlayerHandler::collectableAttributes kind;
    int coins;
};
constexpr std::array<Pickup, 5> kPickups{{
    {"Battery", PlayerHandler::collectableAttributes::Battery, 0},
    {"TwentyFiveCoins", PlayerHandler::collectableAttributes::TwentyFiveCoins, 25},
    {"FiftyCoins", PlayerHandler::collectableAttributes::FiftyCoins, 50},
    {"HundredCoins", PlayerHandler::collectableAttributes::HundredCoins, 100},
    {"FiveHundredCoins", PlayerHandler::collectableAttributes::FiveHundredCoins, 500},
}};

int coins_of(PlayerHandler::collectableAttributes kind) {
    return kPickups[static_cast<std::size_t>(kind)].coins;
}
}  // namespace

bool PlayerHandler::collectable_of(std::string_view tag, collectableAttributes& kind) {
    for (const Pickup& p : kPickups)
        if (p.tag == tag) {
            kind = p.kind;
            return true;
        }
    return false;
}

int PlayerHandler::prize_for(int lucky_number) {
    // Upper ends of the draws 0..99 and what each band pays: 40 %, 30 %, 15 %, 7 %, 5 %, 3 %.
    struct Band {
        int last, prize;
    };
    static constexpr Band kBands[] = {{39, 1000}, {69, 2500},  {84, 5000},
                                      {91, 7500}, {96, 10000}, {99, 20000}};
    for (const Band& b : kBands)
        if (lucky_number <= b.last) return b.prize;
    return kBands[std::size(kBands) - 1].prize;
}

void PlayerHandler::on_trigger_enter(Collider& other) {
    if (gameover) return;
    GameObject& thing = other.game_object();
    collectableAttributes kind;
    if (collectable_of(thing.tag(), kind)) collect(thing, kind);
    if (thing.compare_tag("MagicBox")) collect_prize_box(thing);
    if (thing.compare_tag("DeadZone")) end_run(EndReason::out_of_bounds);
}

void PlayerHandler::collect(GameObject& pickup, collectableAttributes kind) {
    Engine& e = engine();
    MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(e);
    if (kind != collectableAttributes::Battery) {
        const int coins = coins_of(kind);
        totalCoins += coins;
        pickup.set_active(false);
        if (ui) SoundEffects(ui->coinsSFX);
        TakenPointsLabel(coins);
        return;
    }
    // Over 100 until the next frame's energy step brings it back into range.
    totalEnergy += kBatteryCharge;
    pickup.set_active(false);
    if (!ui) return;
    SoundEffects(ui->batterySFX);
    // The warning still playing means the engine sound was faded for low battery: bring it
    // back and cut the warning short.
    GameObject* warning = ui->lowBatterySFX ? e.find(clip_name(ui->lowBatterySFX.path)) : nullptr;
    if (warning) {
        if (CarController* car = player ? player->get_component<CarController>() : nullptr)
            car->StartEngineSound();
        warning->set_active(false);  // back among the spare voices
    }
    if (player) e.send_message(*player, "DisableLowBattery", false);
    start_sequence("CheckBattery", CheckBattery());
}

void PlayerHandler::collect_prize_box(GameObject& box) {
    Engine& e = engine();
    luckyNumber = e.random().range(0, 99);
    totalCoins += prize_for(luckyNumber);
    if (MenuHandlerGameplay* ui = MenuHandlerGameplay::Instance(e)) SoundEffects(ui->coinsSFX);
    // The box's own component shows the total on the win label.
    if (MagicBox* shows = box.get_component<MagicBox>())
        shows->DisplayScore(totalCoins);
    else
        e.log().error(cat(box.path(), ": the prize box has no MagicBox to show the total"));
    box.set_active(false);
    start_sequence("GameOver", GameOver(true));
}

}  // namespace vw
