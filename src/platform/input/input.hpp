#pragma once
// What the player is doing this frame: named axes and buttons ("Vertical", "Horizontal",
// "Fire2", "Mouse X", "Mouse Y"), keys by name ("Escape" is the device's back key) and the
// accelerometer. Devices and input scripts feed it between frames; begin_frame() turns what
// was fed into this frame's state, so "down this frame" lasts exactly one frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"

namespace vw {

class Input : public EngineSystem {
public:
    // ---- reading (game components)
    float get_axis(std::string_view name) const;
    bool get_button(std::string_view name) const;
    bool get_button_down(std::string_view name) const;
    bool get_button_up(std::string_view name) const;
    bool get_key(std::string_view name) const { return get_button(key_name(name)); }
    bool get_key_down(std::string_view name) const { return get_button_down(key_name(name)); }
    bool get_key_up(std::string_view name) const { return get_button_up(key_name(name)); }
    // Device acceleration in g, device axes (x right, y up the screen, z out of it).
    Vec3 acceleration() const { return acceleration_; }

    // Pointers for the UI: the mouse is id 0, touches 1 and up. Pixels from the window's
    // top left.
    struct Pointer {
        int id = 0;
        Vec2 position{};
        bool down = false;
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame
    };
    const std::vector<Pointer>& pointers() const { return pointers_; }

    // ---- feeding (devices, input scripts, the autopilot)
    void set_pointer(int id, Vec2 position, bool down);
    void remove_pointer(int id);
    void set_axis(std::string_view name, float value);
    void set_button(std::string_view name, bool down);
    void set_key(std::string_view name, bool down) { set_button(key_name(name), down); }
    // Down and up again within one frame (a tap of the back key).
    void tap_key(std::string_view name);
    void set_acceleration(Vec3 g) { acceleration_ = g; }
    void clear();

    void begin_frame() override;

private:
    struct Control {
        std::string name;
        float value = 0;
        bool held = false;     // current state
        bool was_held = false; // state in the previous frame
        bool tapped = false;   // pressed and released since the last frame
        bool down = false, up = false;  // edges this frame
    };
    static std::string key_name(std::string_view name) { return "key:" + std::string(name); }
    Control& control(std::string_view name);
    const Control* find(std::string_view name) const;

    std::vector<Control> controls_;
    std::vector<Pointer> pointers_;
    std::vector<Pointer> pointer_feed_;  // what devices reported since the last frame
    Vec3 acceleration_{0, -1, 0};  // a phone held upright, at rest
};

}  // namespace vw
