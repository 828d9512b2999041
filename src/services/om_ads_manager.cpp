/*
 * Stands between the game's operations and the ad mediation. awake settles which manager stays and
 * fills in the settings; start then gives the privacy choices, subscribes and initialises, and
 * success loads the first banner and splash. Methods fetch the mediation through sdk() and skip it
 * when it is null. Full-screen ads share covers_, one time hold per kind, taken just before the ad
 * is shown and released by the listener events in the header or on destruction.
 */
#include "services/om_ads_manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"
#include "platform/core/text.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "state/profile_keys.hpp"

namespace vw {

VW_COMPONENT(OM_AdsManager) {
    using M = OM_AdsManager;
    t.field("bannerPlacementId", &M::bannerPlacementId);
    t.field("MedRectBannerId", &M::MedRectBannerId);
    t.field("splashPlacementId", &M::splashPlacementId);
    t.field("AdisOpened", &M::AdisOpened).state();
    t.field("LoadingCanvas", &M::LoadingCanvas);
    t.op("ShowInterstitial", &M::ShowInterstitial);
    t.op("ShowInt", &M::ShowInt);
    t.op("ShowRewardedVideo", &M::ShowRewardedVideo);
    t.op("LoadBanner", &M::LoadBanner);
    t.op("ShowBanner", &M::ShowBanner);
    t.op("HideBanner", &M::HideBanner);
    t.op("LoadRectBanner", &M::LoadRectBanner);
    t.op("ShowMRectBanner", &M::ShowMRectBanner);
    t.op("HideMRectBanner", &M::HideMRectBanner);
    t.op("ShowCrossPromotion", &M::ShowCrossPromotion);
    t.op("HideCrossPromotion", &M::HideCrossPromotion);
    t.op("LoadSplash", &M::LoadSplash);
    t.op("ShowSplash", &M::ShowSplash);
    t.op("InitSdk", &M::InitSdk);
    t.op("AddEvent", &M::AddEvent);
}

namespace {
constexpr int kRewardCoins = 50;
}

OM_AdsManager* OM_AdsManager::Instance(Engine& engine) {
    return SceneSingleton<OM_AdsManager>::get(engine);
}

AdMediation* OM_AdsManager::sdk() {
    if (ServiceHub* hub = ServiceHub::of(engine())) return &hub->ads();
    if (!missing_logged_) {
        missing_logged_ = true;
        engine().log().error(cat(game_object().path(), "/OM_AdsManager: no ad services to use"));
    }
    return nullptr;
}

void OM_AdsManager::awake() {
    Engine& e = engine();
    OM_AdsManager* live = SceneSingleton<OM_AdsManager>::remembered(e);
    if (live && live != this) {
        // Keeps start and on_application_pause idle for this copy, should they still be called
        // before the removal is done.
        duplicate_ = true;
        e.log().info(
            cat(game_object().path(), ": an ad manager is already running; removing this one"));
        e.destroy(game_object());
        return;
    }
    SceneSingleton<OM_AdsManager>::set(e, this);
    e.dont_destroy_on_load(game_object());
    if (ServiceHub* hub = ServiceHub::of(e)) {
        const AdSettings& s = hub->config().ads;
        // Taken from the settings without a check, unlike the placements below, where a value set
        // in the scene wins.
        appKey = s.app_key;
        if (bannerPlacementId.empty()) bannerPlacementId = s.banner_placement;
        if (MedRectBannerId.empty()) MedRectBannerId = s.medium_rect_placement;
        if (splashPlacementId.empty()) splashPlacementId = s.splash_placement;
    }
}

void OM_AdsManager::start() {
    if (duplicate_) return;
    if (AdMediation* ads = sdk()) {
        // The privacy choices go in ahead of InitSdk, so they are in place when the mediation
        // starts up.
        ads->set_consent(true);
        ads->set_us_privacy_limit(true);
        ads->set_age_restricted(true);
    }
    // Subscribing comes before initialising, so a result reported during the init call itself is
    // not missed.
    AddEvent();
    InitSdk();
    show_loading_canvas(false);
}

void OM_AdsManager::on_destroy() {
    // Once the manager is gone no closing event can reach it, so a hold left on would keep game
    // time stopped.
    for (TimeHold& hold : covers_) hold.set(engine().time(), false);
    // A duplicate leaves start before subscribing, so it has no listener to remove.
    if (!subscribed_) return;
    if (ServiceHub* hub = ServiceHub::of(engine())) hub->ads().remove_listener(this);
    subscribed_ = false;
}

void OM_AdsManager::cover_game(Cover kind, bool on) {
    // The kind is the index: interstitial 0, rewarded_video 1, splash 2. count, which is 3, only
    // gives the array its size, so a new kind belongs before it.
    covers_[static_cast<int>(kind)].set(engine().time(), on);
}

void OM_AdsManager::show_loading_canvas(bool on) {
    if (GameObject* c = LoadingCanvas.get()) c->set_active(on);
}

// ---- set-up

void OM_AdsManager::AddEvent() {
    if (AdMediation* ads = sdk()) {
        ads->add_listener(this);
        subscribed_ = true;
    }
}

void OM_AdsManager::InitSdk() {
    if (AdMediation* ads = sdk()) ads->init(appKey);
}

void OM_AdsManager::OnInitSuccess() {
    AdMediation* ads = sdk();
    if (!ads) return;
    // A diagnostic of success, so the ordinary log: error lines count as the run's errors.
    engine().log().info(cat("isInitOnSuccess ", ads->is_initialized() ? "True" : "False"));
    ads->set_debug_logging(true);
    LoadBanner();
    // ShowSplash shows only a splash that is ready, so one is fetched now for the first resume.
    LoadSplash();
}

void OM_AdsManager::OnInitError() {
    AdMediation* ads = sdk();
    engine().log().error(cat("isInitOnError ", ads && ads->is_initialized() ? "True" : "False"));
}

// ---- full-screen ads

void OM_AdsManager::ShowInterstitial() {
    AdMediation* ads = sdk();
    // With nothing ready, neither the loading canvas nor the delay is started.
    if (!ads || !ads->is_interstitial_ready()) return;
    show_loading_canvas(true);
    // Finds the operation by its name, one second from now, with the loading canvas up in between.
    invoke("ShowInt", 1.0f);
}

void OM_AdsManager::ShowInt() {
    AdisOpened = true;
    if (AdMediation* ads = sdk()) {
        // Asked again, as a second has passed since ShowInterstitial and ShowInt can also be
        // called directly. Time is held only when an ad is ready, since otherwise there might be
        // no closing event to release it.
        if (ads->is_interstitial_ready()) cover_game(Cover::interstitial, true);
        ads->show_interstitial();
    }
    show_loading_canvas(false);
}

void OM_AdsManager::ShowRewardedVideo() {
    AdisOpened = true;
    AdMediation* ads = sdk();
    if (ads && ads->is_rewarded_video_available()) {
        // Held before the show call, so a failure reported during that call still finds a hold to
        // release.
        cover_game(Cover::rewarded_video, true);
        ads->show_rewarded_video();
    }
}

void OM_AdsManager::RewardedVideoAdRewardedEvent() {
    Preferences& p = engine().prefs();
    // Adds to the stored balance, so 120 coins become 170; each reward event pays again.
    p.set_int(profile::PlayerCoins, p.get_int(profile::PlayerCoins) + kRewardCoins);
}

void OM_AdsManager::ShowCrossPromotion() {
    AdisOpened = true;
    AdMediation* ads = sdk();
    // Cover has no kind for promotions, so game time runs on while one is shown.
    if (ads && ads->is_promotion_ready()) ads->show_promotion(150, 300, 0.1f, 0.2f, 20);
}

void OM_AdsManager::HideCrossPromotion() {
    if (AdMediation* ads = sdk()) ads->hide_promotion();
}

// ---- banners

void OM_AdsManager::LoadBanner() {
    if (AdMediation* ads = sdk())
        ads->load_banner(bannerPlacementId, BannerSize::standard, BannerPosition::top);
}

void OM_AdsManager::ShowBanner() {
    if (AdMediation* ads = sdk()) ads->display_banner(bannerPlacementId);
}

void OM_AdsManager::HideBanner() {
    if (AdMediation* ads = sdk()) ads->hide_banner(bannerPlacementId);
}

void OM_AdsManager::LoadRectBanner() {
    if (AdMediation* ads = sdk())
        ads->load_banner(MedRectBannerId, BannerSize::medium_rectangle, BannerPosition::bottom);
}

void OM_AdsManager::ShowMRectBanner() {
    // OnInitSuccess loads only the standard banner, so this one is loaded whenever it is to be
    // shown.
    LoadRectBanner();
    if (AdMediation* ads = sdk()) ads->display_banner(MedRectBannerId);
}

void OM_AdsManager::HideMRectBanner() {
    if (AdMediation* ads = sdk()) ads->hide_banner(MedRectBannerId);
}

// ---- splash ads

void OM_AdsManager::LoadSplash() {
    if (AdMediation* ads = sdk()) ads->load_splash(splashPlacementId);
}

void OM_AdsManager::ShowSplash() {
    AdMediation* ads = sdk();
    // Without a ready splash no hold is taken, and the game simply goes on.
    if (ads && ads->is_splash_ready(splashPlacementId)) {
        cover_game(Cover::splash, true);
        ads->show_splash(splashPlacementId);
    }
}

void OM_AdsManager::SplashAdClosedEvent() {
    // Fetches the next splash, so that a later resume has one to show.
    LoadSplash();
}

void OM_AdsManager::on_application_pause(bool paused) {
    // Only the return to the foreground matters here, and only for the manager that stays.
    if (paused || duplicate_) return;
    // After one of the game's own ads, the first resume just clears the flag. The next one, if no
    // ad was opened in between, goes on to ShowSplash.
    if (AdisOpened) {
        AdisOpened = false;
        return;
    }
    ShowSplash();
}

}  // namespace vw
