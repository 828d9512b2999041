#pragma once
// One thing fed into the input: a scripted axis or button, a key, a tilt, or a report of the
// window's devices. The window, input scripts, recorded sessions, the monkey and the
// wanderer all speak it; Input::feed() applies one, and every feeding call of Input is
// reported to its feed tap as one.
//
// As JSON (input scripts and recordings, input_event_json.hpp), one object per event, the
// event's own key naming its kind; the caller adds when it happens ("t" or "frame"):
//   {"axis": "Vertical", "value": 1}         {"clear_axis": "Vertical"}
//   {"button": "Fire2", "down": true}        {"clear": true}
//   {"key": "Escape"}  (a tap)               {"key": "W", "down": true}
//   {"tilt": [0.3, 0, -1]}                   {"sensor": [0, 0, -1]}
//   {"mouse": [640, 360]}                    {"mouse_button": 0, "down": true}
//   {"mouse_motion": [3, -1]}                {"wheel": [0, 1]}
//   {"pad_axis": "leftx", "value": -0.4}     {"pad_button": "b", "down": true}
//   {"pointer": 1, "at": [80, 600], "down": true}
//   {"pointer_removed": 1}                   {"release": true}
//   {"focus": false}
#include <string>

#include "platform/core/math.hpp"

namespace vw {

struct InputEvent {
    enum class Kind {
        // scripts, tests, the autopilot
        axis,
        clear_axis,
        button,
        tap_key,
        tilt,
        clear,
        // the window's devices
        key,
        mouse_position,
        mouse_button,
        mouse_motion,
        mouse_wheel,
        pad_axis,
        pad_button,
        sensor,
        pointer,
        pointer_removed,
        release,
        focus,
    };
    Kind kind = Kind::clear;
    std::string name{};  // axis, button, key or gamepad control (SDL's name)
    int id = 0;          // mouse button (0 left, 1 right, 2 middle) or pointer
    bool down = false;   // buttons, keys, pointers; focus: the window has the player
    float value = 0;     // axis; gamepad axis -1..1, y down
    Vec2 pixels{};       // mouse position or motion, pointer position (window pixels, y down)
    Vec2 wheel_ticks{};  // y away from the player
    Vec3 g{};            // tilt or sensor acceleration, in g (device axes)

    bool operator==(const InputEvent&) const = default;

    static InputEvent axis(std::string name, float value) {
        return {.kind = Kind::axis, .name = std::move(name), .value = value};
    }
    static InputEvent clear_axis(std::string name) {
        return {.kind = Kind::clear_axis, .name = std::move(name)};
    }
    static InputEvent button(std::string name, bool down) {
        return {.kind = Kind::button, .name = std::move(name), .down = down};
    }
    static InputEvent tap_key(std::string name) {
        return {.kind = Kind::tap_key, .name = std::move(name)};
    }
    static InputEvent tilt(Vec3 g) { return {.kind = Kind::tilt, .g = g}; }
    static InputEvent clear() { return {.kind = Kind::clear}; }
    static InputEvent pointer(int id, Vec2 pixels, bool down) {
        return {.kind = Kind::pointer, .id = id, .down = down, .pixels = pixels};
    }
};

}  // namespace vw
