#include "platform/input/input.hpp"

namespace vw {

void Input::set_pointer(int id, Vec2 position, bool down) {
    Tapped t(*this, [&] { return InputEvent::pointer(id, position, down); });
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

void Input::remove_pointer(int id) {
    Tapped t(*this,
             [&] { return InputEvent{.kind = InputEvent::Kind::pointer_removed, .id = id}; });
    Vec2 at{};
    for (const Pointer& p : pointers_)
        if (p.id == id) at = p.position;
    for (const Pointer& p : pointer_feed_)
        if (p.id == id) at = p.position;
    set_pointer(id, at, false);  // a touch ends where it was last seen
}

void Input::update_pointers() {
    // This frame's state is what was fed, carried over from the last frame.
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
    // A finished touch is gone once its release has been seen; the mouse stays.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down && !p.released && p.id != 0; });
}

}  // namespace vw
