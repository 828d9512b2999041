#pragma once
// The renderer: an engine system that draws every enabled camera in the loaded scenes,
// lowest depth first, and then the frame's UI, into the current GL ES 3 context. It holds
// no game state; components keep theirs, so a headless game (no renderer) behaves the same.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"

namespace vw {

class Camera;
class Engine;
class UiDrawList;
struct SceneLook;

struct RenderStats {
    int cameras = 0;
    int draw_calls = 0;  // mesh draws (each one a group of instances)
    int instances = 0;   // meshes drawn
    int lights = 0;      // lights used by the last camera
    int lit_tiles = 0;   // tiles of the picture that point and spot lights were added to
    int flares = 0;
    bool held = false;  // nothing had changed: the window kept the picture it showed
};

class Renderer : public EngineSystem {
  public:
    // Needs a current GL ES 3.0 context. Check ok(): a shader the driver rejects is
    // reported there, not thrown.
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Pixels of the window's drawable (high-DPI screens have more than the window's size).
    void set_output_size(int width, int height);
    int output_width() const { return width_; }
    int output_height() const { return height_; }
    // The UI drawn over the world; filled by the UI before this system's render().
    void set_ui(const UiDrawList* list) { ui_ = list; }
    // Called after each frame is drawn (the window's buffer swap).
    void set_present(std::function<void()> present) { present_ = std::move(present); }
    // While false (a minimised window) nothing is drawn.
    void set_visible(bool visible) { visible_ = visible; }
    // The next frame is drawn even if nothing in it changed (the system lost the window's
    // picture).
    void redraw();
    // Waits for the GPU to finish every frame, so that frame times include the drawing
    // (benchmarks).
    void set_wait_for_gpu(bool wait) { wait_for_gpu_ = wait; }

    // Writes a PNG of the first frame drawn at or after `at_seconds` of unscaled game time.
    void request_screenshot(std::string path, double at_seconds);
    enum class Shot { none, pending, written, failed };
    Shot screenshot_state() const { return shot_; }
    const std::string& screenshot_error() const { return shot_error_; }

    // The window's picture as drawn so far, RGBA with the top row first.
    void read_pixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    void render() override;
    const RenderStats& stats() const { return stats_; }

  private:
    struct Passes;
    void draw_world();
    // Draws a scene's first frame once more for each count of lamps a draw can take, with
    // dark lamps, and throws those pictures away (see renderer.cpp).
    void rehearse();
    // One camera's view into the offscreen picture; `onto_window`: the picture then copied
    // onto the window (of the same size), and the lights added there.
    void draw_camera(Camera& camera, const SceneLook& look, int width, int height,
                     bool onto_window);
    void take_screenshot();
    bool window_has_depth();
    void bind_window();
    void clear_window(const Color& c);
    // Whether this frame would draw what the window shows already.
    bool picture_unchanged();

    Engine& engine_;
    std::unique_ptr<Passes> passes_;
    std::string error_;
    int width_ = 1280, height_ = 720;
    const UiDrawList* ui_ = nullptr;
    std::function<void()> present_;
    bool visible_ = true;
    bool wait_for_gpu_ = false;
    std::string shot_path_;
    double shot_at_ = 0;
    Shot shot_ = Shot::none;
    std::string shot_error_;
    std::vector<std::uint8_t> shot_pixels_;
    RenderStats stats_;
    int drawn_scene_ = -1;            // id of the scene the last frame showed
    int dark_lamps_ = 0;              // added to each camera's lamps while rehearsing
    bool release_when_held_ = false;  // a menu's memory goes back once its picture holds
    bool software_ = false;           // the GL driver rasterises on the CPU
    bool ui_only_ = false;            // the last frame drawn had no camera, only the UI
    // When the picture held now was drawn, in unscaled microseconds. It is drawn again
    // after a while all the same, in case the system lost the window's contents without
    // saying so (it says so on the usual desktops: an expose, a resize, shown again).
    std::int64_t held_since_us_ = 0;
    static constexpr std::int64_t kMaxHeldUs = 10'000'000;
};

}  // namespace vw
