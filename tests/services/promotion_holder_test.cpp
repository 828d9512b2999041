// The full-size promotion: opened two seconds after start-up, once per run, sized to the
// screen.
#include <gtest/gtest.h>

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
