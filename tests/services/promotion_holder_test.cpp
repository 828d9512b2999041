// The full-size promotion: opened two seconds after start-up, once per run, sized to the
// screen.
#include <gtest/gtest.h>

#include "platform/services/local_ads.hpp"
#include "platform/services/service_hub.hpp"
#include "platform/ui/canvas.hpp"
#include "services/scrol_rect_snap_loop.hpp"
#include "services/show_cross_prom_int.hpp"
#include "support/test_world.hpp"

namespace vw {
namespace {

TEST(PromotionHolder, OpensTheFullScreenCarouselTwoSecondsAfterStartOncePerRun) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "Services/FullSizePromo"}]})"));
    ShowCrossPromInt* holder = ShowCrossPromInt::Instance(w.engine());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->_cScale.x, 1280);
    EXPECT_EQ(holder->_cScale.y, 720);
    EXPECT_EQ(holder->_canasScale->reference_resolution.x, 1280);
    GameObject& ad = *holder->FullSizeAd;
    w.step_seconds(1.9);
    EXPECT_FALSE(ad.active_self());
    w.step_seconds(0.15);
    ASSERT_TRUE(ad.active_self());
    ScrolRectSnapLoop& carousel = *ad.get_component<ScrolRectSnapLoop>();
    EXPECT_EQ(carousel._pagewidth, 1280) << "a page the size of the screen";
    EXPECT_EQ(carousel.loopValue, 3 * 1280);
    EXPECT_EQ(carousel.Page.size(), 5u);

    // Closed by the player; a later scene with its own holder neither replaces it nor
    // opens the panel again.
    w.step_seconds(2);
    ASSERT_TRUE(w.click("FullSizePromo/FullScreenCarousel/CloseBtn"));
    EXPECT_FALSE(ad.active_self());
    ASSERT_TRUE(w.load(R"({"objects": [{"template": "Services/FullSizePromo"}]})", "Next"));
    w.step_seconds(3);
    EXPECT_EQ(ShowCrossPromInt::Instance(w.engine()), holder);
    std::vector<ShowCrossPromInt*> all;
    w.engine().find_objects_of_type(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_FALSE(ad.active_self());
}

}  // namespace
}  // namespace vw

namespace vw {
namespace {

// The shipped start-up scene: one ad manager and one promotion holder that outlive it, the
// banner up once loaded, and the full-screen promotion over the main menu after two seconds.
TEST(StartUp, BringsTheServicesThatOutliveIt) {
    test::TestWorld w;
    ASSERT_TRUE(w.load_scene("Startup"));
    w.step_seconds(2.2);
    EXPECT_EQ(w.engine().active_scene_name(), "MainMenu");
    ASSERT_TRUE(w.find("AdsManager"));
    ASSERT_TRUE(w.find("FullSizePromo/FullScreenCarousel"));
    auto& ads = dynamic_cast<LocalAds&>(ServiceHub::of(w.engine())->ads());
    EXPECT_TRUE(ads.banner_displayed("MainMenuTopBanner"));
    EXPECT_TRUE(w.logged_errors().empty()) << w.logged_errors()[0];
}

}  // namespace
}  // namespace vw
