#pragma once
// Everything the game shows, wired to an engine: the window, its events and the renderer.
// The runner opens one unless it runs headless; tests open a hidden one to draw offscreen.
//
//   std::string error;
//   auto display = Display::open(engine, input, {.visible = false}, error);
//   if (!display) { puts(error.c_str()); return 1; }
//   while (display->pump()) engine.run_frame(us);
#include <memory>
#include <string>

#include "platform/render/window.hpp"

namespace vw {

class Engine;
class Input;
class Renderer;
class WindowEvents;

class Display {
  public:
    // nullptr with one line in `error` when there is no OpenGL ES 3.0 to draw with.
    static std::unique_ptr<Display> open(Engine& engine, Input& input, const WindowOptions& options,
                                         std::string& error);
    // The same with a window opened beforehand (to know early whether there is one).
    static std::unique_ptr<Display> open(Engine& engine, Input& input,
                                         std::unique_ptr<Window> window, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Feeds the window's events to the game and the window's size to the renderer; false
    // once the window was closed. Call before each frame.
    bool pump();
    // Sleeps until the window has an event for pump() or `timeout_ms` has passed; whether
    // one came.
    bool wait_for_input(int timeout_ms) { return window_->wait_for_event(timeout_ms); }
    // Whether the player can see the window at all (minimised: no).
    bool showing() const;

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    // "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa 22.3.6, offscreen".
    std::string describe() const;

  private:
    Display() = default;
    Engine* engine_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace vw
