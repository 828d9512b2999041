// The ad manager: its start, the rewarded coins, splash ads on resume, the interstitial's
// second of cover across a scene change, one manager for the whole run, and the banner
// switch of panels.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/dump.hpp"
#include "platform/core/time.hpp"
#include "platform/services/local_ads.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/store/preferences.hpp"
#include "scripted_ads.hpp"
#include "services/om_ads_manager.hpp"
#include "services/show_banner.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

using test::ScriptedAds;
using test::TestWorld;

// A scene with the manager, its loading cover (kept with it) and a panel with ShowBanner.
const char* kScene = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "OM_AdsManager", "LoadingCanvas": {"ref": "AdsManager/Cover"}}],
   "children": [{"name": "Cover"}]},
  {"name": "ShopPanel", "active": false, "components": [{"type": "ShowBanner"}]}]})";

// This manager names its own banner placement, "Second", while the one in kScene names none, so a
// test can tell from bannerPlacementId and from the load calls which of two managers is at work.
const char* kOtherScene = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "OM_AdsManager", "bannerPlacementId": "Second"}]},
  {"name": "Road"}]})";

// One running game per test. Exactly one of `local` and `fake` is set, depending on `scripted`;
// the other stays null, so a test must use the pointer that matches how it built the fixture.
struct AdsGame {
    // With the built-in mediation, or with `scripted` in its place.
    explicit AdsGame(bool scripted = false) {
        // The settings and the mediation are put in place before the scene loads, because the
        // manager starts the mediation during the load and the step after it. A change made later
        // would miss that start.
        hub = ServiceHub::of(world.engine());
        ServicesConfig c = hub->config();
        // Start-up takes 0.5 s and a load 1.0 s, so everything loaded at start is ready after 1.5
        // s. That is why the tests step 1.6 s before they expect a ready ad.
        c.ads.init_seconds = 0.5;
        c.ads.load_seconds = 1.0;
        c.ads.rewarded_seconds = 5.0;
        hub->set_config(c);
        if (scripted) {
            auto s = std::make_unique<ScriptedAds>();
            // The raw pointer is taken before the move, since `s` is empty afterwards. The hub
            // owns the object and `fake` only watches it.
            fake = s.get();
            hub->set_ads(std::move(s));
        } else {
            local = dynamic_cast<LocalAds*>(&hub->ads());
        }
        EXPECT_TRUE(world.load(kScene));
        // One frame runs before the test body, so the manager has already asked for the start
        // (init_calls is 1) while the 0.5 s start is still under way.
        world.step();
    }
    OM_AdsManager& manager() { return *OM_AdsManager::Instance(world.engine()); }
    int coins() { return world.prefs().get_int("PlayerCoins"); }
    // The player leaves the application and comes back.
    void leave_and_return() {
        // A frame runs after the pause and another after the resume, so whatever the manager does
        // on returning has happened when this method ends.
        world.engine().application_pause(true);
        world.step();
        world.engine().application_pause(false);
        world.step();
    }

    TestWorld world;
    ServiceHub* hub = nullptr;
    LocalAds* local = nullptr;
    ScriptedAds* fake = nullptr;
};

// The first group of checks runs after a single frame, so the privacy flags must be set before the
// mediation has finished starting, not in answer to its success.
TEST(AdsManager, StartsTheMediationWithPrivacyOnAndLoadsTheBannerAndSplash) {
    AdsGame g;
    EXPECT_TRUE(g.local->consent());
    EXPECT_TRUE(g.local->us_privacy_limit());
    EXPECT_TRUE(g.local->age_restricted());
    EXPECT_EQ(g.local->init_calls(), 1);
    // The scene leaves Cover active, so finding it inactive here shows that the manager itself
    // hides it at start.
    EXPECT_FALSE(
        g.world.object("AdsManager").transform().find("Cover")->game_object().active_self());
    EXPECT_EQ(g.manager().bannerPlacementId, "MainMenuTopBanner") << "from the settings";

    // 1.6 s covers the 0.5 s start and then the 1.0 s load of the banner and the splash.
    g.world.step_seconds(1.6);
    EXPECT_TRUE(g.local->is_initialized());
    EXPECT_TRUE(g.local->debug_logging());
    EXPECT_TRUE(g.local->banner_displayed("MainMenuTopBanner"));
    EXPECT_TRUE(g.local->is_splash_ready("ResumeSplash"));
    EXPECT_TRUE(g.world.logged_errors().empty());

    // The key stays out of the dump and the log.
    const std::string key = g.hub->config().ads.app_key;
    // An empty key would be found at position 0 of any text, so the search below means something
    // only for a key that is not empty.
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(dump_world(g.world.host()).find(key), std::string::npos);
}

// The fixture is not used here because its constructor loads the scene, and the empty key must be
// in the settings before that.
TEST(AdsManager, AFailedStartIsLoggedAndLeavesEveryAdOff) {
    TestWorld world;
    ServiceHub* hub = ServiceHub::of(world.engine());
    ServicesConfig c = hub->config();
    c.ads.app_key = "";
    hub->set_config(c);
    ASSERT_TRUE(world.load(kScene));
    world.step_seconds(3);
    // The whole list is compared, so a second error, or the same one logged twice, fails the test
    // as well.
    ASSERT_EQ(world.logged_errors(), std::vector<std::string>{"isInitOnError False"});
    OM_AdsManager& m = *OM_AdsManager::Instance(world.engine());
    m.ShowInterstitial();
    EXPECT_FALSE(m.LoadingCanvas->active_self()) << "no cover when nothing will show";
    // Two seconds outlast the one-second wait of ShowInterstitial, so an ad that was merely
    // delayed would be on screen by now.
    world.step_seconds(2);
    EXPECT_EQ(dynamic_cast<LocalAds&>(hub->ads()).showing(), LocalAds::Showing::none);
}

// The balance starts at 10 to show that coins are added and not set: 10 + 50 + 50 = 110. The close
// event then leaves it at 110, so credit depends on the reward event alone.
TEST(AdsManager, EveryRewardedEventCreditsFiftyCoins) {
    AdsGame g(true);
    g.world.prefs().set_int("PlayerCoins", 10);
    // The scripted mediation has to report a video as ready, or the manager would not pass the
    // request on.
    g.fake->video_ready = true;
    g.manager().ShowRewardedVideo();
    EXPECT_EQ(g.fake->count("show_rewarded_video"), 1);
    // One video, its reward reported twice.
    g.fake->fire([](AdListener& l) { l.on_rewarded_video_rewarded(); });
    g.fake->fire([](AdListener& l) { l.on_rewarded_video_rewarded(); });
    EXPECT_EQ(g.coins(), 110);
    g.fake->fire([](AdListener& l) { l.on_rewarded_video_closed(); });
    EXPECT_EQ(g.coins(), 110);
}

TEST(AdsManager, AVideoClosedBeforeItsRewardCreditsNothing) {
    AdsGame g;
    g.world.step_seconds(1.6);
    g.manager().ShowRewardedVideo();
    g.world.step_seconds(3);
    ASSERT_EQ(g.local->showing(), LocalAds::Showing::rewarded_video);
    g.local->close();
    // The video lasts 5 s and was closed after 3. Six more seconds go past its natural end, so a
    // reward left running after the close would show up as coins.
    g.world.step_seconds(6);
    EXPECT_EQ(g.coins(), 0);

    // Watched to the end: 50.
    ASSERT_TRUE(g.local->is_rewarded_video_available());
    g.manager().ShowRewardedVideo();
    // 5.1 s is just past the 5 s length, so the reward is earned before the close.
    g.world.step_seconds(5.1);
    g.local->close();
    g.world.step();
    EXPECT_EQ(g.coins(), 50);
}

TEST(AdsManager, OnlyAResumeThatDidNotFollowTheGamesOwnAdShowsASplash) {
    AdsGame g;
    g.world.step_seconds(1.6);
    ASSERT_TRUE(g.local->is_splash_ready("ResumeSplash"));
    g.manager().ShowInterstitial();
    // ShowInterstitial waits one second under the cover, and 1.02 s is just past it.
    g.world.step_seconds(1.02);
    ASSERT_EQ(g.local->showing(), LocalAds::Showing::interstitial);
    EXPECT_TRUE(g.manager().AdisOpened);
    g.local->close();
    // The close is followed by a resume of the application, and that resume uses up AdisOpened.
    // The flag therefore suppresses one splash, and the next real return shows one again.
    g.world.step();
    EXPECT_FALSE(g.manager().AdisOpened) << "cleared by the resume after the ad";
    EXPECT_EQ(g.local->showing(), LocalAds::Showing::none) << "no splash after the game's own ad";

    g.leave_and_return();
    EXPECT_EQ(g.local->showing(), LocalAds::Showing::splash);
    g.local->close();
    g.world.step();
    EXPECT_EQ(g.local->showing(), LocalAds::Showing::none) << "the splash's own resume shows none";
    EXPECT_FALSE(g.local->is_splash_ready("ResumeSplash"));
    // Loading takes 1.0 s from the close, so the splash that was not ready a moment ago is ready
    // after 1.05 s.
    g.world.step_seconds(1.05);
    EXPECT_TRUE(g.local->is_splash_ready("ResumeSplash")) << "reloaded when closed";
    g.leave_and_return();
    EXPECT_EQ(g.local->showing(), LocalAds::Showing::splash);
}

// AdisOpened is set by the request, whether or not a video follows. The first return clears it
// without a splash and the second return shows one.
TEST(AdsManager, AskingForAVideoWithNoneReadyStillCountsAsTheGamesOwnAd) {
    AdsGame g(true);
    g.fake->splash_ready = true;
    g.manager().ShowRewardedVideo();
    EXPECT_TRUE(g.manager().AdisOpened);
    EXPECT_EQ(g.fake->count("show_rewarded_video"), 0);
    g.leave_and_return();
    EXPECT_EQ(g.fake->count("show_splash"), 0);
    EXPECT_FALSE(g.manager().AdisOpened);
    g.leave_and_return();
    EXPECT_EQ(g.fake->count("show_splash"), 1);

    // The promotion ad likewise, and pausing alone changes nothing.
    g.manager().ShowCrossPromotion();
    EXPECT_TRUE(g.manager().AdisOpened);
    // Only the pause half of leaving is sent here. The flag has to survive it, since it is the
    // resume that reads and clears it.
    g.world.engine().application_pause(true);
    EXPECT_TRUE(g.manager().AdisOpened);
}

TEST(AdsManager, AnInterstitialAskedForJustBeforeASceneChangeShowsASecondLaterInTheNewScene) {
    AdsGame g;
    g.world.step_seconds(1.6);
    // The reference is kept across the scene change below, which works only because the manager
    // outlives the scene it was loaded with.
    OM_AdsManager& m = g.manager();
    m.ShowInterstitial();
    EXPECT_TRUE(m.LoadingCanvas->active_self()) << "the cover shows for the second";
    // The new scene has no manager and no cover, so the wait can finish only if the first manager
    // and its timer carry on through the change.
    ASSERT_TRUE(g.world.load(R"({"objects": [{"name": "Road"}]})", "Next"));
    // 0.96 s falls just short of the second, and the further 0.06 s makes 1.02, just past it.
    // Together they pin the moment the ad replaces the cover.
    g.world.step_seconds(0.96);
    EXPECT_EQ(g.local->showing(), LocalAds::Showing::none);
    EXPECT_TRUE(m.LoadingCanvas->active_self());
    g.world.step_seconds(0.06);
    EXPECT_EQ(g.world.engine().active_scene_name(), "Next");
    EXPECT_EQ(OM_AdsManager::Instance(g.world.engine()), &m);
    EXPECT_EQ(g.local->showing(), LocalAds::Showing::interstitial);
    EXPECT_FALSE(m.LoadingCanvas->active_self());
}

TEST(AdsManager, ASecondManagerRemovesItselfAndNothingStartsTwice) {
    AdsGame g(true);
    OM_AdsManager* first = &g.manager();
    ASSERT_TRUE(g.world.load(kOtherScene, "Other"));
    // A few frames pass so that the surplus manager is gone before the managers are counted.
    g.world.step(3);
    std::vector<OM_AdsManager*> all;
    g.world.engine().find_objects_of_type(all, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(first->bannerPlacementId, "MainMenuTopBanner");
    EXPECT_EQ(g.fake->init_calls, 1);
    // The start's success is reported once by hand. A second manager still listening would load
    // "Second", or the first banner twice, and would double the 50 coins below.
    g.fake->fire([](AdListener& l) { l.on_init_success(); });
    EXPECT_EQ(g.fake->count("load_banner MainMenuTopBanner"), 1);
    EXPECT_EQ(g.fake->count("load_banner Second"), 0);
    g.fake->fire([](AdListener& l) { l.on_rewarded_video_rewarded(); });
    EXPECT_EQ(g.coins(), 50) << "one listener, one credit";
}

TEST(AdsManager, APanelWithShowBannerHidesTheBannerWhileItIsActive) {
    AdsGame g;
    std::vector<ShowBanner*> found;
    // The `true` includes inactive objects, which is needed because ShopPanel starts inactive.
    g.world.engine().find_objects_of_type(found, true);
    ASSERT_EQ(found.size(), 1u);
    GameObject& panel = found[0]->game_object();
    // Activated before the banner has loaded: it stays hidden once loaded.
    panel.set_active(true);
    g.world.step_seconds(1.6);
    EXPECT_FALSE(g.local->banner_displayed("MainMenuTopBanner"));
    panel.set_active(false);
    EXPECT_TRUE(g.local->banner_displayed("MainMenuTopBanner"));
    panel.set_active(true);
    EXPECT_FALSE(g.local->banner_displayed("MainMenuTopBanner"));
    panel.set_active(false);
    EXPECT_TRUE(g.local->banner_displayed("MainMenuTopBanner"));
}

// The operations are sent by name, as a scene's bindings would send them, so renaming one of these
// methods breaks the send_message check.
TEST(AdsManager, TheBindingOperationsReachTheMediation) {
    AdsGame g(true);
    OM_AdsManager& m = g.manager();
    g.fake->promotion_ready = true;
    for (const char* op : {"ShowMRectBanner", "HideMRectBanner", "ShowCrossPromotion",
                           "HideCrossPromotion", "HideBanner", "ShowBanner"})
        ASSERT_TRUE(g.world.engine().send_message(m.game_object(), op)) << op;
    // Order and number are both compared: six operations give seven calls, since ShowMRectBanner
    // loads and then displays. ShowBanner only displays, without another load.
    EXPECT_EQ(g.fake->calls,
              (std::vector<std::string>{"load_banner PauseMediumRect", "display PauseMediumRect",
                                        "hide PauseMediumRect", "show_promotion", "hide_promotion",
                                        "hide MainMenuTopBanner", "display MainMenuTopBanner"}));
}

// Every full-screen ad stops game time while it covers the game, from the moment it is
// shown, and gives back the scale in force when it closes: a game paused before the ad, or
// under it, stays paused.
TEST(AdsManager, AFullScreenAdStopsGameTimeAndGivesBackTheScaleInForce) {
    struct Case {
        const char* ad;
        bool paused_before, paused_under;
    };
    const Case cases[] = {{"interstitial", false, false},  {"interstitial", true, false},
                          {"interstitial", false, true},   {"rewarded video", false, false},
                          {"rewarded video", true, false}, {"splash", false, false},
                          {"splash", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ad << (c.paused_before ? ", paused before" : "")
                                        << (c.paused_under ? ", paused under it" : ""));
        AdsGame g;
        Time& time = g.world.engine().time();
        g.world.step_seconds(1.6);
        time.set_time_scale(c.paused_before ? 0.0f : 1.0f);
        // As a string_view the name is compared by its characters; comparing the bare pointers
        // with == would compare addresses.
        const std::string_view ad = c.ad;
        if (ad == "interstitial")
            g.manager().ShowInt();
        else if (ad == "rewarded video")
            g.manager().ShowRewardedVideo();
        else
            g.manager().ShowSplash();
        // No frame has run since the request, so ShowInt shows its ad at once, unlike
        // ShowInterstitial with its second of cover.
        ASSERT_NE(g.local->showing(), LocalAds::Showing::none);
        EXPECT_TRUE(time.held());
        const double shown_at = time.time();
        g.world.step_seconds(2);
        // The scale changes while time is held. The hold and the scale are separate, so this 0
        // must still be in force once the hold ends.
        if (c.paused_under) time.set_time_scale(0);
        g.world.step_seconds(1);
        // Exact equality is right here, because held time adds nothing at all; the check after the
        // close allows a tiny error from summing many frames.
        EXPECT_EQ(time.time(), shown_at) << "no game time passes under the ad";
        g.local->close();
        g.world.step(2);
        EXPECT_FALSE(time.held());
        const bool paused = c.paused_before || c.paused_under;
        EXPECT_EQ(time.time_scale(), paused ? 0.0f : 1.0f);
        const double closed_at = time.time();
        g.world.step_seconds(1);
        EXPECT_NEAR(time.time() - closed_at, paused ? 0.0 : 1.0, 1e-9);
    }
}

// An ad that cannot show (another one is on screen) neither holds time nor lets it run
// under the one that shows.
TEST(AdsManager, AnAdRefusedWhileAnotherShowsKeepsTimeHeldForTheOneShowing) {
    AdsGame g;
    Time& time = g.world.engine().time();
    g.world.step_seconds(1.6);
    g.manager().ShowInt();
    ASSERT_EQ(g.local->showing(), LocalAds::Showing::interstitial);
    g.manager().ShowRewardedVideo();  // ready, but refused by the mediation
    // Two frames give the refused video the chance to release the hold wrongly before it is
    // checked.
    g.world.step(2);
    EXPECT_TRUE(time.held());
    g.local->close();
    g.world.step(2);
    EXPECT_FALSE(time.held());
    // Nothing ready: nothing held.
    g.manager().ShowInt();
    // The interstitial closed two frames ago and a load takes 1.0 s, so another cannot be ready
    // yet.
    EXPECT_FALSE(time.held());
}

}  // namespace
}  // namespace vw
