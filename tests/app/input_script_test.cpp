/*
 * Tests the input script in two stages: parse() turning JSON text into events or an error, and
 * feed() handing due events to the world before a frame runs. The feeding tests share a fixture
 * whose frame() pairs one feed with one step; a second fixture on top of it loads a menu and
 * writes one-click scripts. ClickLog sits on the menu's root object and records what the buttons
 * call, so a click is judged by its effects.
 */
#include "app/input_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text.hpp"
#include "support/test_world.hpp"

namespace vw {

// Records the operations buttons run on it, with their bound arguments.
class ClickLog : public Component {
  public:
    // In call order, so a test can check the order of a button's bindings as well as their
    // arguments.
    std::vector<std::string> calls;

    void Hit() { calls.push_back("Hit"); }
    void Pick(std::string scene) { calls.push_back("Pick:" + scene); }
    void Level(float n) { calls.push_back(cat("Level:", n)); }
    void Choose(GameObject* o) { calls.push_back(cat("Choose:", o ? o->name() : "null")); }
    void Back(std::string from) { calls.push_back("Back:" + from); }
};

// These names are what the menu's bindings and the scripts use, as in ClickLog.Pick. No operation
// called Nothing may be added: the broken button counts on that name being unknown.
VW_COMPONENT(ClickLog) {
    t.op("Hit", &ClickLog::Hit);
    t.op("Pick", &ClickLog::Pick);
    t.op("Level", &ClickLog::Level);
    t.op("Choose", &ClickLog::Choose);
    t.op("Back", &ClickLog::Back);
}

namespace {

using test::TestWorld;

// ---- parsing ---------------------------------------------------------------------------

struct BadScript {
    std::string text;
    // Pieces of the message, all of which must appear; the rest of the wording is free to change.
    std::vector<std::string> mentions;
};

TEST(InputScriptParse, BadScriptsNameTheEventAndWhatIsWrong) {
    // The size case is 33 * 1048576 spaces plus two brackets, 34603010 bytes, against a limit of
    // 32 * 1048576 = 33554432. The two largest frame numbers are the highest signed and unsigned
    // 64-bit values. The deep cases put 50,000 opening brackets under "with" and under "where", so
    // both places are held to the depth limit.
    const std::vector<BadScript> cases = {
        {R"(not json)", {"run.json", "list of events"}},
        // Malformed JSON says where, with line and column.
        {"[\n  {\"t\": 0, \"key\": \"Escape\"}\n  {\"t\": 1}]",
         {"run.json: the input script is not valid: malformed JSON at line 3, column 3"}},
        // Past a float, 1e39 became an infinite axis; past 64 bits, a frame broke the order.
        {R"([{"t": 0, "axis": "Vertical", "value": 1e39}])", {"event [0]", "\"value\""}},
        {R"([{"frame": 1, "mouse": [1e39, 0]}])", {"event [0]", "\"mouse\" must be [x, y]"}},
        {R"([{"t": 0, "tilt": [0, -1e39, 0]}])", {"event [0]", "\"tilt\""}},
        {R"([{"frame": 9223372036854775807, "key": "Escape"}])",
         {"event [0]", "\"frame\" must be a whole number from 0 to 50000000000000"}},
        {R"([{"frame": 18446744073709551615, "key": "Escape"}])", {"event [0]", "\"frame\""}},
        {"[{\"t\": 0, \"click\": {\"calls\": \"A.B\", \"with\": " + std::string(50'000, '[') +
             std::string(50'000, ']') + "}}]",
         {"run.json", "nested deeper than 64 levels"}},
        {"[{\"t\": 0, \"click\": {\"calls\": \"A.B\", \"where\": {\"T.f\": " +
             std::string(50'000, '[') + std::string(50'000, ']') + "}}}]",
         {"run.json", "nested deeper than 64 levels"}},
        {std::string(33u << 20, ' ') + "[]",
         {"run.json: is 34603010 bytes, more than the 33554432"}},
        {R"({"t": 0, "key": "Escape"})", {"run.json", "list of events"}},
        {R"([5])", {"event [0]", "object"}},
        {R"([{"key": "Escape"}])", {"event [0]", "\"t\" or \"frame\""}},
        {R"([{"t": 0, "key": "Escape"}, {"t": -1, "key": "Escape"}])", {"event [1]", "\"t\""}},
        {R"([{"t": "soon", "key": "Escape"}])", {"event [0]", "\"t\""}},
        {R"([{"t": 1e300, "key": "Escape"}])", {"event [0]", "\"t\""}},
        {R"([{"frame": 1.5, "key": "Escape"}])", {"event [0]", "\"frame\""}},
        {R"([{"frame": -2, "key": "Escape"}])", {"event [0]", "\"frame\""}},
        {R"([{"t": 0}])", {"event [0]", "axis, button, key, tilt or click"}},
        {R"([{"t": 0, "axis": "Vertical"}])", {"event [0]", "\"value\""}},
        {R"([{"t": 0, "axis": "Vertical", "value": "full"}])", {"event [0]", "\"value\""}},
        {R"([{"t": 0, "axis": 3, "value": 1}])", {"event [0]", "\"axis\""}},
        {R"([{"t": 0, "button": "Fire2"}])", {"event [0]", "\"down\""}},
        {R"([{"t": 0, "button": "Fire2", "down": 1}])", {"event [0]", "\"down\""}},
        {R"([{"t": 0, "key": "Escape", "down": "yes"}])", {"event [0]", "\"down\""}},
        {R"([{"t": 0, "key": 27}])", {"event [0]", "\"key\""}},
        {R"([{"t": 0, "tilt": [0.3, 0]}])", {"event [0]", "\"tilt\""}},
        {R"([{"t": 0, "tilt": "left"}])", {"event [0]", "\"tilt\""}},
        {R"([{"t": 0, "click": 3}])", {"event [0]", "\"click\""}},
        {R"([{"t": 0, "click": ""}])", {"event [0]", "\"click\""}},
        {R"([{"t": 0, "click": {"with": 1}}])", {"event [0]", "\"calls\""}},
        {R"([{"t": 0, "click": {"calls": 3}}])", {"event [0]", "\"calls\""}},
        {R"([{"t": 0, "click": {"calls": "A.B", "where": ["Text.text"]}}])",
         {"event [0]", "\"where\""}},
        // Anything but true/false would quietly make the click required.
        {R"([{"t": 0, "click": "Menu/Play", "optional": "yes"}])", {"event [0]", "\"optional\""}},
        {R"([{"t": 9, "autopilot": false}])", {"event [0]", "autopilot"}},
        {R"([{"t": 9, "autopilot": "on"}])", {"event [0]", "autopilot"}},
    };
    for (const BadScript& c : cases) {
        // Cut short because the largest case is over 34 million characters, which would bury the
        // failure message.
        SCOPED_TRACE(c.text.substr(0, 200));
        InputScript s;
        std::string error;
        // A text that parses ends the whole test here, since there is no message left to check.
        ASSERT_FALSE(s.parse(c.text, "run.json", error));
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

TEST(InputScriptParse, MissingFileIsNamed) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.load("/nonexistent/run.json", error));
    EXPECT_NE(error.find("/nonexistent/run.json"), std::string::npos) << error;
}

// ---- feeding ---------------------------------------------------------------------------

// Plays `script` as the runner does: due events are fed, then the frame runs.
class InputScriptFeed : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(w.load(R"({"objects": []})")) << w.errors().front(); }

    // Returns void because ASSERT_TRUE needs it. Calling it again parses into the same s, and the
    // click tests rely on that dropping the earlier script and its failure.
    void start(const std::string& script) {
        std::string error;
        ASSERT_TRUE(s.parse(script, "run.json", error)) << error;
    }
    // Runs frame w.engine().time().frame_count() + 1.
    bool frame() {
        // Fed before the step, so the frame about to run sees the input; the other way round an
        // event would show a frame late.
        bool ok = s.feed(w.host());
        // Runs even when the feed failed, so frames keep counting and later events still come due.
        w.step();
        return ok;
    }

    TestWorld w;
    InputScript s;
};

TEST_F(InputScriptFeed, EventsReachInputOnTheFrameTheirTimeOrNumberSays) {
    // Frame N runs from t = (N-1)/50 to N/50: an event at t is in the frame that begins then.
    // Listed out of order on purpose; events of one moment keep their order in the file.
    start(R"([
        {"t": 0.5, "axis": "Vertical", "value": 1},
        {"t": 0, "axis": "Horizontal", "value": -0.5},
        {"frame": 3, "button": "Fire2", "down": true},
        {"frame": 6, "button": "Fire2", "down": false},
        {"t": 0.1, "key": "Escape"},
        {"frame": 8, "key": "Space", "down": true},
        {"frame": 10, "key": "Space", "down": false},
        {"t": 0.2, "tilt": [0.3, 0, 0]},
        {"t": 0.06, "axis": "Gas", "value": 0.5},
        {"frame": 4, "axis": "Gas", "value": 0.25}
    ])");
    EXPECT_EQ(s.size(), 10u);
    // Times worked out: 0.06 * 50 = 3 frames gone, so frame 4; 0.1 gives frame 6, 0.2 frame 11 and
    // 0.5 frame 26. Thirty frames go past the last event, which shows that held values stay.
    for (int f = 1; f <= 30; ++f) {
        SCOPED_TRACE(cat("frame ", f));
        ASSERT_TRUE(frame());
        ASSERT_EQ(w.engine().time().frame_count(), f);
        const Input& in = w.input();
        EXPECT_EQ(in.get_axis("Vertical"), f >= 26 ? 1.0f : 0.0f);
        EXPECT_EQ(in.get_axis("Horizontal"), -0.5f);
        // Both Gas events fall in frame 4. The one given by number comes later in the file, so its
        // 0.25 wins over 0.5.
        EXPECT_EQ(in.get_axis("Gas"), f >= 4 ? 0.25f : 0.0f);
        // Held from the down event's frame up to, but not including, the up event's: 3, 4 and 5.
        // The press and release edges below last one frame.
        EXPECT_EQ(in.get_button("Fire2"), f >= 3 && f <= 5);
        EXPECT_EQ(in.get_button_down("Fire2"), f == 3);
        EXPECT_EQ(in.get_button_up("Fire2"), f == 6);
        // A key without "down" is a tap: down, and pressed, for exactly one frame.
        EXPECT_EQ(in.get_key_down("Escape"), f == 6);
        EXPECT_EQ(in.get_key("Escape"), f == 6);
        EXPECT_EQ(in.get_key("Space"), f >= 8 && f <= 9);
        EXPECT_EQ(in.get_key_down("Space"), f == 8);
        EXPECT_EQ(in.get_key_up("Space"), f == 10);
        EXPECT_EQ(in.acceleration().x, f >= 11 ? 0.3f : 0.0f);
    }
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(s.failed());
}

// A scene of buttons that all report to Menu's ClickLog.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"type": "ClickLog"}], "children": [
    {"name": "Play", "components": [{"type": "Button", "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Hit"},
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Pick", "with_text": "second"}]}]},
    {"name": "Town", "components": [{"type": "Text", "text": "Town_Highway"},
        {"type": "Button", "on_click": [
            {"target": {"ref": "Menu"}, "calls": "ClickLog.Pick", "with_text": "Town_Highway"}]}]},
    {"name": "Desert", "components": [{"type": "Text", "text": "Desert_Highway"},
        {"type": "Button", "on_click": [
            {"target": {"ref": "Menu"}, "calls": "ClickLog.Pick", "with_text": "Desert_Highway"}]}]},
    {"name": "Cheap", "components": [{"type": "Slider", "value": 123.4},
        {"type": "Button", "on_click": [
            {"target": {"ref": "Menu"}, "calls": "ClickLog.Level", "with_number": 1000.1}]}]},
    {"name": "Dear", "components": [{"type": "Slider", "value": 2},
        {"type": "Button", "on_click": [
            {"target": {"ref": "Menu"}, "calls": "ClickLog.Level", "with_number": 2}]}]},
    {"name": "Paints", "children": [{"name": "RedPaint"}, {"name": "BluePaint"}]},
    {"name": "Red", "components": [{"type": "Button", "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Choose",
         "with_object": {"ref": "Menu/Paints/RedPaint"}}]}]},
    {"name": "Blue", "components": [{"type": "Button", "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Choose",
         "with_object": {"ref": "Menu/Paints/BluePaint"}}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Button", "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Back", "with_text": "hidden"}]}]},
    {"name": "Off", "components": [{"type": "Button", "enabled": false, "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Back", "with_text": "off"}]}]},
    {"name": "Locked", "components": [{"type": "Button", "interactable": false, "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Back", "with_text": "locked"}]}]},
    {"name": "Fallback", "components": [{"type": "Button", "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Back", "with_text": "fallback"}]}]},
    {"name": "Label", "components": [{"type": "Text", "text": "Options"}]},
    {"name": "Broken", "components": [{"type": "Button", "on_click": [
        {"target": {"ref": "Menu"}, "calls": "ClickLog.Nothing"}]}]}
  ]}
]})";

class InputScriptClick : public InputScriptFeed {
  protected:
    void SetUp() override { ASSERT_TRUE(w.load(kMenu)) << w.errors().front(); }
    const std::vector<std::string>& calls() { return w.component<ClickLog>("Menu").calls; }
    // One click event in the first frame; returns whether the script went on without failing.
    bool click(const std::string& click, bool optional = false) {
        // click is JSON already, so a path brings its own quotes and an object its braces. With
        // optional the text becomes [{"frame": 1, "click": "Play", "optional": true}]. Later
        // clicks in one test still say frame 1 though the world has moved on; they count on an
        // overdue event being fed at the next chance.
        start(cat(R"([{"frame": 1, "click": )", click, optional ? R"(, "optional": true})" : "}",
                  "]"));
        return frame();
    }
};

TEST_F(InputScriptClick, FindTheButtonByPathOrByWhatItCallsAndRunEveryBinding) {
    struct Case {
        const char* click;
        std::vector<std::string> calls;
    };
    // Buttons are searched in scene order. Pick alone stops at Play, which runs both its bindings,
    // hence the Hit; Pick with Desert_Highway passes over Play and Town. A "where" looks at fields
    // beside the button, not at the bound argument: a slider at 123.4 finds Cheap, whose binding
    // then passes 1000.1. Back skips Hidden, Off and Locked, which come before Fallback.
    const std::vector<Case> cases = {
        {R"("Menu/Play")", {"Hit", "Pick:second"}},
        {R"("Play")", {"Hit", "Pick:second"}},
        {R"({"calls": "ClickLog.Pick"})", {"Hit", "Pick:second"}},
        {R"({"calls": "ClickLog.Pick", "with": "Desert_Highway"})", {"Pick:Desert_Highway"}},
        {R"({"calls": "ClickLog.Pick", "where": {"Text.text": "Town_Highway"}})",
         {"Pick:Town_Highway"}},
        {R"({"calls": "ClickLog.Level", "with": 2})", {"Level:2"}},
        // Bound numbers and fields are floats; the script's decimals must still match them.
        {R"({"calls": "ClickLog.Level", "with": 1000.1})", {"Level:1000.1"}},
        {R"({"calls": "ClickLog.Level", "where": {"Slider.value": 123.4}})", {"Level:1000.1"}},
        {R"({"calls": "ClickLog.Choose", "with": "BluePaint"})", {"Choose:BluePaint"}},
        // Inactive, disabled and locked buttons are passed over.
        {R"({"calls": "ClickLog.Back"})", {"Back:fallback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        // The world is kept between cases, so the log would otherwise still hold the last case's
        // calls.
        w.component<ClickLog>("Menu").calls.clear();
        w.clear_log();
        EXPECT_TRUE(click(c.click));
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(w.logged_errors(), std::vector<std::string>{});
    }
}

TEST_F(InputScriptClick, AClickThatFindsNoActiveButtonFailsTheScriptUnlessOptional) {
    struct Case {
        const char* click;
        const char* mention;
    };
    // The reasons differ, but all end in no match. Back with "locked" names a binding that exists,
    // on a button that is not interactable; 7 is a number where Pick's bindings hold text. The
    // last three ask for an Image the candidates lack, a component Nope that nothing here has, and
    // a field Text does not have.
    const std::vector<Case> cases = {
        {R"("Menu/Nowhere")", "Menu/Nowhere"},
        {R"("Menu/Label")", "Menu/Label"},    // an object, but no button
        {R"("Menu/Hidden")", "Menu/Hidden"},  // inactive object
        {R"("Menu/Off")", "Menu/Off"},        // disabled button
        {R"("Menu/Locked")", "Menu/Locked"},  // not interactable
        {R"({"calls": "ClickLog.Missing"})", "ClickLog.Missing"},
        {R"({"calls": "ClickLog.Back", "with": "locked"})", "locked"},
        {R"({"calls": "ClickLog.Pick", "with": 7})", "with"},
        {R"({"calls": "ClickLog.Pick", "where": {"Text.text": "Mountain"}})", "Mountain"},
        {R"({"calls": "ClickLog.Pick", "where": {"Image.sprite": "x"}})", "where"},
        {R"({"calls": "ClickLog.Pick", "where": {"Nope.text": "Town_Highway"}})", "where"},
        {R"({"calls": "ClickLog.Pick", "where": {"Text.nope": "Town_Highway"}})", "where"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        w.clear_log();
        EXPECT_FALSE(click(c.click));
        EXPECT_TRUE(s.failed());
        // Fatal, because the next line reads the first entry; it also pins a failure to a single
        // report.
        ASSERT_EQ(w.logged_errors().size(), 1u);
        const std::string& line = w.logged_errors()[0];
        EXPECT_NE(line.find("run.json: event [0]"), std::string::npos) << line;
        EXPECT_NE(line.find(c.mention), std::string::npos) << line;

        w.clear_log();
        // The same search again, now allowed to find nothing. The new parse has to forget the
        // failure above for this to pass.
        EXPECT_TRUE(click(c.click, /*optional=*/true));
        EXPECT_FALSE(s.failed());
        EXPECT_EQ(w.logged_errors(), std::vector<std::string>{});
        // The call log is not cleared in this loop, so this covers both attempts and the cases
        // before.
        EXPECT_EQ(calls(), std::vector<std::string>{});
    }
}

TEST_F(InputScriptClick, AButtonWhoseBindingNamesNothingFailsTheScriptEvenWhenOptional) {
    // Optional excuses a button that is not found. Here the button is found and active, but its
    // binding names an operation ClickLog does not register, so the failure stands.
    EXPECT_FALSE(click(R"("Menu/Broken")", /*optional=*/true));
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(w.logged_errors().size(), 1u);
}

TEST_F(InputScriptClick, AFailedClickDoesNotStopTheEventsAfterIt) {
    // Frame 1 fails; frame 2 holds a click and an axis, which shows that both kinds of event still
    // get through.
    start(R"([{"frame": 1, "click": "Menu/Nowhere"},
              {"frame": 2, "click": "Menu/Play"},
              {"frame": 2, "axis": "Vertical", "value": 1}])");
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());  // stays failed, so the run's status says so
    EXPECT_EQ(calls(), (std::vector<std::string>{"Hit", "Pick:second"}));
    EXPECT_EQ(w.input().get_axis("Vertical"), 1.0f);
    // Finished and failed are separate: the script ran to its end although one click failed.
    EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace vw
