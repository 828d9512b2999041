// The built-in ad mediation: timing of initialisation and loads, full-screen ads the player
// closes, the rewarded video's countdown and reward, banners, privacy and impressions.
#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "platform/services/service_screen.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"

namespace vw {
namespace {

using test::AdsWorld;

std::string text_at(AdsWorld& w, const char* path) {
    GameObject* o = w.world.engine().find(path);
    Text* t = o ? o->get_component<Text>() : nullptr;
    return t ? t->text : "<none>";
}

TEST(LocalAds, InitialisesAndLoadsAfterShortDelaysAndTellsOnlyDuringFrames) {
    AdsWorld w;
    w.ads->init("test-key");
    EXPECT_FALSE(w.ads->is_initialized());
    // The configured 0.5 s is checked from both sides: nothing at 0.48 s, initialised at 0.52 s.
    // The whole log is compared, so an event that came early or twice would fail too.
    w.world.step_seconds(0.48);
    EXPECT_FALSE(w.ads->is_initialized());
    EXPECT_TRUE(w.log.heard.empty());
    w.world.step_seconds(0.04);
    EXPECT_TRUE(w.ads->is_initialized());
    EXPECT_EQ(w.log.heard, std::vector<std::string>{"init_success"});
    EXPECT_FALSE(w.ads->is_interstitial_ready());

    // Loads take 1.0 s from the end of initialisation, which puts them at about 1.5 s; the clock
    // now stands at 1.52 s.
    w.world.step_seconds(1.0);
    EXPECT_TRUE(w.ads->is_interstitial_ready());
    EXPECT_TRUE(w.ads->is_rewarded_video_available());
    EXPECT_TRUE(w.ads->is_promotion_ready());
    EXPECT_TRUE(w.log.has("interstitial_ready"));
    EXPECT_TRUE(w.log.has("video_ready"));

    // A splash loads on request only; asking before initialisation fails.
    EXPECT_FALSE(w.ads->is_splash_ready("Resume"));
    w.ads->load_splash("Resume");
    w.world.step_seconds(1.0);
    EXPECT_TRUE(w.ads->is_splash_ready("Resume"));
    EXPECT_FALSE(w.ads->is_splash_ready("Other"));
}

TEST(LocalAds, AMissingKeyFailsTheInitialisationAndNoKeyReachesTheLog) {
    for (const char* key : {"", "   ", "secret-key-4711"}) {
        SCOPED_TRACE(key);
        AdsWorld w;
        std::vector<std::string> lines;
        w.world.log().set_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
        // Debug logging is turned on so that the search for the key covers the most talkative
        // setting.
        w.ads->set_debug_logging(true);
        w.ads->init(key);
        w.ads->init(key);  // asked twice: one initialisation
        w.world.step_seconds(2);
        // Of the three keys just the last is expected to initialise; the others must report the
        // error and never log init_success.
        const bool ok = std::string(key) == "secret-key-4711";
        EXPECT_EQ(w.ads->is_initialized(), ok);
        EXPECT_EQ(w.log.has("init_error no application key"), !ok);
        EXPECT_EQ(w.log.at("init_success") >= 0, ok);
        // init_calls counts the requests, not the initialisations, so it is 2 for a refused key as
        // well.
        EXPECT_EQ(w.ads->init_calls(), 2);
        // Searching for the front part of the key also catches a line that prints it shortened.
        for (const auto& l : lines) EXPECT_EQ(l.find("secret-key"), std::string::npos) << l;
        // Nothing loads after a failed start.
        EXPECT_EQ(w.ads->is_interstitial_ready(), ok);
    }
}

TEST(LocalAds, AFullScreenAdCoversTheGameUntilThePlayerClosesIt) {
    struct Case {
        LocalAds::Showing kind;
        const char* opened;
        const char* closed;
        const char* title;
    };
    // One row per full-screen format. The events and the title differ, while the order around them
    // (pause, opened, resume, closed) has to be the same for all three.
    const Case cases[] = {
        {LocalAds::Showing::interstitial, "interstitial_opened", "interstitial_closed",
         "Advertisement"},
        {LocalAds::Showing::rewarded_video, "video_opened", "video_closed",
         "Watch to earn 50 coins"},
        {LocalAds::Showing::splash, "splash_shown", "splash_closed", "Welcome back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        AdsWorld w;
        w.ready();
        w.ads->load_splash("Resume");
        w.world.step_seconds(1.0);
        // Drops the load events, so that the check after the show call sees only what that call
        // caused. The impressions are not cleared, so the count at the end covers the whole life
        // of this world.
        w.log.heard.clear();
        if (c.kind == LocalAds::Showing::interstitial) w.ads->show_interstitial();
        if (c.kind == LocalAds::Showing::rewarded_video) w.ads->show_rewarded_video();
        if (c.kind == LocalAds::Showing::splash) w.ads->show_splash("Resume");
        EXPECT_TRUE(w.log.heard.empty()) << "nothing is heard inside the call";
        // The show call only asks; the pause, the opened event and the screen come with the next
        // frame.
        w.world.step();
        EXPECT_EQ(w.ads->showing(), c.kind);
        ASSERT_GE(w.log.at("pause"), 0);
        EXPECT_LT(w.log.at("pause"), w.log.at(c.opened));
        GameObject* screen = w.screen("AdScreen");
        ASSERT_TRUE(screen && screen->active_self());
        EXPECT_EQ(text_at(w, "AdScreen/Canvas/Title"), c.title);
        // Just the interstitial is checked for being used up; for the other two formats the second
        // half of the condition is false and the check passes.
        EXPECT_FALSE(w.ads->is_interstitial_ready() && c.kind == LocalAds::Showing::interstitial)
            << "a shown ad is used up";

        w.world.step_seconds(1);
        EXPECT_EQ(w.ads->showing(), c.kind) << "it stays until closed";
        // Closes through the screen's own button rather than close(), so the path a player takes
        // is what is tested.
        ASSERT_TRUE(w.world.click("AdScreen/Canvas/Close"));
        w.world.step();
        EXPECT_EQ(w.ads->showing(), LocalAds::Showing::none);
        EXPECT_FALSE(screen->active_self());
        ASSERT_GE(w.log.at("resume"), 0);
        EXPECT_LT(w.log.at("resume"), w.log.at(c.closed)) << "back in the game before the close";
        ASSERT_EQ(w.log.impressions.size(), 1u);
    }
}

TEST(LocalAds, AClosedInterstitialLoadsTheNextAndAnAdThatIsNotReadyFailsToShow) {
    AdsWorld w;
    w.ready();
    w.ads->show_interstitial();
    // No frame has passed since the interstitial was asked for, yet it already blocks the video.
    // The refusal is heard as video_show_failed in the next step.
    w.ads->show_rewarded_video();  // one full-screen ad at a time
    w.world.step();
    EXPECT_TRUE(w.log.has("video_show_failed"));
    w.ads->show_interstitial();
    w.world.step();
    EXPECT_TRUE(w.log.has("interstitial_show_failed"));
    // Closing is followed by a new 1.0 s load without a further request: not ready 0.9 s later,
    // ready at 1.1 s.
    w.ads->close();
    w.world.step_seconds(0.9);
    EXPECT_FALSE(w.ads->is_interstitial_ready());
    w.world.step_seconds(0.2);
    EXPECT_TRUE(w.ads->is_interstitial_ready());
}

TEST(LocalAds, ARewardedVideoCountsDownAndPaysOnlyAtItsEnd) {
    AdsWorld w;
    w.ready();
    w.ads->show_rewarded_video();
    w.world.step();
    EXPECT_EQ(text_at(w, "AdScreen/Canvas/Countdown"), "Reward in 5 s");
    // The countdown rounds up. After one frame slightly less than 5 s are left and it shows 5;
    // after 2.5 s more slightly less than 2.5 s are left and it shows 3.
    w.world.step_seconds(2.5);
    EXPECT_EQ(text_at(w, "AdScreen/Canvas/Countdown"), "Reward in 3 s");
    // Brings the video to about 4.9 of its 5 s, still unpaid; the 0.2 s after that carry it over
    // the end.
    w.world.step_seconds(2.4);
    EXPECT_FALSE(w.log.has("video_rewarded"));
    w.world.step_seconds(0.2);
    EXPECT_TRUE(w.log.has("video_rewarded"));
    EXPECT_LT(w.log.at("video_ended"), w.log.at("video_rewarded"));
    EXPECT_EQ(text_at(w, "AdScreen/Canvas/Countdown"), "Reward earned");
    w.ads->close();
    w.world.step();

    // Closed early: no reward, ever.
    w.world.step_seconds(1.1);
    // An assertion, because a video that was not loaded would fail to show and the check for no
    // reward would then prove nothing.
    ASSERT_TRUE(w.ads->is_rewarded_video_available());
    // The reward of the first showing is still in the log and would be taken for one of the
    // second.
    w.log.heard.clear();
    w.ads->show_rewarded_video();
    w.world.step_seconds(2);
    w.ads->close();
    // Waits far longer than the 3 s that were left, so a countdown still running after the close
    // would be noticed.
    w.world.step_seconds(10);
    EXPECT_TRUE(w.log.has("video_closed"));
    EXPECT_FALSE(w.log.has("video_rewarded"));
}

TEST(LocalAds, BannersShowWhereAskedOnceLoadedAndHideOnRequest) {
    AdsWorld w;
    // Asked for before init, the banner is refused with its placement named, and the refusal is
    // not remembered against it: the same placement loads after ready().
    w.ads->load_banner("Top", BannerSize::standard, BannerPosition::top);
    w.world.step();
    EXPECT_TRUE(w.log.has("banner_load_failed Top: not initialised"));
    w.ready();
    w.ads->load_banner("", BannerSize::standard, BannerPosition::top);
    w.ads->load_banner("Top", BannerSize::standard, BannerPosition::top);
    w.ads->load_banner("Rect", BannerSize::medium_rectangle, BannerPosition::bottom);
    w.world.step();
    EXPECT_TRUE(w.log.has("banner_load_failed : no placement id"));
    // One frame after the request the banner is still loading. Once loaded it appears by itself,
    // with no call to display_banner.
    EXPECT_FALSE(w.ads->banner_displayed("Top"));
    w.world.step_seconds(1.0);
    EXPECT_TRUE(w.log.has("banner_loaded Top"));
    EXPECT_TRUE(w.ads->banner_displayed("Top"));
    // The two sizes have separate screens, which lets a standard banner and a medium rectangle be
    // up together.
    GameObject* top = w.screen("AdBanner");
    GameObject* rect = w.screen("AdMedRect");
    ASSERT_TRUE(top && rect);
    EXPECT_TRUE(top->active_self());
    EXPECT_TRUE(rect->active_self());
    auto anchor_y = [&](const char* path) {
        return w.world.engine().find(path)->get_component<RectLayout>()->anchor_min.y;
    };
    EXPECT_EQ(anchor_y("AdBanner/Canvas/Panel"), 1) << "at the top";
    EXPECT_EQ(anchor_y("AdMedRect/Canvas/Panel"), 0) << "at the bottom";

    w.ads->hide_banner("Top");
    // Hiding and displaying take effect inside the call; no step is needed, unlike for the
    // full-screen ads.
    EXPECT_FALSE(top->active_self());
    EXPECT_TRUE(rect->active_self()) << "each banner on its own";
    w.ads->display_banner("Top");
    EXPECT_TRUE(top->active_self());
    EXPECT_EQ(w.log.impressions.size(), 2u) << "one per banner shown, not per display";
}

TEST(LocalAds, PrivacyFlagsMakeTheAdsContextual) {
    struct Case {
        bool consent, us_limit, age_restricted;
        const char* body;
    };
    // The first row is the one combination that allows personalised ads. Each other row changes a
    // single flag from it, which shows that any one of the three is enough to make the ad
    // contextual.
    const Case cases[] = {
        {true, false, false, "Personalised ad"},
        {false, false, false, "Contextual ad - no personal data used"},
        {true, true, false, "Contextual ad - no personal data used"},
        {true, false, true, "Contextual ad - no personal data used"},
    };
    for (const Case& c : cases) {
        AdsWorld w;
        // The flags are set before ready(), so they are in place when initialisation and the first
        // loads begin.
        w.ads->set_consent(c.consent);
        w.ads->set_us_privacy_limit(c.us_limit);
        w.ads->set_age_restricted(c.age_restricted);
        w.ready();
        w.ads->show_interstitial();
        w.world.step();
        EXPECT_EQ(text_at(w, "AdScreen/Canvas/Body"), c.body);
        // The impression is there after a single frame, while the ad is still open, so it does not
        // wait for the close.
        ASSERT_EQ(w.log.impressions.size(), 1u);
        EXPECT_EQ(w.log.impressions[0].ad_unit, "interstitial");
        EXPECT_GT(w.log.impressions[0].revenue, 0);
    }
}

}  // namespace
}  // namespace vw
