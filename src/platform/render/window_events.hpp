#pragma once
// Turns SDL's events into the game's: keys, mouse, touches, gamepads and the accelerometer
// into Input (by SDL's names, which Input maps to axes and buttons), focus and minimising
// into application pause and resume, F11 into fullscreen, closing into quitting. The mouse
// is held in relative mode while the game asks for it (Input::capture_mouse).
#include <array>
#include <utility>
#include <vector>

namespace vw {

class Engine;
class Input;
class Window;

class WindowEvents {
  public:
    WindowEvents(Window& window, Input& input, Engine& engine);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Feeds everything that happened since the last call. False once the player has closed
    // the window (the engine has been asked to quit).
    bool pump();
    bool minimised() const { return minimised_; }
    bool paused() const { return paused_; }
    // Whether the system asked for the window's picture again (it was uncovered, shown or
    // resized) since the last call.
    bool take_exposed() { return std::exchange(exposed_, false); }

  private:
    void pause(bool paused);
    // The game's wish to hold the mouse, granted only while the window has the player.
    void follow_mouse_capture();
    int pointer_for_finger(long long finger, bool create);
    void open_devices();

    Window& window_;
    Input& input_;
    Engine& engine_;
    bool paused_ = false;
    bool minimised_ = false;
    bool closed_ = false;
    bool exposed_ = false;
    bool relative_mouse_ = false;
    bool mouse_refused_ = false;           // said once in the log
    std::array<long long, 10> fingers_{};  // pointer id - 1 -> SDL finger id, 0 when free
    std::vector<void*> controllers_;
    std::vector<void*> sensors_;
};

}  // namespace vw
