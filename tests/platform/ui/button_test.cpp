/*
 * Loads small menu scenes into a headless world, plays clicks and touches on them and checks what
 * reaches a button's bound operations. A click goes from the button through its on_click binding
 * to a ClickProbe, whose list of calls the tests read back. Each touch runs a frame of its own, so
 * the state between a press and its release can be checked too.
 */
#include "platform/ui/button.hpp"

#include <gtest/gtest.h>

#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "ui_fixture.hpp"

namespace vw {

// Records every operation a button calls on it, with the argument it got.
class ClickProbe : public Component {
  public:
    // Kept in call order and never cleared, so comparing the whole list or its size catches a
    // second call as well as a missing one.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Number(float v) { calls.push_back(cat("Number:", v)); }
    void Count(int v) { calls.push_back(cat("Count:", v)); }
    void Word(std::string s) { calls.push_back("Word:" + s); }
    void Pick(GameObject* o) { calls.push_back("Pick:" + (o ? o->name() : std::string("null"))); }
};

// Scene bindings find these operations by text: the type before the dot, the name given here after
// it, as in ClickProbe.Hit. Renaming one means changing the JSON strings below as well.
VW_COMPONENT(ClickProbe) {
    t.op("Hit", &ClickProbe::Hit);
    t.op("Number", &ClickProbe::Number);
    t.op("Count", &ClickProbe::Count);
    t.op("Word", &ClickProbe::Word);
    t.op("Pick", &ClickProbe::Pick);
}

namespace {

// A 1280x720 canvas (the headless window's size, so canvas units are pixels). "Play" sits
// at the top left, 200x100 pixels from (100, 100); "Panel" may cover it.
std::string menu(const std::string& binding, const std::string& extra = "") {
    // The binding lands inside the on_click array, so it brings no comma. The extra text lands
    // after Play among the canvas's children, so it has to begin with one.
    return R"({"objects": [
      {"name": "Probe", "components": [{"type": "ClickProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
           {"type": "RectLayout", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
            "anchored_position": [100, -100], "size_delta": [200, 100]},
           {"type": "Image"},
           {"type": "Button", "on_click": [)" +
           binding + R"(]}]})" + extra + R"(]}]})";
}

const std::string kHit = R"({"target": {"ref": "Probe"}, "calls": "ClickProbe.Hit"})";
// Play covers x 100 to 300 and y 100 to 200: the first point is inside, the second 100 pixels past
// the right edge.
constexpr Vec2 kOnPlay{150, 150}, kOffPlay{400, 150};

TEST(Button, AClickCallsTheBoundOperationWithItsArgument) {
    struct Case {
        const char* binding;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"target": {"ref": "Probe"}, "calls": "ClickProbe.Hit"})", "Hit"},
        {R"({"target": {"ref": "Probe"}, "calls": "ClickProbe.Number", "with_number": 2.5})",
         "Number:2.5"},
        {R"({"target": {"ref": "Probe"}, "calls": "ClickProbe.Count", "with_number": 3})",
         "Count:3"},
        {R"({"target": {"ref": "Probe"}, "calls": "ClickProbe.Word", "with_text": "Town_Highway"})",
         "Word:Town_Highway"},
        {R"({"target": {"ref": "Probe"}, "calls": "ClickProbe.Pick", "with_object": {"ref": "Canvas/Play"}})",
         "Pick:Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Both ways a player clicks: through the button, and with a finger on its rect.
        for (bool by_pointer : {false, true}) {
            // A new world for each way of clicking, so the probe's list starts empty.
            test::UiWorld w;
            ASSERT_TRUE(w.load(menu(c.binding))) << w.errors().front();
            w.step();
            if (by_pointer)
                w.tap(kOnPlay);
            else
                ASSERT_TRUE(w.click("Canvas/Play"));
            EXPECT_EQ(w.component<ClickProbe>("Probe").calls, std::vector<std::string>{c.expect});
            EXPECT_TRUE(w.logged_errors().empty());
        }
    }
}

TEST(Button, OnlyAPressAndAReleaseBothOverItClick) {
    struct Case {
        const char* what;
        Vec2 down, up;
        bool clicks;
    };
    // Play's far corner is (300, 200), so a release at (290, 190) still counts although it is not
    // where the press was, and x = 301 misses by one pixel.
    const Case cases[] = {
        {"down and up over it", kOnPlay, {290, 190}, true},
        {"dragged off before the release", kOnPlay, kOffPlay, false},
        {"pressed elsewhere, released over it", kOffPlay, kOnPlay, false},
        {"just outside its right edge", {301, 150}, {301, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiWorld w;
        ASSERT_TRUE(w.load(menu(kHit)));
        w.step();
        w.touch(c.down, true);
        // The frame with the press has already run, so a button that fired on the press would show
        // here.
        EXPECT_TRUE(w.component<ClickProbe>("Probe").calls.empty())
            << "a press alone clicks nothing";
        w.touch(c.up, false);
        EXPECT_EQ(w.component<ClickProbe>("Probe").calls.size(), c.clicks ? 1u : 0u);
    }
}

TEST(Button, WhatIsDrawnOverItTakesThePress) {
    // A panel later in the hierarchy draws over the button and blocks it; a label does not.
    const std::string panel = R"(, {"name": "Panel", "components": [{"type": "Image"}]})";
    const std::string label =
        R"(, {"name": "Label", "components": [{"type": "Text", "text": "Hello"}]})";
    const std::string faded = R"(, {"name": "Gone", "components": [{"type": "Image"},
                                   {"type": "RectLayout", "alpha": 0}]})";
    struct Case {
        std::string extra;
        bool clicks;
    };
    for (const Case& c : {Case{panel, false}, Case{label, true}, Case{faded, true}}) {
        SCOPED_TRACE(c.extra);
        test::UiWorld w;
        ASSERT_TRUE(w.load(menu(kHit, c.extra)));
        w.step();
        w.tap(kOnPlay);
        EXPECT_EQ(w.component<ClickProbe>("Probe").calls.size(), c.clicks ? 1u : 0u);
    }
}

TEST(Button, ShowsPressedWhileHeldOverItAndDisabledWhenNotInteractable) {
    test::UiWorld w;
    ASSERT_TRUE(w.load(menu(kHit)));
    auto& b = w.component<Button>("Canvas/Play");
    w.step();
    // Reads the draw list anew on each call, so a frame has to run after a change before its
    // colour shows. Vertex 0 is the button's because its picture is all this scene draws.
    auto tint = [&] {  // the colour of the button's picture as drawn
        const UiVertex& v = w.drawn().vertices.at(0);
        return std::vector<int>{v.r, v.g, v.b, v.a};
    };
    EXPECT_EQ(tint(), (std::vector<int>{255, 255, 255, 255}));
    w.touch(kOnPlay, true);
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(tint(), (std::vector<int>{199, 199, 199, 255}));
    w.touch(kOffPlay, true);  // still held, but not over it
    EXPECT_FALSE(b.pressed());
    // Coming back with the finger still down presses it again, and the release then makes one
    // click even though the finger left in between.
    w.touch(kOnPlay, true);
    EXPECT_TRUE(b.pressed());
    w.touch(kOnPlay, false);
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(w.component<ClickProbe>("Probe").calls.size(), 1u);

    // The field is written directly and the next frame applies it. Disabled has the same 199 as
    // pressed and differs in alpha, 128 against 255.
    b.interactable = false;
    w.step();
    EXPECT_EQ(tint(), (std::vector<int>{199, 199, 199, 128}));
    w.tap(kOnPlay);
    EXPECT_EQ(w.component<ClickProbe>("Probe").calls.size(), 1u);
    EXPECT_FALSE(w.click("Canvas/Play"));
}

TEST(Button, TheCanvasSortedOnTopTakesThePress) {
    // Two full-screen buttons on two canvases: the higher sort order wins, whatever the
    // order in the scene.
    test::UiWorld w;
    // Top comes first in the scene, so by hierarchy order alone Under would draw later and take
    // the tap. Both call the same operation, and the text tells which one was hit.
    ASSERT_TRUE(w.load(R"({"objects": [
      {"name": "Probe", "components": [{"type": "ClickProbe"}]},
      {"name": "Top", "components": [{"type": "Canvas", "sort_order": 5}, {"type": "Image"},
         {"type": "Button", "on_click": [{"target": {"ref": "Probe"}, "calls": "ClickProbe.Word", "with_text": "top"}]}]},
      {"name": "Under", "components": [{"type": "Canvas"}, {"type": "Image"},
         {"type": "Button", "on_click": [{"target": {"ref": "Probe"}, "calls": "ClickProbe.Word", "with_text": "under"}]}]}
    ]})"));
    w.step();
    w.tap({640, 360});
    EXPECT_EQ(w.component<ClickProbe>("Probe").calls, std::vector<std::string>{"Word:top"});
}

}  // namespace
}  // namespace vw
