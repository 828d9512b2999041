#include "platform/render/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/text.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/leak_check.hpp"

namespace vw {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Through SDL's loader, so it works whatever kind of context is current.
std::string gl_string(GLenum name) {
    using GetString = const GLubyte* (*)(GLenum);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* s = get ? get(name) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

void request_context(int profile, int major, int minor) {
    SDL_GL_ResetAttributes();
    if (profile) SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // A day frame at full scale draws the world straight into the window (see Renderer).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// "OpenGL ES 3.2 Mesa 22.3.6" and later count; so does nothing older.
bool is_es3(const std::string& version) {
    const char* prefix = "OpenGL ES ";
    if (version.rfind(prefix, 0) != 0) return false;
    return std::atoi(version.c_str() + std::strlen(prefix)) >= 3;
}

// What the system can give when ES 3.0 was refused: the best context it will make.
std::string what_is_offered(SDL_Window* w) {
    struct Try {
        int profile, major, minor;
    };
    for (Try t : {Try{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, Try{0, 2, 1}}) {
        request_context(t.profile, t.major, t.minor);
        SDL_GLContext c = SDL_GL_CreateContext(w);
        if (!c) continue;
        std::string offer =
            cat(gl_string(0x1F02 /* GL_VERSION */), " on ", gl_string(0x1F01 /* GL_RENDERER */));
        SDL_GL_DeleteContext(c);
        return "the system offers only " + offer;
    }
    return "the system offers no OpenGL context at all";
}

}  // namespace

constexpr const char* kAsked = "OpenGL ES 3.0 is needed to draw the game";

bool Window::can_open(const WindowOptions& o, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display server SDL would try each driver in turn, and the libraries it
    // tries print their own complaints; say it once, plainly.
    const bool no_display = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
                            !std::getenv("SDL_VIDEODRIVER");
    if (o.visible && no_display) {
        error = cat(kAsked, " in a window, but there is no display (neither DISPLAY nor ",
                    "WAYLAND_DISPLAY is set); run with --headless, or start from a desktop");
        return false;
    }
#endif
    // Mesa's software rasteriser starts a thread per core. For the game's pictures (the
    // world at half the window's size, the UI over it) two of them finish a frame in well
    // under the 20 ms of a frame at 50 fps, while each one more costs CPU in waking and
    // handing work over (measured on 15 cores: 0.52 of a core in a Town highway run with two,
    // 0.85 with one per core; one alone cannot keep up with a night map). A value the
    // player set stays; other drivers do not read it.
    setenv("LP_NUM_THREADS", "2", 0);
    return true;
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    const char* asked = kAsked;
    // Hidden windows go to the offscreen driver whatever SDL_VIDEODRIVER says: EGL
    // renders there with no display at all.
    if (!o.visible) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (!can_open(o, error)) return nullptr;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = cat(asked, ", but no video device could be opened (SDL: ", SDL_GetError(),
                    "); run with --headless to play without a window");
        return nullptr;
    }
    std::unique_ptr<Window> win(new Window());
    win->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* env = std::getenv("SDL_VIDEODRIVER");
    const bool invisible_driver = win->driver_ == "offscreen" || win->driver_ == "dummy";
    if (o.visible && invisible_driver && !(env && win->driver_ == env)) {
        // SDL fell back to drawing nowhere: a window nobody can see is worse than none.
        error = cat(asked, " in a window, but there is no display (SDL offers only its ",
                    win->driver_, " video driver); run with --headless, or set DISPLAY");
        return nullptr;
    }

    request_context(SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    o.width, o.height, flags);
    if (!win->window_) {
        // Most often: no configuration with an ES 3 capable visual. Ask plainly for any.
        std::string why = SDL_GetError();
        win->window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        error = cat(
            asked, ", but ",
            win->window_ ? what_is_offered(win->window_) : std::string("no GL window can be made"),
            " (SDL ", win->driver_, ": ", why, ")");
        return nullptr;
    }
    win->context_ = SDL_GL_CreateContext(win->window_);
    std::string version = win->context_ ? gl_string(GL_VERSION) : "";
    if (!win->context_ || !is_es3(version)) {
        std::string why = win->context_ ? "it made " + version : SDL_GetError();
        if (win->context_) SDL_GL_DeleteContext(win->context_);
        win->context_ = nullptr;
        error = cat(asked, ", but ", what_is_offered(win->window_), " (SDL ", win->driver_, ": ",
                    why, ")");
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // The game loop paces frames itself; a blocking swap would fight it.
    SDL_GL_SetSwapInterval(0);
    keep_gl_driver_for_leak_check();
    win->gl_version_ = version;
    win->gl_renderer_ = gl_string(GL_RENDERER);
    return win;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // The last one out also lets go of what SDL keeps for itself (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::drawable_size(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Window::window_size(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggle_fullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

bool Window::wait_for_event(int timeout_ms) {
    // Looked at every frame's length of time, not slept on in SDL: its wait turns into a
    // loop of 1 ms polls as soon as a gamepad or sensor is there.
    constexpr Uint32 kLookEveryMs = 20;
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeout_ms, 0));
    for (;;) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            return true;
        const Uint64 now = SDL_GetTicks64();
        if (now >= until) return false;
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(until - now, kLookEveryMs)));
    }
}

}  // namespace vw
