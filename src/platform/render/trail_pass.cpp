/*
 * Turns the recorded points of each trail that the camera's mask lets through into quads facing
 * the camera, and draws them together. draw() empties the shared vertex and index arrays,
 * add_strip() appends one trail at a time to them, and a single indexed call then draws the lot.
 * init() must have succeeded first, since draw() relies on its program and vertex array.
 */
#include "platform/render/trail_pass.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_view.hpp"
#include "platform/render/shaders.hpp"
#include "platform/render/trail_renderer.hpp"

namespace vw {

namespace {

// The half added before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
std::uint8_t byte(float f) {
    return static_cast<std::uint8_t>(clamp01(f) * 255 + 0.5f);
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace

bool TrailPass::init(std::string& error) {
    program_ = gl::build_program(shaders::trail_vs, shaders::trail_fs, error);
    if (!program_) return false;
    u_view_proj_ = glGetUniformLocation(program_, "u_view_proj");
    glGenVertexArrays(1, &vao_);
    return true;
}

TrailPass::~TrailPass() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void TrailPass::add_strip(const TrailRenderer& t, const FrameView& view, double now) {
    const std::size_t n = t.point_count();
    if (n == 0 || t.time <= 0) return;
    // The recorded points, oldest first, then the object where it is now.
    auto position = [&](std::size_t i) {
        return i < n ? t.point(i).position : t.transform().position();
    };
    // 0 at the object, 1 when a point's time is up; the check above keeps the divisor above zero.
    auto age = [&](std::size_t i) {
        return i < n ? static_cast<float>((now - t.point(i).born) / t.time) : 0.0f;
    };
    const std::size_t count = n + 1;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 p = position(i);
        // From the neighbour before to the one after; an end of the trail stands in for its own
        // missing neighbour.
        Vec3 along = position(i + 1 < count ? i + 1 : i) - position(i > 0 ? i - 1 : i);
        // At right angles to both the trail and the line of sight, which turns the strip's flat
        // side to the camera.
        Vec3 side = along.cross(view.position - p).normalized();
        float k = clamp01(age(i));
        float half = lerp(t.start_width, t.end_width, k) * 0.5f;
        Color c = mix(t.start_color, t.end_color, k);
        Vec3 a = p + side * half, b = p - side * half;
        vertices_.push_back({a.x, a.y, a.z, byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        vertices_.push_back({b.x, b.y, b.z, byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        if (i > 0) {
            // Each point after the first closes a quad with the pair before it: base 10 and i = 2
            // give q = 12, so the triangles are 12, 13, 14 and 13, 15, 14.
            std::uint32_t q = base + static_cast<std::uint32_t>(i - 1) * 2;
            indices_.insert(indices_.end(), {q, q + 1, q + 2, q + 1, q + 3, q + 2});
        }
    }
}

void TrailPass::draw(const Camera& camera, const FrameView& view,
                     const std::vector<TrailRenderer*>& trails, double now) {
    vertices_.clear();
    indices_.clear();
    for (const TrailRenderer* t : trails)
        if (camera.culling_mask.contains(t->game_object().layer())) add_strip(*t, view, now);
    if (indices_.empty()) return;

    glBindVertexArray(vao_);
    vbo_.upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    ibo_.upload(indices_.data(), indices_.size() * sizeof(std::uint32_t));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glEnable(GL_DEPTH_TEST);
    // Nearer things hide a trail, but trails write no depth and so do not hide one another; as
    // light is only added, their order does not matter.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glUseProgram(program_);
    glUniformMatrix4fv(u_view_proj_, 1, GL_FALSE, view.view_proj.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace vw
