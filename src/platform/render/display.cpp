/*
 * Builds the window, renderer and event handling in order of dependence, then adds the renderer to
 * the engine as a system. pump() carries window state to the renderer between frames, and the
 * destructor takes everything apart in the order the links require.
 */
#include "platform/render/display.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window_events.hpp"

namespace vw {

std::unique_ptr<Display> Display::open(Engine& engine, Input& input, const WindowOptions& o,
                                       std::string& error) {
    std::unique_ptr<Window> window = Window::open(o, error);
    if (!window) return nullptr;
    return open(engine, input, std::move(window), error);
}

// Takes the window over whatever the outcome: on failure it is destroyed along with the half-built
// display.
std::unique_ptr<Display> Display::open(Engine& engine, Input& input, std::unique_ptr<Window> window,
                                       std::string& error) {
    std::unique_ptr<Display> d(new Display());
    d->window_ = std::move(window);
    d->renderer_ = std::make_unique<Renderer>(engine);
    if (!d->renderer_->ok()) {
        error = cat("OpenGL ES 3.0 is there (", d->window_->gl_renderer(), ") but ",
                    d->renderer_->error());
        return nullptr;
    }
    d->events_ = std::make_unique<WindowEvents>(*d->window_, input, engine);
    Window* w = d->window_.get();
    // The renderer keeps a plain pointer to the window, which therefore has to outlive it.
    d->renderer_->set_present([w] { w->swap(); });
    int dw = 0, dh = 0;
    w->drawable_size(dw, dh);
    d->renderer_->set_output_size(dw, dh);
    // Set only once nothing more can fail, so the destructor of a half-built display leaves the
    // engine alone.
    d->engine_ = &engine;
    engine.add_system(d->renderer_.get());
    return d;
}

// The engine lets go of the renderer before it is deleted; the events, which were built on the
// window, go before the window.
Display::~Display() {
    if (engine_) engine_->remove_system(renderer_.get());
    // GL objects go while their context is still there.
    renderer_.reset();
    events_.reset();
    window_.reset();
}

bool Display::pump() {
    bool open = events_->pump();
    // Read after the events, so a resize reaches the renderer before the next frame.
    int dw = 0, dh = 0;
    window_->drawable_size(dw, dh);
    renderer_->set_output_size(dw, dh);
    renderer_->set_visible(showing());
    if (events_->take_exposed()) renderer_->redraw();
    return open;
}

bool Display::showing() const {
    return !events_->minimised();
}

std::string Display::describe() const {
    return cat(window_->gl_renderer(), ", ", window_->gl_version(), ", ", window_->video_driver());
}

}  // namespace vw
