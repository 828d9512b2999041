#include "platform/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/text.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/flare_pass.hpp"
#include "platform/render/frame_view.hpp"
#include "platform/render/gbuffer.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/heap_trim.hpp"
#include "platform/render/light_set.hpp"
#include "platform/render/light_tiles.hpp"
#include "platform/render/mesh_cache.hpp"
#include "platform/render/mesh_pass.hpp"
#include "platform/render/model_cache.hpp"
#include "platform/render/pass_clock.hpp"
#include "platform/render/png_file.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/scene_lists.hpp"
#include "platform/render/shaders.hpp"
#include "platform/render/shadow_map.hpp"
#include "platform/render/sky_pass.hpp"
#include "platform/render/trail_pass.hpp"
#include "platform/render/ui_pass.hpp"

namespace vw {

struct Renderer::Passes {
    Passes(const std::string& data_dir, Log& log) : models(meshes, data_dir, log) {}
    PassClock clock;
    SceneLists lists;
    LightSet lights;
    MeshCache meshes;
    ModelCache models;
    MeshPass mesh;
    ShadowMap shadow;
    bool shadow_tried = false, shadow_ok = false;
    SkyPass sky;
    TrailPass trails;
    FlarePass flares;
    UiPass ui;
    LightTiles tiles;
    GBuffer target;
    // Whether the window has a depth buffer to draw the world into directly (asked for, but a
    // system may offer a visual without one); looked up once. VW_RENDER_VIA_PICTURE keeps the
    // offscreen picture always, to compare the two.
    int window_depth = -1;
    const bool via_picture = std::getenv("VW_RENDER_VIA_PICTURE") != nullptr;
    // Passed when the GL driver has finished the frame before this one. Waiting on it
    // before drawing keeps at most one frame queued: a driver that is behind (a software
    // rasteriser) otherwise queues frame after frame, each holding its binned commands,
    // and its memory grows by tens of megabytes over a busy menu.
    GLsync frame_done = nullptr;

    void wait_for_last_frame() {
        if (!frame_done) return;
        glClientWaitSync(frame_done, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(frame_done);
        frame_done = nullptr;
    }
    void frame_queued() {
        if (frame_done) glDeleteSync(frame_done);
        frame_done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    ~Passes() {
        if (frame_done) glDeleteSync(frame_done);
    }
    static constexpr GLuint64 kFrameWaitNs = 1'000'000'000;  // a stuck driver: go on anyway
};

Renderer::Renderer(Engine& engine)
    : engine_(engine), passes_(std::make_unique<Passes>(engine.config().data_dir, engine.log())) {
    std::string e;
    if (!passes_->mesh.init(e) || !passes_->sky.init(e) || !passes_->trails.init(e) ||
        !passes_->flares.init(e) || !passes_->ui.init(e) || !passes_->tiles.init(e))
        error_ = "the GL driver rejected a shader: " + e;

    // Meshes wind clockwise on screen once the view has turned the game's left-handed
    // world into GL's right-handed one.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const GLubyte* name = glGetString(GL_RENDERER);
    const std::string gl_renderer = name ? reinterpret_cast<const char*>(name) : "";
    software_ = is_software_rasteriser(gl_renderer);
    if (software_)
        engine_.log().info(
            cat("renderer: ", gl_renderer,
                " rasterises on the CPU: the world is drawn at the quality level's software "
                "render scale and scaled up (the UI stays sharp; screenshots stay full size)"));
}

Renderer::~Renderer() = default;

void Renderer::set_output_size(int w, int h) {
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

void Renderer::request_screenshot(std::string path, double at_seconds) {
    shot_path_ = std::move(path);
    shot_at_ = at_seconds;
    shot_ = Shot::pending;
    shot_error_.clear();
}

void Renderer::read_pixels(std::vector<std::uint8_t>& rgba, int& w, int& h) const {
    w = width_;
    h = height_;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    rgba.resize(row * h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<long>(y * row),
                         rgba.begin() + static_cast<long>((y + 1) * row),
                         rgba.begin() + static_cast<long>((h - 1 - y) * row));
}

void Renderer::draw_world() {
    Passes& p = *passes_;
    const SceneLook look =
        SceneLook::of(p.lists.settings, p.lists.quality, software_ && shot_ == Shot::none);

    int tw = width_, th = height_;
    if (look.render_scale < 0.999f) {
        tw = std::max(1, static_cast<int>(std::lround(width_ * look.render_scale)));
        th = std::max(1, static_cast<int>(std::lround(height_ * look.render_scale)));
    }
    stats_ = {};
    if (p.lists.cameras.empty() || !p.target.resize(tw, th)) {
        // Nothing to see (or no memory for the offscreen picture): black, the UI over it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    auto draws_background = [](const Camera* c) {
        return c->clear_flags == CameraClear::sky || c->clear_flags == CameraClear::solid_color;
    };
    if (!draws_background(p.lists.cameras.front())) {
        const Color black{0, 0, 0, 1};
        p.target.clear(&black, true, true);  // nothing else would clear last frame away
    }
    // At full scale the last camera's picture is copied onto the window and its lights added
    // there on the tiles they reach (copying every tile through a program that also adds the
    // lights cost a software rasteriser more than the copy); otherwise they go into the
    // picture, which is then stretched onto the window.
    const bool scaled = tw != width_ || th != height_;
    for (Camera* cam : p.lists.cameras)
        draw_camera(*cam, look, tw, th, cam == p.lists.cameras.back() && !scaled);
    // A software rasteriser stretches the picture by copying the nearest pixel, for not much
    // more than half what filtering costs it (at the software scales of one half and one
    // third, near whole pixels, it shows little).
    if (scaled) p.target.present(width_, height_, !software_);
    p.clock.mark(PassClock::upscale);
}

void Renderer::draw_camera(Camera& cam, const SceneLook& look, int tw, int th, bool onto_window) {
    Passes& p = *passes_;
    // Conversions to the viewport use the window's size, not the scaled target's.
    cam.pixel_width = width_;
    cam.pixel_height = height_;
    FrameView view(cam, look.draw_distance, tw, th);
    // A background camera clears to the horizon's colour (or its own), which is quick, and
    // the sky's gradient is drawn over that only above the horizon; an overlay camera keeps
    // the picture but must not light the surfaces under it again.
    const Color* fill = cam.clear_flags == CameraClear::sky           ? &look.horizon
                        : cam.clear_flags == CameraClear::solid_color ? &cam.background
                                                                      : nullptr;
    p.lights.choose(p.lists.lights, view, look.max_lights);
    if (dark_lamps_ > 0) p.lights.add_dark(dark_lamps_, view.position);
    // With no lamp in view (a day map) nothing reads the surfaces: they are neither cleared
    // nor written, which spares every opaque pixel a second, wider store.
    const bool lamps = p.lights.count > 0;
    // Nothing reads the picture after the world when there is no lamp for the tiles, no
    // stretch and no other camera: then the world goes straight into the window, which
    // spares the software rasteriser a full-screen copy (about a quarter of a medium frame).
    const bool direct = onto_window && !lamps && p.lists.cameras.size() == 1 && window_has_depth();
    if (direct) {
        // The only camera: what draw_world would have cleared the picture to.
        const Color black{0, 0, 0, 1};
        clear_window(fill ? *fill : black);
    } else {
        p.target.clear(fill, lamps, cam.clear_flags != CameraClear::nothing);
    }
    p.mesh.prepare(cam, view, p.lists, p.lights, p.meshes, p.models,
                   look.shadows == ShadowQuality::blob, look.details);
    // The sun's shadow map, for the world's main camera where the quality level asks.
    const ShadowMap* shadow = nullptr;
    if (look.shadows == ShadowQuality::map && p.lights.sun_count > 0 &&
        cam.clear_flags == CameraClear::sky && !p.shadow_tried) {
        // Made when first wanted: a level without it never pays for its memory or programs.
        // Without one the sun's shadows are left out, nothing else.
        p.shadow_tried = true;
        std::string error;
        p.shadow_ok = p.shadow.init(error);
        if (!p.shadow_ok) engine_.log().info(cat("renderer: no sun shadows: ", error));
    }
    if (look.shadows == ShadowQuality::map && p.lights.sun_count > 0 &&
        cam.clear_flags == CameraClear::sky && p.shadow_ok) {
        const float* d = p.lights.sun_direction[0];
        p.shadow.aim(view, {d[0], d[1], d[2]});
        p.mesh.draw_shadow_casters(p.shadow, p.meshes);
        shadow = &p.shadow;
        p.clock.mark(PassClock::shadows);
    }
    if (direct)
        bind_window();
    else if (lamps)
        p.target.bind_scene();
    else
        p.target.bind_picture();
    p.mesh.draw_opaque(view, p.lights, look, p.meshes, shadow);
    p.clock.mark(PassClock::surfaces);
    if (!direct) p.target.bind_picture();
    if (cam.clear_flags == CameraClear::sky) p.sky.draw(view, look.sky, look.horizon);
    // See-through meshes go before the lights: what the lamps add under glass is not dimmed
    // by it, a small price for one pass less over the picture.
    p.mesh.draw_transparent(view, p.lights, look, p.meshes);
    p.trails.draw(cam, view, p.lists.trails, engine_.time().time());
    if (cam.flare_layer) {
        p.flares.draw(view, p.lists.flares);
        stats_.flares += p.flares.drawn();
    }
    p.clock.mark(PassClock::sky_glass_trails);
    // The lights go into the picture, whose depth lets each tile skip what lies beyond its
    // lights' reach, before it is copied.
    if (lamps) {
        p.target.bind_lights();
        p.tiles.draw(view, p.lights, p.target);
    }
    p.clock.mark(PassClock::lights);
    if (onto_window && !direct) p.target.present(width_, height_, false);
    p.clock.mark(PassClock::copy);
    ++stats_.cameras;
    stats_.draw_calls += p.mesh.draw_calls();
    stats_.instances += p.mesh.instances();
    stats_.lights = p.lights.count + p.lights.sun_count;
    if (lamps) stats_.lit_tiles += p.tiles.lit_tiles();
}

void Renderer::rehearse() {
    // A software rasteriser compiles each program again for every target and state it is
    // drawn with, the first time: a day map's first lamp in view (a brake light) switched
    // every pass from the window to the picture and its surfaces at once, and that frame took
    // 0.1 s with the compiled code on disk and 1.9 s without. Drawn here, with lamps that
    // reach every mesh and tile but shine black, those compiles come with the scene's load.
    // The real frame then draws over all of it.
    for (int n : shaders::kLightVariants) {
        if (n == 0) continue;
        dark_lamps_ = n;
        draw_world();
        // Each rehearsal's compiles leave their scratch memory behind.
        release_free_heap();
    }
    dark_lamps_ = 0;
}

bool Renderer::window_has_depth() {
    Passes& p = *passes_;
    if (p.via_picture) return false;
    if (p.window_depth < 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        // The offscreen picture's depth is 24 bits; less would let far meshes fight.
        p.window_depth = bits >= 24 ? 1 : 0;
    }
    return p.window_depth == 1;
}

void Renderer::bind_window() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
}

void Renderer::clear_window(const Color& c) {
    bind_window();
    const GLfloat rgba[4] = {c.r, c.g, c.b, 1};
    glClearBufferfv(GL_COLOR, 0, rgba);
    glDepthMask(GL_TRUE);
    const GLfloat far = 1;
    glClearBufferfv(GL_DEPTH, 0, &far);
}

void Renderer::take_screenshot() {
    int w = 0, h = 0;
    read_pixels(shot_pixels_, w, h);
    if (write_png(shot_path_, shot_pixels_, w, h, shot_error_)) {
        shot_ = Shot::written;
    } else {
        shot_ = Shot::failed;
    }
}

void Renderer::redraw() {
    passes_->ui.forget_drawn();
}

bool Renderer::picture_unchanged() {
    Passes& p = *passes_;
    if (!p.lists.cameras.empty() || shot_ == Shot::pending || !ui_only_ ||
        !p.ui.same_as_drawn(ui_, width_, height_) ||
        engine_.time().unscaled_time_us() - held_since_us_ >= kMaxHeldUs)
        return false;
    return true;
}

void Renderer::render() {
    if (!ok() || !visible_) {
        stats_ = {};
        passes_->ui.forget_drawn();
        return;
    }
    passes_->lists.collect(engine_);
    // A picture of the UI alone (a menu) that is what the window shows already is not drawn
    // again: nothing to draw and no buffer swapped, only now and then, in case the system
    // lost the window's contents.
    if (picture_unchanged()) {
        stats_ = {};
        stats_.held = true;
        if (release_when_held_) {
            release_when_held_ = false;
            release_free_heap();
        }
        return;
    }
    held_since_us_ = engine_.time().unscaled_time_us();
    ui_only_ = passes_->lists.cameras.empty() && ui_;
    PassClock& clock = passes_->clock;
    passes_->wait_for_last_frame();
    clock.start();
    if (ui_only_) {
        stats_ = {};
        passes_->ui.draw_alone(*ui_, width_, height_);
    } else {
        if (engine_.active_scene().id() != drawn_scene_ && !passes_->lists.cameras.empty())
            rehearse();
        draw_world();
        if (ui_) passes_->ui.draw(*ui_, width_, height_);
        passes_->ui.forget_drawn();
    }
    clock.mark(PassClock::ui);
    if (shot_ == Shot::pending && engine_.time().unscaled_time() + 1e-9 >= shot_at_)
        take_screenshot();
    if (wait_for_gpu_) glFinish();
    if (present_) present_();
    passes_->frame_queued();
    clock.mark(PassClock::swap);
    clock.frame_drawn();
    // A scene's first frame follows its load and compiles what it draws first. A menu's
    // (no camera) compiles little, and the player is waiting for it to answer: it hands its
    // memory back once its picture holds still instead (some 30 ms sooner to answer after
    // the launch).
    if (engine_.active_scene().id() != drawn_scene_) {
        drawn_scene_ = engine_.active_scene().id();
        release_when_held_ = ui_only_;
        if (!ui_only_) release_free_heap();
    }
}

}  // namespace vw
