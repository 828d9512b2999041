/*
 * Drains SDL's queue in pump() and turns what it finds into calls on Input, the window and the
 * engine, or into flags that outlast the call. Mouse capture and quitting are settled once the
 * queue is empty, so they follow the state the whole batch leaves behind. Opened devices are held
 * as untyped pointers until they are unplugged or this object goes, and a finger keeps one pointer
 * id from touch down to touch up.
 */
#include "platform/render/window_events.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input.hpp"
#include "platform/render/window.hpp"

namespace vw {

WindowEvents::WindowEvents(Window& window, Input& input, Engine& engine)
    : window_(window), input_(input), engine_(engine) {
    // Touches are touches: no pretend mouse clicks on top of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    open_devices();
}

// The handles are closed while their subsystems still run; shutting those down first would leave
// the close calls with dead pointers.
WindowEvents::~WindowEvents() {
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    for (void* s : sensors_) SDL_SensorClose(static_cast<SDL_Sensor*>(s));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Sensors are listed once, so one that appears later is not picked up. Gamepads need no such loop:
// those already plugged in are announced through the queue too, and pump() opens them.
void WindowEvents::open_devices() {
    // Either may be missing on a machine; the game then runs without it.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
                if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_.push_back(s);
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // devices arrive as "added" events
}

void WindowEvents::pause(bool paused) {
    // Minimising usually brings a loss of focus as well; the engine must hear of one pause, not
    // two.
    if (paused == paused_) return;
    paused_ = paused;
    input_.set_focus(!paused);  // no key stays held while we are away
    engine_.application_pause(paused);
}

void WindowEvents::follow_mouse_capture() {
    const bool want = input_.mouse_captured() && !paused_ && !minimised_;
    if (want == relative_mouse_) return;
    // A refused grab leaves relative_mouse_ false, so it is tried again at the next pump() while
    // the game still wants it. A release counts as done even if SDL reports failure.
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0 || !want) {
        relative_mouse_ = want;
    } else if (!mouse_refused_) {
        // Some remote desktops refuse: the cursor then stays free, and motion still flies.
        mouse_refused_ = true;
        engine_.log().info(cat("window: the mouse cannot be held (", SDL_GetError(), ")"));
    }
}

// Slots store the finger id plus one, because SDL may number a finger 0 and 0 marks a free slot.
// Finger 0 in the first slot is stored as 1 and becomes pointer 1. A result of 0 means no pointer.
int WindowEvents::pointer_for_finger(long long finger, bool create) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == finger + 1) return static_cast<int>(i) + 1;
    if (!create) return 0;
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == 0) {
            fingers_[i] = finger + 1;
            return static_cast<int>(i) + 1;
        }
    return 0;  // more fingers than anyone plays with
}

bool WindowEvents::pump() {
    // Example: a window 1280 units wide with 2560 pixels gives px.x = 2, so a mouse at x = 100
    // lands on pixel 200. The sizes start at 1, and the divisor is held to at least 1 so that an
    // empty window cannot divide by zero.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    window_.window_size(ww, wh);
    window_.drawable_size(dw, dh);
    // Mouse positions come in screen units; the UI draws in pixels.
    const Vec2 px{static_cast<float>(dw) / std::max(ww, 1),
                  static_cast<float>(dh) / std::max(wh, 1)};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closed_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:  // unmapped, where no window manager minimises
                        minimised_ = true;
                        pause(true);
                        break;
                    // Leaves minimised_ alone: a window without focus may still be in view.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        pause(true);
                        break;
                    // Being visible again does not end the pause; that waits for the focus to
                    // return, so a window restored behind another stays paused.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised_ = false;
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        minimised_ = false;
                        pause(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pause(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key sends repeated key-downs; letting them through would flip fullscreen
                // over and over while F11 is down.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.sym == SDLK_F11) window_.toggle_fullscreen();
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                // SDL gives an empty name for keys it does not know, and those are dropped.
                if (name && *name) input_.set_key(name, down);
                break;
            }
            case SDL_MOUSEMOTION:
                // The finger events already carry this touch, so taking it as a mouse too would
                // count it twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input_.set_mouse_position({e.motion.x * px.x, e.motion.y * px.y});
                input_.add_mouse_motion({e.motion.xrel * px.x, e.motion.yrel * px.y});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
                // The position goes in before the button, so the click belongs to the place where
                // it happened. Buttons other than these three still move the position but press
                // nothing.
                input_.set_mouse_position({e.button.x * px.x, e.button.y * px.y});
                if (b >= 0) input_.set_mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // With reversed scrolling SDL delivers negated values; the factor turns them back,
                // so -0.5 becomes 0.5.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input_.add_mouse_wheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const bool up = e.type == SDL_FINGERUP;
                // Only a touch down may claim a slot. Movement or release of a finger that found
                // none, such as an eleventh, yields 0 and is ignored.
                int id = pointer_for_finger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id == 0) break;
                // Touches come as fractions of the window, so they are multiplied by the pixel
                // size itself and not by px: 0.5 across 2560 pixels is 1280.
                input_.set_pointer(id, {e.tfinger.x * dw, e.tfinger.y * dh}, !up);
                // Freed only after the release has been passed on, so the next finger down can
                // take over this id.
                if (up) fingers_[static_cast<std::size_t>(id - 1)] = 0;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, while in the removal event it is an instance id;
                // that is why removal asks each open controller for its own id.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                    controllers_.push_back(c);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                    auto* c = static_cast<SDL_GameController*>(*it);
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) ==
                        e.cdevice.which) {
                        SDL_GameControllerClose(c);
                        controllers_.erase(it);
                        // The erase has invalidated `it`, so the loop must end here.
                        break;
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                const char* name = SDL_GameControllerGetStringForAxis(
                    static_cast<SDL_GameControllerAxis>(e.caxis.axis));
                // SDL's axis runs from -32768 to 32767; the lowest value divides to slightly less
                // than -1, and the clamp brings it back.
                if (name)
                    input_.set_gamepad_axis(name,
                                            std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button));
                if (name) input_.set_gamepad_button(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_SENSORUPDATE: {
                // SDL reports m/s^2 pointing away from the earth; the game reads g towards it.
                const float* d = e.sensor.data;
                // The one factor changes both unit and direction: a reading of 9.80665 on an axis
                // becomes -1 there.
                const float k = -1.0f / SDL_STANDARD_GRAVITY;
                input_.set_sensor_acceleration({d[0] * k, d[1] * k, d[2] * k});
                break;
            }
            default:
                break;
        }
    }
    // Runs even when no event came, since the game can change its wish between calls.
    follow_mouse_capture();
    // closed_ is not cleared again, so a later pump() repeats the request to quit and returns
    // false.
    if (closed_) engine_.quit();
    return !closed_;
}

}  // namespace vw
