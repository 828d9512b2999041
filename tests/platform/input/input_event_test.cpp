// Input events: every kind is written as the JSON that recordings hold (recordings already
// attached to bug reports must keep replaying), read back as the same event, and fed into
// Input as the call that reports itself to the tap as that same event.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/input/input_event_json.hpp"

namespace vw {
namespace {

using nlohmann::json;
using Kind = InputEvent::Kind;

struct Case {
    InputEvent event;
    const char* text;  // as a recording holds it
};

// Numbers a float holds exactly, so that the text compares as written.
const std::vector<Case>& every_kind() {
    static const std::vector<Case> cases = {
        {InputEvent::axis("Vertical", 0.75f), R"({"axis": "Vertical", "value": 0.75})"},
        {InputEvent::clear_axis("Horizontal"), R"({"clear_axis": "Horizontal"})"},
        {InputEvent::button("Fire2", true), R"({"button": "Fire2", "down": true})"},
        {InputEvent::tap_key("Escape"), R"({"key": "Escape"})"},
        {InputEvent::tilt({0.25f, -0.5f, -1}), R"({"tilt": [0.25, -0.5, -1]})"},
        {InputEvent::clear(), R"({"clear": true})"},
        {{.kind = Kind::key, .name = "Left Alt", .down = false},
         R"({"key": "Left Alt", "down": false})"},
        {{.kind = Kind::mouse_position, .pixels = {640, 360.5f}}, R"({"mouse": [640, 360.5]})"},
        {{.kind = Kind::mouse_button, .id = 2, .down = true},
         R"({"mouse_button": 2, "down": true})"},
        {{.kind = Kind::mouse_motion, .pixels = {3, -2}}, R"({"mouse_motion": [3, -2]})"},
        {{.kind = Kind::mouse_wheel, .wheel_ticks = {0, 1.5f}}, R"({"wheel": [0, 1.5]})"},
        {{.kind = Kind::pad_axis, .name = "leftx", .value = -0.375f},
         R"({"pad_axis": "leftx", "value": -0.375})"},
        {{.kind = Kind::pad_button, .name = "b", .down = true},
         R"({"pad_button": "b", "down": true})"},
        {{.kind = Kind::sensor, .g = {0, 1, -0.125f}}, R"({"sensor": [0, 1, -0.125]})"},
        {InputEvent::pointer(64, {80, 600}, true),
         R"({"pointer": 64, "at": [80, 600], "down": true})"},
        {{.kind = Kind::pointer_removed, .id = 3}, R"({"pointer_removed": 3})"},
        {{.kind = Kind::release}, R"({"release": true})"},
        {{.kind = Kind::focus, .down = false}, R"({"focus": false})"},
    };
    return cases;
}

TEST(InputEvent, EveryKindIsCovered) {
    std::set<Kind> kinds;
    for (const Case& c : every_kind()) kinds.insert(c.event.kind);
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(Kind::focus) + 1);  // focus is the last
}

TEST(InputEvent, EveryKindGoesToJsonAndBackUnchanged) {
    for (const Case& c : every_kind()) {
        SCOPED_TRACE(c.text);
        json written = {{"frame", 7}};
        write_input_event(c.event, written);
        json want = json::parse(c.text);
        want["frame"] = 7;
        EXPECT_EQ(written, want);

        InputEvent read;
        std::string why;
        ASSERT_EQ(read_input_event(written, read, why), InputEventRead::ok) << why;
        EXPECT_EQ(read, c.event);
    }
}

TEST(InputEvent, FeedingAnEventMakesTheCallThatReportsIt) {
    for (const Case& c : every_kind()) {
        SCOPED_TRACE(c.text);
        Input in;
        std::vector<InputEvent> heard;
        in.set_feed_tap([&](const InputEvent& e) { heard.push_back(e); });
        in.feed(c.event);
        // A call made inside another (releasing the devices on losing focus) is not heard.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.event);
    }
}

}  // namespace
}  // namespace vw
