/*
 * Gathers what devices and scripts feed in and turns it into the state that game code reads.
 * Feeding calls update named controls at once but only note presses, releases and mouse motion;
 * advance() publishes those for one frame, then derives the keyboard and stick axes and the
 * emulated tilt from them. Reads combine the sources, with scripted axes and tilt ahead of the
 * devices. Each feeding method opens with a Tapped object, which reports the call to the tap
 * before it takes effect.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/time.hpp"

namespace vw {

namespace {

using Source = Input::Source;
using Id = Input::ControlId;
using Kind = InputEvent::Kind;

// Other controls that count as the same button. Read on every query, so a device held
// while a script presses the same button still reads as one button.
struct Alias {
    Id of;
    // An entry may fill fewer than three places; any_control() skips an empty name.
    std::array<Id, 3> from;
};
// These work one way: asking for key "Escape" accepts pad "b", but asking for pad "b" does not
// accept Escape.
constexpr Alias kAliases[] = {
    {{Source::named, "Fire2"},
     {{{Source::key, "Left Alt"}, {Source::key, "Mouse 1"}, {Source::pad, "x"}}}},
    {{Source::key, "Escape"},
     {{{Source::key, "AC Back"}, {Source::pad, "b"}, {Source::pad, "back"}}}},
};

const Alias* alias_of(Id id) {
    for (const Alias& a : kAliases)
        if (a.of.source == id.source && a.of.name == id.name) return &a;
    return nullptr;
}

struct AxisKeys {
    std::string_view name;
    std::array<Id, 3> positive, negative;
    std::string_view stick;
    float stick_sign;  // SDL's sticks point y down; "Vertical" is up
};
// An entry's position is also its index in device_axes_, so both need the same order and length,
// and the loops that count to 2 must follow.
constexpr AxisKeys kDeviceAxes[] = {
    {"Vertical",
     {{{Source::key, "W"}, {Source::key, "Up"}, {Source::pad, "dpup"}}},
     {{{Source::key, "S"}, {Source::key, "Down"}, {Source::pad, "dpdown"}}},
     "lefty",
     -1},
    {"Horizontal",
     {{{Source::key, "D"}, {Source::key, "Right"}, {Source::pad, "dpright"}}},
     {{{Source::key, "A"}, {Source::key, "Left"}, {Source::pad, "dpleft"}}},
     "leftx",
     1},
};

// Gives -1 for other names, which get_axis() then tries as mouse axes and scripted buttons.
int device_axis_index(std::string_view name) {
    for (int i = 0; i < 2; ++i)
        if (kDeviceAxes[i].name == name) return i;
    return -1;
}

// Indexed by button number. The names are stored as keys, which is how the "Fire2" alias finds
// "Mouse 1".
constexpr std::string_view kMouseButtons[] = {"Mouse 0", "Mouse 1", "Mouse 2", "Mouse 3",
                                              "Mouse 4"};

// Compares size without sign and returns the signed value. On a tie the first argument wins, so
// keys beat a stick pushed equally far the other way.
float larger(float a, float b) {
    return std::abs(a) >= std::abs(b) ? a : b;
}

// Travel beyond the zone starts again from 0, so there is no jump at its edge: with a zone of 0.2,
// 0.6 gives 0.5 and -0.1 gives 0.
float dead_zone(float v) {
    float m = std::abs(v);
    if (m <= Input::kStickDeadZone) return 0;
    // Rescaled so that the stick still reaches 1 at full travel.
    return std::copysign(std::min(1.0f, (m - Input::kStickDeadZone) / (1 - Input::kStickDeadZone)),
                         v);
}

}  // namespace

// ---- controls ---------------------------------------------------------------------------

const Input::Control* Input::find(Source source, std::string_view name) const {
    // A control exists only once it has been fed, so callers must take nullptr as released or
    // centred.
    for (const Control& c : controls_)
        if (c.source == source && c.name == name) return &c;
    return nullptr;
}

// Adds the control on first use. That can reallocate controls_, so a returned reference must not
// be kept across another call that may add one.
Input::Control& Input::control(Source source, std::string_view name) {
    for (Control& c : controls_)
        if (c.source == source && c.name == name) return c;
    controls_.push_back({source, std::string(name)});
    return controls_.back();
}

// Only a change of state leaves an edge, so a repeated "down" is no second press. Edges stay set
// until advance(), so a press and release in between both survive.
void Input::hold(Source source, std::string_view name, bool down) {
    Control& c = control(source, name);
    if (down && !c.held) c.went_down = true;
    if (!down && c.held) c.went_up = true;
    c.held = down;
}

// Tests the control itself, then its aliases. Aliases of aliases are not followed.
bool Input::any_control(Id id, bool (*test)(const Control&)) const {
    auto one = [&](Id i) {
        const Control* c = i.name.empty() ? nullptr : find(i.source, i.name);
        return c && test(*c);
    };
    if (one(id)) return true;
    if (const Alias* a = alias_of(id))
        for (Id from : a->from)
            if (one(from)) return true;
    return false;
}

// A tap between two frames counts as held for its frame.
bool Input::held(Id id) const {
    return any_control(id, [](const Control& c) { return c.held || c.down; });
}
bool Input::any_down(Id id) const {
    return any_control(id, [](const Control& c) { return c.down; });
}
bool Input::any_up(Id id) const {
    return any_control(id, [](const Control& c) { return c.up; });
}

float Input::pad_axis(std::string_view name) const {
    const Control* c = find(Source::pad, name);
    return c ? c->value : 0.0f;
}

// ---- reading ----------------------------------------------------------------------------

float Input::get_axis(std::string_view name) const {
    const Control* c = find(Source::named, name);
    // axis_set decides, not the value, so a scripted 0 still silences the devices.
    if (c && c->axis_set) return c->value;
    if (int i = device_axis_index(name); i >= 0)
        return larger(device_axes_[i].smoothed, device_axes_[i].stick);
    if (name == "Mouse X") return mouse_axes_.x;
    if (name == "Mouse Y") return mouse_axes_.y;
    if (name == "Mouse ScrollWheel") return wheel_axes_.y;
    // Other names read as a scripted button, 1 or 0; aliases are not consulted here.
    return c && (c->held || c->down) ? 1.0f : 0.0f;
}

// Differs from get_axis() only for the two device axes, where it takes the keys before smoothing.
// The other names have no smoothed form.
float Input::get_axis_raw(std::string_view name) const {
    if (int i = device_axis_index(name); i >= 0) {
        const Control* c = find(Source::named, name);
        if (c && c->axis_set) return c->value;
        return larger(device_axes_[i].keys, device_axes_[i].stick);
    }
    return get_axis(name);
}

bool Input::get_button(std::string_view name) const {
    return held({Source::named, name});
}
bool Input::get_button_down(std::string_view name) const {
    return any_down({Source::named, name});
}
bool Input::get_button_up(std::string_view name) const {
    return any_up({Source::named, name});
}
bool Input::get_key(std::string_view name) const {
    return held({Source::key, name});
}
bool Input::get_key_down(std::string_view name) const {
    return any_down({Source::key, name});
}
bool Input::get_key_up(std::string_view name) const {
    return any_up({Source::key, name});
}

// Scripted tilt comes first, then the sensor, then the emulated tilt.
Vec3 Input::acceleration() const {
    if (scripted_tilt_) return *scripted_tilt_;
    if (sensor_tilt_) return *sensor_tilt_;
    float x = emulated_tilt_.x, y = emulated_tilt_.y;
    // z completes a vector of length 1 g pointing into the screen: a tilt of x = 0.5, y = 0 gives
    // z of about -0.87.
    return {x, y, -std::sqrt(std::max(0.0f, 1 - x * x - y * y))};
}

// ---- feeding ----------------------------------------------------------------------------

void Input::set_axis(std::string_view name, float value) {
    // Must be a named local that lives to the end of the method: while it exists, feeding calls
    // made further in are not reported a second time.
    Tapped t(*this, [&] { return InputEvent::axis(std::string(name), value); });
    Control& c = control(Source::named, name);
    c.value = value;
    c.axis_set = true;
}

void Input::clear_axis(std::string_view name) {
    Tapped t(*this, [&] { return InputEvent::clear_axis(std::string(name)); });
    // Searches instead of calling control(), so clearing an axis that was never set adds no entry.
    for (Control& c : controls_)
        if (c.source == Source::named && c.name == name) {
            c.axis_set = false;
            c.value = 0;
        }
}

void Input::set_button(std::string_view name, bool down) {
    Tapped t(*this, [&] { return InputEvent::button(std::string(name), down); });
    hold(Source::named, name, down);
}
void Input::set_key(std::string_view name, bool down) {
    Tapped t(*this, [&] {
        return InputEvent{.kind = Kind::key, .name = std::string(name), .down = down};
    });
    hold(Source::key, name, down);
}
void Input::set_gamepad_button(std::string_view name, bool down) {
    Tapped t(*this, [&] {
        return InputEvent{.kind = Kind::pad_button, .name = std::string(name), .down = down};
    });
    hold(Source::pad, name, down);
}
void Input::set_gamepad_axis(std::string_view name, float value) {
    Tapped t(*this, [&] {
        return InputEvent{.kind = Kind::pad_axis, .name = std::string(name), .value = value};
    });
    // Stored as reported, apart from the clamp; advance() applies the dead zone and the sign.
    control(Source::pad, name).value = std::clamp(value, -1.0f, 1.0f);
}

void Input::tap_key(std::string_view name) {
    Tapped t(*this, [&] { return InputEvent::tap_key(std::string(name)); });
    Control& c = control(Source::key, name);
    // Sets both edges without touching held. A key already held is left alone, or it would report
    // a release while still down.
    if (!c.held) c.went_down = c.went_up = true;
}

void Input::clear() {
    Tapped t(*this, [&] { return InputEvent::clear(); });
    for (Control& c : controls_) {
        if (c.source != Source::named) continue;
        c.value = 0;
        c.axis_set = false;
        // Leaves a release edge, so a reader waiting for the button to come up sees it in the next
        // frame.
        if (c.held) c.went_up = true;
        c.held = false;
    }
    scripted_tilt_.reset();
}

void Input::set_acceleration(Vec3 g) {
    Tapped t(*this, [&] { return InputEvent::tilt(g); });
    scripted_tilt_ = g;
}

void Input::set_sensor_acceleration(Vec3 g) {
    Tapped t(*this, [&] { return InputEvent{.kind = Kind::sensor, .g = g}; });
    sensor_tilt_ = g;
}

void Input::release_devices() {
    Tapped t(*this, [&] { return InputEvent{.kind = Kind::release}; });
    for (Control& c : controls_) {
        if (c.source == Source::named) continue;
        if (c.held) c.went_up = true;
        c.held = false;
        // Centres the sticks as well, since their positions live in value.
        c.value = 0;
    }
    // Otherwise the next mouse move would press pointer 0 again, as set_mouse_position() passes
    // this flag on.
    mouse_left_ = false;
    // Walks pointers_ while calling set_pointer(), so that call must not add to or remove from
    // this list.
    for (const Pointer& p : pointers_)
        if (p.down) set_pointer(p.id, p.position, false);
}

void Input::set_focus(bool focused) {
    Tapped t(*this, [&] { return InputEvent{.kind = Kind::focus, .down = focused}; });
    // Nested inside this call's Tapped, so a recording holds one focus event, and feeding that
    // event back releases the devices again.
    if (!focused) release_devices();
}

void Input::set_mouse_position(Vec2 pixels) {
    Tapped t(*this, [&] { return InputEvent{.kind = Kind::mouse_position, .pixels = pixels}; });
    if (mouse_captured_) return;  // a hidden cursor points nowhere
    mouse_position_ = pixels;
    // Passing the button state keeps a drag pressed while the mouse moves.
    set_pointer(0, pixels, mouse_left_);
}

void Input::capture_mouse(bool on) {
    if (on == mouse_captured_) return;
    // Let go of whatever the cursor held before it vanishes: a pedal held by the mouse
    // must not stay pressed through a flight.
    if (on && mouse_left_) set_pointer(0, mouse_position_, false);
    mouse_captured_ = on;
}

void Input::set_mouse_button(int button, bool down) {
    Tapped t(*this,
             [&] { return InputEvent{.kind = Kind::mouse_button, .id = button, .down = down}; });
    // Buttons outside 0 to 4 have no name in the table and are ignored, though the tap has already
    // heard of them.
    if (button < 0 || button >= static_cast<int>(std::size(kMouseButtons))) return;
    hold(Source::key, kMouseButtons[button], down);
    if (button == 0) {
        // Followed during capture too, so that pointer 0 takes up the button's real state with the
        // first move after the capture ends.
        mouse_left_ = down;
        if (!mouse_captured_) set_pointer(0, mouse_position_, down);
    }
}

void Input::add_mouse_motion(Vec2 pixels) {
    Tapped t(*this, [&] { return InputEvent{.kind = Kind::mouse_motion, .pixels = pixels}; });
    // Summed, because several motion events can arrive between two frames.
    mouse_motion_ = mouse_motion_ + pixels;
}
void Input::add_mouse_wheel(Vec2 ticks) {
    Tapped t(*this, [&] { return InputEvent{.kind = Kind::mouse_wheel, .wheel_ticks = ticks}; });
    wheel_motion_ = wheel_motion_ + ticks;
}

// Goes through the same public calls as live input, so a replayed event has the same effects and
// reaches the tap as well.
void Input::feed(const InputEvent& e) {
    switch (e.kind) {
        case Kind::axis:
            return set_axis(e.name, e.value);
        case Kind::clear_axis:
            return clear_axis(e.name);
        case Kind::button:
            return set_button(e.name, e.down);
        case Kind::tap_key:
            return tap_key(e.name);
        case Kind::tilt:
            return set_acceleration(e.g);
        case Kind::clear:
            return clear();
        case Kind::key:
            return set_key(e.name, e.down);
        case Kind::mouse_position:
            return set_mouse_position(e.pixels);
        case Kind::mouse_button:
            return set_mouse_button(e.id, e.down);
        case Kind::mouse_motion:
            return add_mouse_motion(e.pixels);
        case Kind::mouse_wheel:
            return add_mouse_wheel(e.wheel_ticks);
        case Kind::pad_axis:
            return set_gamepad_axis(e.name, e.value);
        case Kind::pad_button:
            return set_gamepad_button(e.name, e.down);
        case Kind::sensor:
            return set_sensor_acceleration(e.g);
        case Kind::pointer:
            return set_pointer(e.id, e.pixels, e.down);
        case Kind::pointer_removed:
            return remove_pointer(e.id);
        case Kind::release:
            return release_devices();
        case Kind::focus:
            return set_focus(e.down);
    }
}

// ---- the frame --------------------------------------------------------------------------

void Input::begin_frame() {
    // Uses unscaled time, so axes still ramp while the time scale is 0. The clock has to begin its
    // frame first, or this reads the previous frame's length.
    advance(clock_ ? clock_->unscaled_delta_time() : 0.02f);
}

void Input::advance(float dt) {
    update_pointers();
    for (Control& c : controls_) {
        // Edges are published before the axes are computed, because held() also counts down: a W
        // tapped between frames still moves "Vertical" for one frame.
        c.down = c.went_down;
        c.up = c.went_up;
        c.went_down = c.went_up = false;
    }
    for (int i = 0; i < 2; ++i) {
        const AxisKeys& k = kDeviceAxes[i];
        bool pos = false, neg = false;
        for (Id id : k.positive) pos = pos || held(id);
        for (Id id : k.negative) neg = neg || held(id);
        DeviceAxis& a = device_axes_[i];
        // Opposite keys cancel to 0, and two keys for the same direction still count as 1.
        a.keys = static_cast<float>(pos) - static_cast<float>(neg);
        // At the default sensitivity of 3 and a frame of 0.02 s the value moves 0.06 a frame,
        // reaching 1 in 17 frames. Reversing from 0.5 snaps to 0 first and gives -0.06.
        a.smoothed = respond(a.smoothed, a.keys, dt, keyboard_response);
        a.stick = dead_zone(pad_axis(k.stick)) * k.stick_sign;
    }
    // Window y grows downwards, so it is negated: 30 pixels up the screen reads as +3.
    mouse_axes_ = {mouse_motion_.x * kMousePerPixel, -mouse_motion_.y * kMousePerPixel};
    wheel_axes_ = wheel_motion_ * kMousePerPixel;
    // Cleared once copied, so a mouse at rest reads 0 in the next frame.
    mouse_motion_ = wheel_motion_ = {};
    update_tilt(dt);
}

void Input::update_tilt(float dt) {
    auto keys = [this](std::string_view plus, std::string_view minus) {
        return static_cast<float>(held({Source::key, plus})) -
               static_cast<float>(held({Source::key, minus}));
    };
    // A stick places the tilt where it points; keys ramp it like a keyboard axis, and it
    // settles back to flat when both are let go.
    auto step = [&](float current, float key, float stick) {
        // The stick counts only while the keys give 0, which includes both opposite keys being
        // held.
        if (key == 0 && stick != 0) return stick * kEmulatedTiltG;
        // respond() works in -1..1, so the tilt is divided by its full value and scaled back: a
        // first 0.02 s frame with L held gives 0.06, or 0.03 g.
        return respond(current / kEmulatedTiltG, key, dt, keyboard_response) * kEmulatedTiltG;
    };
    emulated_tilt_.x = step(emulated_tilt_.x, keys("L", "J"), dead_zone(pad_axis("rightx")));
    emulated_tilt_.y = step(emulated_tilt_.y, keys("I", "K"), -dead_zone(pad_axis("righty")));
}

}  // namespace vw
