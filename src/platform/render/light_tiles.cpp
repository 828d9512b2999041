#include "platform/render/light_tiles.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/frame_view.hpp"
#include "platform/render/gbuffer.hpp"
#include "platform/render/heap_trim.hpp"

namespace vw {

bool LightTiles::build(int lights, std::string& error) {
    Program& p = programs_[lights];
    const std::string vs = shaders::tile_vs(lights), fs = shaders::tile_fs(lights);
    p.id = gl::build_program(vs.c_str(), fs.c_str(), error);
    if (!p.id) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.surface = at("u_surface");
    p.far = at("u_far");
    p.camera = at("u_camera");
    p.forward = at("u_forward");
    p.right = at("u_right");
    p.up = at("u_up");
    p.light_pos = at("u_light_pos");
    p.light_dir = at("u_light_dir");
    p.light_color = at("u_light_color");
    return true;
}

bool LightTiles::init(std::string& error) {
    glGenVertexArrays(1, &vao_);  // no attributes: the shader makes the corners
    return build(1, error);
}

LightTiles::~LightTiles() {
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool LightTiles::tiles_of(const LightSet& set, int i, const FrameView& view, int out[4],
                          float& farthest) const {
    Vec3 c{set.position[i][0], set.position[i][1], set.position[i][2]};
    float r = set.reach[i];
    const float cos_edge = set.direction[i][3];
    if (cos_edge > 0.35f) {
        // A spot light narrower than about 140 degrees: the sphere around its cone is
        // smaller than the one around its range.
        Vec3 d{set.direction[i][0], set.direction[i][1], set.direction[i][2]};
        c = c + d * (r * 0.5f);
        r *= std::sqrt(std::max(1.25f - cos_edge, 0.25f));
    }
    if (!view.sees(c, r)) return false;
    // The sphere's exact extent on the picture, one axis at a time: the two planes through
    // the camera that touch it (Mara and McGuire's construction, without the near plane).
    const Vec3 v = view.view.transform_point(c);
    const float depth = -v.z;  // in front of the camera
    farthest = depth + r;
    float lo[2], hi[2];
    const float along[2] = {v.x, v.y};
    const float scale[2] = {view.projection.at(0, 0), view.projection.at(1, 1)};
    for (int axis = 0; axis < 2; ++axis) {
        const float a = along[axis];
        const float len2 = a * a + depth * depth;
        if (len2 <= r * r)
            return (out[0] = 0, out[1] = 0, out[2] = kColumns - 1, out[3] = kRows - 1,
                    true);  // the camera is in its reach
        const float mid = std::atan2(a, depth), half = std::asin(r / std::sqrt(len2));
        const float t0 = mid - half, t1 = mid + half;
        lo[axis] = t0 <= -kPi / 2 ? -1.0f : std::tan(t0) * scale[axis];
        hi[axis] = t1 >= kPi / 2 ? 1.0f : std::tan(t1) * scale[axis];
    }
    const float x0 = lo[0], x1 = hi[0], y0 = lo[1], y1 = hi[1];
    if (x1 < -1 || y1 < -1 || x0 > 1 || y0 > 1 || x0 > x1 || y0 > y1) return false;
    auto tile = [](float ndc, int n) {
        return std::clamp(static_cast<int>((ndc * 0.5f + 0.5f) * n), 0, n - 1);
    };
    out[0] = tile(x0, kColumns);
    out[1] = tile(y0, kRows);
    out[2] = tile(x1, kColumns);
    out[3] = tile(y1, kRows);
    return true;
}

bool LightTiles::reaches_tile(const LightSet& set, int i, int x, int y) const {
    const Vec3 apex{set.position[i][0], set.position[i][1], set.position[i][2]};
    const float h = set.reach[i];
    const float cos_edge = set.direction[i][3];
    if (cos_edge <= 0.35f) {
        // A point light (or a spot too wide to bother): its sphere against the tile's sides,
        // which drops the corners of the square around its circle on the picture.
        return columns_[x].at(apex) > -h && -columns_[x + 1].at(apex) > -h &&
               rows_[y].at(apex) > -h && -rows_[y + 1].at(apex) > -h;
    }
    const Vec3 d{set.direction[i][0], set.direction[i][1], set.direction[i][2]};
    const float radius = h * std::sqrt(1 - cos_edge * cos_edge) / cos_edge;  // h tan(edge)
    const Vec3 base = apex + d * h;
    // A plane with the whole cone (apex and base disc) on its outside ends the question.
    auto outside = [&](const Plane& p, float sign) {
        Vec3 n = p.n * sign;
        float w = p.w * sign;
        Vec3 across = n - d * n.dot(d);
        float best = std::max(n.dot(apex), n.dot(base) + radius * across.length());
        return best + w < 0;
    };
    return !outside(columns_[x], 1) && !outside(columns_[x + 1], -1) && !outside(rows_[y], 1) &&
           !outside(rows_[y + 1], -1);
}

void LightTiles::bind(const Program& p, const FrameView& view) const {
    glUseProgram(p.id);
    glUniform1i(p.surface, 0);
    glUniform1f(p.far, view.far);
    glUniform3f(p.camera, view.position.x, view.position.y, view.position.z);
    glUniform3f(p.forward, view.forward.x, view.forward.y, view.forward.z);
    glUniform3f(p.right, view.right.x, view.right.y, view.right.z);
    glUniform3f(p.up, view.up.x, view.up.y, view.up.z);
}

void LightTiles::warm_up(const FrameView& view) {
    warm_ = true;
    // The first tile, with dark lights: it adds nothing.
    const float corner[5] = {-1, -1, -1 + 2.0f / kColumns, -1 + 2.0f / kRows, 0};
    rect_buffer_.upload(corner, sizeof corner);
    point_at(0);
    for (int n : shaders::kLightVariants) {
        if (n == 0) continue;  // adding no light is never drawn
        if (!programs_[n].id && !build(n, error_)) continue;
        const Program& p = programs_[n];
        bind(p, view);
        if (n > 0) {
            glUniform4fv(p.light_pos, n, &dark_.position[0][0]);
            glUniform4fv(p.light_dir, n, &dark_.direction[0][0]);
            glUniform4fv(p.light_color, n, &dark_.color[0][0]);
        }
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
        // The draw compiled the program; its scratch memory goes back before the next.
        release_free_heap();
    }
}

void LightTiles::draw(const FrameView& view, const LightSet& lights, const GBuffer& target) {
    lit_tiles_ = 0;
    if (lights.count == 0) return;
    // Tile edges: clip x - e w = 0 for the edge at e, as world planes (rows of the matrix).
    const Mat4& m = view.view_proj;
    auto plane = [&](int row, float e) {
        Plane p{{m.at(row, 0) - e * m.at(3, 0), m.at(row, 1) - e * m.at(3, 1),
                 m.at(row, 2) - e * m.at(3, 2)},
                m.at(row, 3) - e * m.at(3, 3)};
        const float len = p.n.length();  // in metres, for the spheres
        return Plane{p.n / len, p.w / len};
    };
    for (int x = 0; x <= kColumns; ++x) columns_[x] = plane(0, -1 + 2.0f * x / kColumns);
    for (int y = 0; y <= kRows; ++y) rows_[y] = plane(1, -1 + 2.0f * y / kRows);
    std::fill(std::begin(masks_), std::end(masks_), 0);
    std::fill(std::begin(counts_), std::end(counts_), 0);
    std::fill(std::begin(farthest_), std::end(farthest_), 0.0f);
    // Strongest first: a tile that runs out of room keeps the ones that matter.
    for (int i = 0; i < lights.count; ++i) {
        int t[4];
        // A lamp that shines black adds nothing to any tile (the renderer's rehearsal has such).
        if (lights.color[i][0] <= 0 && lights.color[i][1] <= 0 && lights.color[i][2] <= 0) continue;
        float farthest = 0;
        if (!tiles_of(lights, i, view, t, farthest)) continue;
        for (int y = t[1]; y <= t[3]; ++y)
            for (int x = t[0]; x <= t[2]; ++x) {
                int k = y * kColumns + x;
                if (counts_[k] == shaders::kMaxLights) continue;
                if (!reaches_tile(lights, i, x, y)) continue;
                masks_[k] |= std::uint64_t{1} << i;
                ++counts_[k];
                farthest_[k] = std::max(farthest_[k], farthest);
            }
    }

    // Each tile is drawn at the far side of its lights' reach and passes where the surface
    // is nearer: the sky and the distant ground behind a lamp are never shaded for it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.surface_texture());
    int n_tiles = 0;
    for (int k = 0; k < kColumns * kRows; ++k)
        if (counts_[k] > 0) order_[n_tiles++] = {masks_[k], k};
    std::sort(order_, order_ + n_tiles,
              [](const Entry& a, const Entry& b) { return a.mask < b.mask; });
    for (int i = 0; i < n_tiles; ++i) {
        const int x = order_[i].tile % kColumns, y = order_[i].tile / kColumns;
        rects_[i][0] = -1 + 2.0f * x / kColumns;
        rects_[i][1] = -1 + 2.0f * y / kRows;
        rects_[i][2] = -1 + 2.0f * (x + 1) / kColumns;
        rects_[i][3] = -1 + 2.0f * (y + 1) / kRows;
        rects_[i][4] = clip_depth(view, farthest_[order_[i].tile]);
    }
    glBindVertexArray(vao_);
    glEnableVertexAttribArray(0);
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribDivisor(1, 1);
    if (!warm_) warm_up(view);
    rect_buffer_.upload(rects_, static_cast<std::size_t>(n_tiles) * sizeof rects_[0]);
    int current = -1;
    for (int first = 0; first < n_tiles;) {
        int end = first + 1;
        while (end < n_tiles && order_[end].mask == order_[first].mask) ++end;
        lights.pack(order_[first].mask, packed_);
        int n = packed_.count;
        // Should a variant fail to build where the first ones did, the tiles go without.
        if (!programs_[n].id && !build(n, error_)) n = 0;
        const Program& p = programs_[n];
        if (p.id) {
            if (n != current) {
                current = n;
                bind(p, view);
            }
            if (n > 0) {
                glUniform4fv(p.light_pos, n, &packed_.position[0][0]);
                glUniform4fv(p.light_dir, n, &packed_.direction[0][0]);
                glUniform4fv(p.light_color, n, &packed_.color[0][0]);
                lit_tiles_ += end - first;
            }
            point_at(first);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, end - first);
        }
        first = end;
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

float LightTiles::clip_depth(const FrameView& view, float depth) {
    // Beyond the far plane: just in front of the cleared depth, so the sky stays unlit.
    constexpr float kBeforeCleared = 1 - 2e-6f;
    if (depth >= view.far) return kBeforeCleared;
    const float z = (view.projection.at(2, 2) * -depth + view.projection.at(2, 3)) / depth;
    return std::clamp(z, -1.0f, kBeforeCleared);
}

void LightTiles::point_at(int first) const {
    const auto at = [&](int member) {
        return reinterpret_cast<void*>(first * sizeof rects_[0] + member * sizeof(float));
    };
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof rects_[0], at(0));
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof rects_[0], at(4));
}

}  // namespace vw
