// The main menu's choices and the way out of it: the stored scene and vehicle, the start
// behind the loading cover, the ad manager's videos, the coins of a rewarded video and quit.
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"
#include "ui/menu_handler_main_menu.hpp"
#include "ui/scene_flow.hpp"

namespace vw {

namespace {
// The ad manager lives on the start-up scene's "AdsManager", kept across loads. Without it
// (a build or a test without ads) the menu works on and says so once per call.
void ask_ads_manager(Engine& e, std::string_view operation) {
    GameObject* ads = e.find("AdsManager");
    if (ads && e.send_message(*ads, operation, false)) return;
    e.log().info(cat("MenuHandlerMainMenu: no AdsManager to ", operation));
}

constexpr int kVideoReward = 1500;
}  // namespace

void MenuHandlerMainMenu::SelectCar(int carIndex) {
    click();
    engine().prefs().set_int(profile::CarIndex, carIndex);
}

void MenuHandlerMainMenu::SelectScene(std::string selectedLevelIndex) {
    click();
    engine().prefs().set_string(profile::SceneIndex, selectedLevelIndex);
}

void MenuHandlerMainMenu::StartScene() {
    // One start at a time: a second press while the cover closes changes nothing.
    if (is_running("Loading")) return;
    click();
    selectedLevelName = engine().prefs().get_string(profile::SceneIndex);
    start_sequence("Loading", Loading());
    ask_ads_manager(engine(), "ShowInterstitial");
}

Sequence MenuHandlerMainMenu::Loading() {
    Engine& e = engine();
    e.log().info(cat("SceneIndex: ", selectedLevelName));
    set_loading_cover(e, true);
    co_await wait(kCoverSeconds);
    // A start pressed before any choice (or with a stale one) names no scene: the cover
    // opens again on the menu instead of staying closed.
    load_behind_cover(e, selectedLevelName);
}

void MenuHandlerMainMenu::WatchAd() {
    ask_ads_manager(engine(), "ShowRewardedVideo");
}

void MenuHandlerMainMenu::ShowLeaderBoardUI() {
    click();
    if (ServiceHub* services = ServiceHub::of(engine()))
        services->leaderboard().show();
    else
        engine().log().info("MenuHandlerMainMenu: no leaderboard service to show");
}

void MenuHandlerMainMenu::ShowAchievementsUI() {
    click();
    if (ServiceHub* services = ServiceHub::of(engine()))
        services->leaderboard().show_achievements();
    else
        engine().log().info("MenuHandlerMainMenu: no game services to show achievements");
}

void MenuHandlerMainMenu::EarnVirtualItem(bool successful) {
    if (!successful) return;
    Preferences& prefs = engine().prefs();
    prefs.set_int(profile::PlayerCoins, prefs.get_int(profile::PlayerCoins) + kVideoReward);
}

void MenuHandlerMainMenu::Exit() {
    click();
    engine().quit();
}

}  // namespace vw
