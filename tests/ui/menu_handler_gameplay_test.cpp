/*
 * Checks how the in-game display is looked up and how it reports unset fields, then how a pedal
 * button ramps its input, each test in its own TestWorld loaded from inline JSON. The first two
 * tests share one scene holding two displays: InGameUI with its references filled in, and Second
 * with none, which serves both as the replacement to find and as the source of the missing-field
 * errors. The pedal test needs only a button, and its steps build on each other, each expected
 * value starting from the one before.
 */
#include "ui/menu_handler_gameplay.hpp"

#include <gtest/gtest.h>

#include "support/test_world.hpp"
#include "ui/drive_button.hpp"

namespace vw {
namespace {

// A display with every required field set, kept across loads as the real one is.
const char* kDisplay = R"({"objects": [
  {"name": "InGameUI", "components": [{"type": "MenuHandlerGameplay",
     "totalEnergyBar": {"ref": "InGameUI/Bar"}, "totalPointsLabel": {"ref": "InGameUI/Points"},
     "highScorelabel": {"ref": "InGameUI/Points"}, "yourscoretext": {"ref": "InGameUI/Points"},
     "BestScoreImg": {"ref": "InGameUI/Badge"}, "overSpeedBar": {"ref": "InGameUI/Cover"},
     "Enery_Bar": {"ref": "InGameUI/Bar"}, "Coins_Bar": {"ref": "InGameUI/Points"},
     "gameplayCanvas": {"ref": "InGameUI"}, "gameoverCanvas": {"ref": "InGameUI"},
     "Other_Control": {"ref": "InGameUI"}, "Vehicle_List_Arena": {"ref": "InGameUI"},
     "LoadingTransition": {"ref": "InGameUI/Cover"}, "optionsMenu": {"ref": "InGameUI"},
     "soundSprite": {"ref": "InGameUI/Badge"}, "gasPedalUI": {"ref": "InGameUI/Gas"},
     "brakePedalUI": {"ref": "InGameUI/Gas"}, "leftArrowUI": {"ref": "InGameUI/Gas"},
     "rightArrowUI": {"ref": "InGameUI/Gas"},
     "AIBoardLabels": [{"ref": "InGameUI/Points"}, null]}],
   "children": [
     {"name": "Bar", "components": [{"type": "Slider"}]},
     {"name": "Points", "components": [{"type": "Text"}]},
     {"name": "Badge", "components": [{"type": "Image"}]},
     {"name": "Cover", "components": [{"type": "Animator"}]},
     {"name": "Gas", "components": [{"type": "DriveButton"}]}]},
  {"name": "Second", "components": [{"type": "MenuHandlerGameplay"}]}
]})";

TEST(MenuHandlerGameplay, InstanceFindsTheNextLiveDisplay) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(kDisplay)) << w.errors().front();
    MenuHandlerGameplay* first = MenuHandlerGameplay::Instance(w.engine());
    ASSERT_EQ(first, w.object("InGameUI").get_component<MenuHandlerGameplay>());
    EXPECT_TRUE(first->gasPedalUI);
    // The null entry keeps its slot, so one reference and one null give a size of 2.
    EXPECT_EQ(first->AIBoardLabels.size(), 2u);

    // No frame is stepped between the destroy and the next lookup, so Instance must pass over a
    // destroyed display at once.
    w.engine().destroy(w.object("InGameUI"));
    MenuHandlerGameplay* next = MenuHandlerGameplay::Instance(w.engine());
    EXPECT_EQ(next, w.object("Second").get_component<MenuHandlerGameplay>());
}

TEST(MenuHandlerGameplay, AnUnsetRequiredFieldIsNamed) {
    test::TestWorld w;
    ASSERT_TRUE(w.load(kDisplay));
    // "Second" has nothing set: every required field is reported once, the optional ones not.
    bool named_bar = false, named_win = false;
    // Nothing has been stepped yet, so the errors must already be logged when load returns.
    for (const std::string& e : w.logged_errors()) {
        if (e.find("Second/MenuHandlerGameplay.totalEnergyBar") != std::string::npos)
            named_bar = true;
        // Either optional name sets this flag, not winLabel alone; both displays leave the two
        // unset.
        if (e.find("winLabel") != std::string::npos || e.find("boostUI") != std::string::npos)
            named_win = true;
    }
    EXPECT_TRUE(named_bar);
    EXPECT_FALSE(named_win);
    // The filled-in display must add no error of its own; its path would show up as "InGameUI/".
    for (const std::string& e : w.logged_errors())
        EXPECT_EQ(e.find("InGameUI/"), std::string::npos) << e;
}

TEST(DriveButton, InputFollowsThePressAtItsSensitivity) {
    test::TestWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Gas", "components": [{"type": "DriveButton"}]}]})"));
    auto& b = w.component<DriveButton>("Gas");
    w.engine().send_message(w.object("Gas"), "OnPress");
    w.step(10);  // 0.2 s at 3 per second
    EXPECT_NEAR(b.input, 0.6f, 1e-4f);
    // Another 0.4 s would add 1.2 and reach 1.8, so this needs the cap at 1.
    w.step(20);
    EXPECT_FLOAT_EQ(b.input, 1.0f);
    w.engine().send_message(w.object("Gas"), "OnRelease");
    // Five frames are 0.1 s, and falling at the same 3 per second takes 0.3 off. Starting from 1
    // also shows that nothing was stored up beyond the cap.
    w.step(5);
    EXPECT_NEAR(b.input, 0.7f, 1e-4f);
}

}  // namespace
}  // namespace vw
