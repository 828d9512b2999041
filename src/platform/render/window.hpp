#pragma once
// The game's window with its OpenGL ES 3.0 context, over SDL2: resizable, high-DPI aware,
// fullscreen on request. A hidden window on SDL's offscreen driver (EGL, no display
// needed) serves screenshots and tests.
#include <memory>
#include <string>

struct SDL_Window;

namespace vw {

struct WindowOptions {
    std::string title = "Voltway";
    int width = 1280, height = 720;  // window size in screen units
    bool visible = true;             // false: hidden, drawn offscreen
    bool fullscreen = false;
};

class Window {
  public:
    // nullptr when no OpenGL ES 3.0 context can be had; `error` is then one line saying
    // what was asked for and what the system offered.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    // What open() finds out at once, without a library: whether a visible window has a
    // display to go to (false, with the reason, if not). It also sets the environment
    // the GL driver reads, so call it before other threads start.
    static bool can_open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void drawable_size(int& width, int& height) const;  // pixels
    void window_size(int& width, int& height) const;    // screen units (mouse coordinates)
    void toggle_fullscreen();
    bool fullscreen() const;
    void swap();
    // Sleeps until the window has an event waiting (input, a resize, an expose) or
    // `timeout_ms` has passed; whether one is waiting. The event stays queued for pump().
    bool wait_for_event(int timeout_ms);

    SDL_Window* sdl() const { return window_; }
    const std::string& video_driver() const { return driver_; }
    const std::string& gl_renderer() const { return gl_renderer_; }
    const std::string& gl_version() const { return gl_version_; }

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_, gl_renderer_, gl_version_;
};

}  // namespace vw
