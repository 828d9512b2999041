#pragma once
// What the player is doing this frame: named axes and buttons ("Vertical", "Horizontal",
// "Fire2", "Mouse X", "Mouse Y"), keys by name ("Escape" is the device's back key) and the
// accelerometer. Devices and input scripts feed it between frames; begin_frame() turns what
// was fed into this frame's state, so "down this frame" lasts exactly one frame, and a key
// pressed and released between two frames still reads as one press.
//
// Devices (the window feeds them; names are SDL's):
//   "Vertical"    W / Up / gamepad d-pad up = +1, S / Down / d-pad down = -1, or the gamepad's
//                 left stick (up +); the larger of the keys and the stick wins
//   "Horizontal"  D / Right / d-pad right = +1, A / Left / d-pad left = -1, or the left stick
//   "Mouse X/Y"   mouse movement this frame, 0.1 per pixel (Y up)
//   "Mouse ScrollWheel"  wheel ticks this frame, 0.1 each
//   "Fire2"       right mouse button, Left Alt, gamepad X
//   key "Escape"  Escape, the Android back key ("AC Back"), gamepad B and Back
//   accelerometer the device's sensor when there is one; else emulated from the gamepad's
//                 right stick or I / K (tilt forward / back) and J / L (tilt left / right)
// Keyboard axes are smoothed (AxisResponse: 1/3 s to full, 1/3 s back, snapping through 0);
// get_axis_raw() gives the unsmoothed value.
//
// Scripts and tests: a value given with set_axis() wins over the devices and reads back
// exactly until clear_axis() or clear(); set_acceleration() likewise wins over the sensor.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/input/axis_response.hpp"
#include "platform/input/input_event.hpp"

namespace vw {

class Time;

class Input : public EngineSystem {
  public:
    // The clock gives the frame time that keyboard axes move by; without one (a bare
    // Input in a test) a frame is 1/50 s.
    explicit Input(const Time* clock = nullptr) : clock_(clock) {}

    // ---- reading (game components)
    float get_axis(std::string_view name) const;
    float get_axis_raw(std::string_view name) const;
    bool get_button(std::string_view name) const;
    bool get_button_down(std::string_view name) const;
    bool get_button_up(std::string_view name) const;
    bool get_key(std::string_view name) const;
    bool get_key_down(std::string_view name) const;
    bool get_key_up(std::string_view name) const;
    // Device acceleration in g, device axes: x right, y up the screen, z out of it. A device
    // lying flat, screen up, reads (0, 0, -1).
    Vec3 acceleration() const;

    // Pointers for the UI: the mouse is id 0, touches 1 and up. Pixels from the window's
    // top left, in the same pixels as the UI draws in.
    struct Pointer {
        int id = 0;
        Vec2 position{};
        bool down = false;
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame
    };
    const std::vector<Pointer>& pointers() const { return pointers_; }

    // ---- feeding: one event, by its kind one of the calls below
    void feed(const InputEvent& e);

    // ---- feeding: input scripts, tests, the autopilot
    void set_axis(std::string_view name, float value);
    void clear_axis(std::string_view name);
    void set_button(std::string_view name, bool down);
    // Down and up again within one frame (a tap of the back key).
    void tap_key(std::string_view name);
    void set_acceleration(Vec3 g);
    // Drops every scripted axis, button and tilt; devices are untouched.
    void clear();

    // ---- feeding: the window's devices, by SDL's names
    void set_key(std::string_view name, bool down);  // SDL_GetKeyName: "W", "Left Alt"
    void set_mouse_position(Vec2 pixels);            // also moves pointer 0
    void set_mouse_button(int button, bool down);    // 0 left (pointer 0), 1 right, 2 middle
    void add_mouse_motion(Vec2 pixels);              // y down, as the window reports it
    void add_mouse_wheel(Vec2 ticks);                // y away from the player
    // SDL_GameControllerGetStringForAxis / ForButton: "leftx", "righty", "a", "b", "x",
    // "dpup". Stick values -1..1 with y down, as SDL reports them.
    void set_gamepad_axis(std::string_view name, float value);
    void set_gamepad_button(std::string_view name, bool down);
    void set_sensor_acceleration(Vec3 g);
    void set_pointer(int id, Vec2 position, bool down);
    void remove_pointer(int id);
    // Everything the devices hold is let go (the window lost focus: no key stays stuck).
    void release_devices();
    // The window gained or lost the player (focus, minimising, another app in front); losing
    // it lets go of every device. The window then tells the engine (application pause).
    void set_focus(bool focused);

    // ---- the mouse held by the game (flying): the window hides the cursor and reports only
    // its motion ("Mouse X", "Mouse Y"); the mouse then presses nothing on the screen, since
    // the player cannot see where it points. Whoever takes it gives it back.
    void capture_mouse(bool on);
    bool mouse_captured() const { return mouse_captured_; }

    // Called with every feeding call above, as the event it is, before it takes effect (a
    // session recording). Calls made from inside another feeding call are not reported again.
    void set_feed_tap(std::function<void(const InputEvent&)> tap) { tap_ = std::move(tap); }

    void begin_frame() override;
    // begin_frame() with an explicit frame time in seconds.
    void advance(float dt);

    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kMousePerPixel = 0.1f;
    static constexpr float kEmulatedTiltG = 0.5f;  // full stick or key: 30 degrees of tilt
    AxisResponse keyboard_response{};

    // A control by where it comes from: a named button or axis (scripts), a key (keyboard and
    // mouse buttons) or a gamepad's button or axis. The device tables use these.
    enum class Source : unsigned char { named, key, pad };
    struct ControlId {
        Source source;
        std::string_view name;
    };

  private:
    struct Control {
        Source source = Source::named;
        std::string name;
        float value = 0;        // named: the scripted axis; pad: the analog axis
        bool axis_set = false;  // named: set_axis() overrides the devices
        bool held = false;
        bool went_down = false, went_up = false;  // fed since the last frame
        bool down = false, up = false;            // this frame's edges
    };
    struct DeviceAxis {
        float smoothed = 0;
        float keys = 0;   // -1, 0 or 1
        float stick = 0;  // dead zone applied
    };

    // Reports a feeding call to the tap, unless it is made from inside another one. The
    // event is only made when there is a tap to hear it.
    class Tapped {
      public:
        template <class MakeEvent>
        Tapped(Input& in, MakeEvent&& make) : in_(in) {
            if (in.tap_ && in.tap_depth_ == 0) in.tap_(make());
            ++in.tap_depth_;
        }
        ~Tapped() { --in_.tap_depth_; }
        Tapped(const Tapped&) = delete;
        Tapped& operator=(const Tapped&) = delete;

      private:
        Input& in_;
    };

    Control& control(Source source, std::string_view name);
    const Control* find(Source source, std::string_view name) const;
    void hold(Source source, std::string_view name, bool down);
    bool any_control(ControlId id, bool (*test)(const Control&)) const;
    bool held(ControlId id) const;
    bool any_down(ControlId id) const;
    bool any_up(ControlId id) const;
    float pad_axis(std::string_view name) const;
    void update_pointers();
    void update_tilt(float dt);

    const Time* clock_ = nullptr;
    std::vector<Control> controls_;
    std::array<DeviceAxis, 2> device_axes_{};  // Vertical, Horizontal
    Vec2 mouse_motion_{}, mouse_axes_{};
    Vec2 wheel_motion_{}, wheel_axes_{};
    Vec2 mouse_position_{};
    bool mouse_left_ = false;
    bool mouse_captured_ = false;
    std::vector<Pointer> pointers_;
    std::vector<Pointer> pointer_feed_;  // what devices reported since the last frame
    std::optional<Vec3> scripted_tilt_;
    std::optional<Vec3> sensor_tilt_;
    Vec2 emulated_tilt_{};  // x, y in g
    std::function<void(const InputEvent&)> tap_;
    int tap_depth_ = 0;
};

}  // namespace vw
