#pragma once
// A component that takes pointer presses over its object's rect: a button, an on-screen
// pedal. The UI finds the topmost element under a pointer and hands the press to the
// nearest enabled handler at or above it in the hierarchy; each pointer (the mouse, every
// finger) presses on its own.
#include "platform/core/math.hpp"

namespace vw {

struct PointerEvent {
    int pointer = 0;  // the mouse is 0, touches 1 and up
    Vec2 position{};  // window pixels from the top left
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void on_pointer_down(const PointerEvent&) {}
    // The pointer that pressed this went up, wherever it is now.
    virtual void on_pointer_up(const PointerEvent&) {}
    // It went up over this (after on_pointer_up): a click.
    virtual void on_pointer_click(const PointerEvent&) {}
    // Whether the pointer that holds this is over it, told every frame while it is held.
    virtual void on_pointer_over(bool /*over*/) {}
};

}  // namespace vw
