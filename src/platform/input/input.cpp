#include "platform/input/input.hpp"

namespace vw {

const Input::Control* Input::find(std::string_view name) const {
    for (const Control& c : controls_)
        if (c.name == name) return &c;
    return nullptr;
}

Input::Control& Input::control(std::string_view name) {
    for (Control& c : controls_)
        if (c.name == name) return c;
    controls_.push_back({std::string(name)});
    return controls_.back();
}

float Input::get_axis(std::string_view name) const {
    const Control* c = find(name);
    return c ? c->value : 0.0f;
}

bool Input::get_button(std::string_view name) const {
    const Control* c = find(name);
    return c && (c->held || c->down);
}

bool Input::get_button_down(std::string_view name) const {
    const Control* c = find(name);
    return c && c->down;
}

bool Input::get_button_up(std::string_view name) const {
    const Control* c = find(name);
    return c && c->up;
}

void Input::set_axis(std::string_view name, float value) { control(name).value = value; }

void Input::set_button(std::string_view name, bool down) {
    Control& c = control(name);
    c.held = down;
    c.value = down ? 1.0f : 0.0f;
}

void Input::tap_key(std::string_view name) { control(key_name(name)).tapped = true; }

void Input::clear() {
    for (Control& c : controls_) {
        c.value = 0;
        c.held = false;
    }
}

void Input::begin_frame() {
    for (Control& c : controls_) {
        c.down = (c.held && !c.was_held) || (c.tapped && !c.was_held);
        c.up = (!c.held && c.was_held) || (c.tapped && !c.held);
        c.was_held = c.held;
        c.tapped = false;
    }
}

}  // namespace vw
