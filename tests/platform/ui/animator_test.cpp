#include "platform/ui/animator.hpp"

#include <gtest/gtest.h>

#include "platform/ui/rect_layout.hpp"
#include "ui_fixture.hpp"

namespace vw {
namespace {

// A loading cover: hidden at first; "transition" true slides it down into place while it
// fades in; false again (only from Covered) fades it out and hides it.
constexpr const char* kTransition = R"({"objects": [
  {"name": "Loading", "components": [{"type": "Canvas"}, {"type": "Animator", "states": [
     {"name": "Open"},
     {"name": "Covered", "when": [{"bool": "transition", "is": true}], "tracks": [
        {"target": "Cover", "property": "active", "curve": [[0, 1]]},
        {"target": "Cover", "property": "position_y", "curve": [[0, 720], [0.5, 0]]},
        {"target": "Cover", "property": "alpha", "curve": [[0, 0], [0.5, 1]]}]},
     {"name": "Revealed", "from": ["Covered"], "when": [{"bool": "transition", "is": false}], "tracks": [
        {"target": "Cover", "property": "alpha", "curve": [[0, 1], [0.4, 0]]},
        {"target": "Cover", "property": "active", "curve": [[0, 1], [0.39, 1], [0.4, 0]]}]}]}],
   "children": [{"name": "Cover", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 1]}]}]}
]})";

TEST(Animator, AParameterSwitchesTheStateAndItsClipMovesAndFades) {
    test::UiWorld w;
    ASSERT_TRUE(w.load(kTransition)) << w.errors().front();
    auto& a = w.component<Animator>("Loading");
    GameObject& cover = w.object("Loading").transform().find("Cover")->game_object();
    auto alpha = [&] { return cover.get_component<RectLayout>()->alpha; };

    w.step(5);
    EXPECT_EQ(a.state, "Open");  // "Revealed" holds too, but may only follow "Covered"
    EXPECT_FALSE(cover.active_self());

    a.set_bool("transition", true);
    w.step();  // entered after this frame's updates, at clip time 0
    EXPECT_EQ(a.state, "Covered");
    EXPECT_TRUE(cover.active_self());
    EXPECT_FLOAT_EQ(cover.transform().local_position().y, 720);
    EXPECT_FLOAT_EQ(alpha(), 0);
    w.step(10);  // 0.2 s in: two fifths of the way
    EXPECT_NEAR(cover.transform().local_position().y, 432, 1e-3);
    EXPECT_NEAR(alpha(), 0.4f, 1e-5);
    w.step(40);  // the clip ended and holds its last keys
    EXPECT_FLOAT_EQ(cover.transform().local_position().y, 0);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_EQ(a.state, "Covered");

    a.set_bool("transition", false);
    w.step(11);  // 0.2 s into the reveal
    EXPECT_EQ(a.state, "Revealed");
    EXPECT_NEAR(alpha(), 0.5f, 1e-5);
    EXPECT_TRUE(cover.active_self());
    w.step(10);
    EXPECT_FALSE(cover.active_self());
}

TEST(Animator, AClipOnUnscaledTimePlaysThroughAPause) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        test::UiWorld w;
        ASSERT_TRUE(w.load(R"({"objects": [{"name": "Pulse", "components": [{"type": "Animator",
            "unscaled_time": )" +
                           std::string(unscaled ? "true" : "false") +
                           R"(, "states": [{"name": "Beat",
            "loop": true, "tracks": [{"property": "scale", "curve": [[0, 1], [1, 2]]}]}]}]}]})"));
        w.engine().time().set_time_scale(0);
        w.step(26);  // 0.5 s of real time
        EXPECT_NEAR(w.object("Pulse").transform().local_scale().x, unscaled ? 1.5f : 1.0f, 1e-5);
        w.step(30);  // looped past its end
        EXPECT_NEAR(w.object("Pulse").transform().local_scale().y, unscaled ? 1.1f : 1.0f, 1e-4);
    }
}

TEST(Animator, ATrackNamingNoChildIsReported) {
    test::UiWorld w;
    ASSERT_TRUE(
        w.load(R"({"objects": [{"name": "Bar", "components": [{"type": "Animator", "states": [
        {"name": "Shown", "tracks": [{"target": "Fill", "property": "alpha", "curve": [[0, 1]]}]}]}]}]})"));
    w.step();
    ASSERT_EQ(w.logged_errors().size(), 1u);
    EXPECT_NE(
        w.logged_errors()[0].find("Bar/Animator: state \"Shown\" track [0]: no child \"Fill\""),
        std::string::npos)
        << w.logged_errors()[0];
}

}  // namespace
}  // namespace vw
