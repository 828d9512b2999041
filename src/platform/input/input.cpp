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

void Input::set_pointer(int id, Vec2 position, bool down) {
    for (Pointer& p : pointer_feed_)
        if (p.id == id) {
            p.pressed = p.pressed || (down && !p.down);
            p.released = p.released || (!down && p.down);
            p.position = position;
            p.down = down;
            return;
        }
    bool was_down = false;
    for (const Pointer& p : pointers_)
        if (p.id == id) was_down = p.down;
    pointer_feed_.push_back({id, position, down, down && !was_down, !down && was_down});
}

void Input::remove_pointer(int id) { set_pointer(id, {}, false); }

void Input::begin_frame() {
    // Pointers: this frame's state is what was fed, carried over from the last frame.
    for (Pointer& p : pointers_) p.pressed = p.released = false;
    for (const Pointer& f : pointer_feed_) {
        bool found = false;
        for (Pointer& p : pointers_)
            if (p.id == f.id) {
                p = f;
                found = true;
            }
        if (!found) pointers_.push_back(f);
    }
    pointer_feed_.clear();
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down && !p.released && p.id != 0; });

    for (Control& c : controls_) {
        c.down = (c.held && !c.was_held) || (c.tapped && !c.was_held);
        c.up = (!c.held && c.was_held) || (c.tapped && !c.held);
        c.was_held = c.held;
        c.tapped = false;
    }
}

}  // namespace vw
