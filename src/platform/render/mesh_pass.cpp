#include "platform/render/mesh_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "platform/core/game_object.hpp"
#include "platform/core/text.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_view.hpp"
#include "platform/render/light_set.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/mesh_cache.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_cache.hpp"
#include "platform/render/model_renderer.hpp"
#include "platform/render/scene_lists.hpp"
#include "platform/render/shaders.hpp"
#include "platform/render/shadow_map.hpp"

namespace vw {

namespace {
// The shadow map's texture unit, apart from those the other passes bind.
constexpr GLint kShadowUnit = 5;
// A model draws its coarse copy where the copy's grid is at most this many pixels across:
// what it moves is then too small to see change.
constexpr float kFarCellPixels = 1.5f;
}  // namespace

bool MeshPass::build(int lights, std::string& error) {
    Program& p = programs_[slot(lights)];
    const bool shadow = lights == kShadowGBuffer || lights == kShadowUnlit;
    const int count = lights == kShadowGBuffer ? shaders::kGBuffer
                      : lights == kShadowUnlit ? shaders::kOpaque
                                               : lights;
    const std::string vs = shaders::mesh_vs(count, shadow), fs = shaders::mesh_fs(count, shadow);
    p.id = gl::build_program(vs.c_str(), fs.c_str(), error);
    if (!p.id) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.view_proj = at("u_view_proj");
    p.camera = at("u_camera");
    p.forward = at("u_forward");
    p.far = at("u_far");
    p.ambient = at("u_ambient");
    p.sun_dir = at("u_sun_dir");
    p.sun_color = at("u_sun_color");
    p.light_pos = at("u_light_pos");
    p.light_dir = at("u_light_dir");
    p.light_color = at("u_light_color");
    p.fog = at("u_fog");
    p.fog_color = at("u_fog_color");
    p.shadow = at("u_shadow");
    p.shadow_map = at("u_shadow_map");
    return true;
}

bool MeshPass::init(std::string& error) {
    far_meshes_ = std::getenv("VW_NO_FAR_MESHES") == nullptr;
    return build(shaders::kGBuffer, error) && build(shaders::kOpaque, error) && build(0, error) &&
           build(1, error);
}

MeshPass::~MeshPass() {
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

namespace {

// Normals turn with the inverse transpose: columns b x c, c x a, a x b of the matrix's
// columns a, b, c, over the determinant (only its sign matters: the shader normalises).
void normal_matrix(const Mat4& m, float out[3][3]) {
    const Vec3 a{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, b{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
        c{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    const float sign = a.dot(b.cross(c)) < 0 ? -1.0f : 1.0f;
    const Vec3 cols[3] = {b.cross(c) * sign, c.cross(a) * sign, a.cross(b) * sign};
    for (int k = 0; k < 3; ++k) {
        out[k][0] = cols[k].x;
        out[k][1] = cols[k].y;
        out[k][2] = cols[k].z;
    }
}

// The box around an instance's mesh, along the world's axes.
struct WorldBox {
    Vec3 centre, half;
};
WorldBox world_box(const float row[3][4], const GpuMesh& g) {
    float c[3], h[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = row[i][3];
        h[i] = 0;
        for (int k = 0; k < 3; ++k) {
            c[i] += row[i][k] * 0.5f * (g.low[k] + g.high[k]);
            h[i] += std::fabs(row[i][k]) * 0.5f * (g.high[k] - g.low[k]);
        }
    }
    return {{c[0], c[1], c[2]}, {h[0], h[1], h[2]}};
}

// Ground, roads and the like: flat and lying down, their shadow falls on nothing but
// themselves, while drawn into the shadow map they would fill most of it.
bool lies_flat(const WorldBox& b) {
    return b.half.y < 0.25f && b.half.y < 0.02f * std::max(b.half.x, b.half.z);
}

// The matrix's top three rows, as an instance hands them to the vertex program.
void copy_rows(const Mat4& m, float row[3][4]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) row[r][c] = m.at(r, c);
}

float largest_scale(const Mat4& m) {
    float scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) +
                                          m.at(2, c) * m.at(2, c)));
    return scale;
}

void put(float out[4], const Color& c, float w) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = w;
}

}  // namespace

void MeshPass::add(const Mat4& m, const Color& tint, const Color& glow, bool unlit, int mesh,
                   float radius, const FrameView& view, const LightSet& lights, bool transparent) {
    const Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    Instance in;
    copy_rows(m, in.row);
    put(in.tint, tint, tint.a);
    put(in.glow, glow, unlit ? 1.0f : 0.0f);
    normal_matrix(m, in.normal);
    in.mesh = mesh;
    in.sort_key = distance(centre, view.position);
    in.lights = 0;
    if (stats_.on())
        stats_.add(mesh, cache_->mesh(mesh).index_count / 3,
                   2 * radius * pixels_per_metre_ / std::max(in.sort_key, 0.01f));
    if (transparent) {
        if (!unlit) in.lights = lights.reaching(centre, radius);
        transparent_.push_back(in);
    } else {
        // Opaque meshes go by their nearest possible point, so that large buildings beside
        // the camera come before what they hide; flat ones (ground, roads) hide next to
        // nothing and go last, the highest first, each road over the ground it covers.
        in.sort_key = std::max(in.sort_key - radius, 0.0f);
        if (static_cast<std::size_t>(mesh) >= nearest_.size())
            nearest_.resize(static_cast<std::size_t>(mesh) + 1, kFar);
        const GpuMesh& g = cache_->mesh(mesh);
        const float key = g.flat ? -(m.at(1, 3) + g.top * m.at(1, 1)) : in.sort_key;
        nearest_[mesh] = std::min(nearest_[mesh], key);
        opaque_.push_back(in);
    }
}

const char* MeshPass::flat_label(int mesh) const {
    return cache_->mesh(mesh).flat ? "[flat] " : "";
}

void MeshPass::keep_unseen(const Mat4& m, int mesh, float radius, const FrameView& view) {
    // The shadow map's square lies within about twice its half-width of the camera.
    const Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    if (distance(centre, view.position) - radius > ShadowMap::kHalf * 2.5f) return;
    Instance in;
    copy_rows(m, in.row);
    in.mesh = mesh;
    unseen_.push_back(in);
}

void MeshPass::prepare(const Camera& camera, const FrameView& view, const SceneLists& lists,
                       const LightSet& lights, MeshCache& cache, ModelCache& models, bool blobs,
                       bool details) {
    opaque_.clear();
    transparent_.clear();
    unseen_.clear();
    std::fill(nearest_.begin(), nearest_.end(), kFar);
    cache_ = &cache;
    stats_.frame_drawn();
    pixels_per_metre_ = 0.5f * static_cast<float>(view.height) / std::max(view.up.length(), 1e-4f);
    for (MeshRenderer* r : lists.meshes) {
        if (!camera.culling_mask.contains(r->game_object().layer())) continue;
        const int mesh = cache.mesh_for(*r);
        if (cache.mesh(mesh).index_count == 0) continue;
        const Mat4 m = world_matrix(r->transform());
        const float radius = r->cache_slot().radius * largest_scale(m);
        const Material& mat = r->material;
        if (!view.sees({m.at(0, 3), m.at(1, 3), m.at(2, 3)}, radius)) {
            if (!blobs && !mat.transparent()) keep_unseen(m, mesh, radius, view);
            continue;
        }
        if (stats_.on())
            stats_.set_label(mesh, cat(flat_label(mesh), r->game_object().name(), " (primitive)"));
        add(m, mat.color, mat.emission, mat.unlit, mesh, radius, view, lights, mat.transparent());
    }
    for (ModelRenderer* r : lists.models) {
        if (r->detail && !details) continue;
        if (!camera.culling_mask.contains(r->game_object().layer())) continue;
        const ModelCache::Entry& e = models.entry_for(*r);
        if (e.pieces.empty()) continue;
        const Mat4 m = world_matrix(r->transform());
        const float scale = largest_scale(m);
        const Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
        const float radius = e.radius * scale;
        const float alpha = clamp01(r->alpha);
        if (alpha <= 0) continue;
        if (!view.sees(centre, radius)) {
            if (!blobs && alpha >= 1)
                for (const ModelCache::Piece& p : e.pieces) keep_unseen(m, p.mesh, radius, view);
            continue;
        }
        // The whole object switches at once, so that its pieces never part at a seam.
        const bool far = far_meshes_ && e.far_cell > 0 &&
                         e.far_cell * scale * pixels_per_metre_ <
                             kFarCellPixels * distance(centre, view.position);
        for (const ModelCache::Piece& p : e.pieces) {
            const int mesh = far && p.far_mesh >= 0 ? p.far_mesh : p.mesh;
            if (stats_.on())
                stats_.set_label(mesh, cat(flat_label(mesh), model_path(*r), "#", r->node, " ",
                                           static_cast<int>(p.role), mesh != p.mesh ? " far " : " ",
                                           r->game_object().name()));
            Color tint{1, 1, 1, 1}, glow{0, 0, 0, 1};
            if (p.role == PieceRole::paint) tint = r->paint.a > 0 ? r->paint : p.color;
            tint.a = alpha;
            if (p.role == PieceRole::lamp) {
                const float k = std::max(r->glow(p.lamp), 0.0f);
                glow = {p.emission.r * k, p.emission.g * k, p.emission.b * k, 1};
            }
            add(m, tint, glow, false, mesh, radius, view, lights, alpha < 1);
        }
    }
    if (blobs && !lists.blobs.empty()) {
        if (blob_mesh_ < 0) {
            CpuMesh disc;
            MeshPart part;
            part.shape = MeshShape::cylinder;
            part.size = {1, 0.01f, 1};
            append_primitive(disc, part);
            blob_mesh_ = cache.add_mesh(disc);
        }
        for (BlobShadow* b : lists.blobs) {
            if (!camera.culling_mask.contains(b->game_object().layer())) continue;
            const Mat4 m = world_matrix(b->transform()) *
                           Mat4::trs({}, Quat::identity(), {b->size.x, 1, b->size.y});
            const float radius = 0.5f * largest_scale(m);
            if (!view.sees({m.at(0, 3), m.at(1, 3), m.at(2, 3)}, radius)) continue;
            add(m, {0, 0, 0, clamp01(b->darkness)}, {0, 0, 0, 1}, true, blob_mesh_, radius, view,
                lights, true);
        }
    }
    // Grouped by mesh (one draw each), the groups by their nearest member (the flat ones
    // after, by height) and nearer first inside a group: a software rasteriser then skips
    // the shading of most of what is hidden, as its depth test comes before the shader.
    std::sort(opaque_.begin(), opaque_.end(), [this](const Instance& a, const Instance& b) {
        const bool fa = cache_->mesh(a.mesh).flat, fb = cache_->mesh(b.mesh).flat;
        if (fa != fb) return fb;
        const float na = nearest_[a.mesh], nb = nearest_[b.mesh];
        if (na != nb) return na < nb;
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.sort_key < b.sort_key;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Instance& a, const Instance& b) { return a.sort_key > b.sort_key; });
}

void MeshPass::use(int n) {
    // Should a variant fail where 0 and 1 lights built, its draws go unlit by lamps.
    if (!programs_[slot(n)].id && !build(n, error_)) n = 0;
    if (n == current_) return;
    const Program& p = programs_[slot(n)];
    current_ = n;
    glUseProgram(p.id);
    const FrameView& view = *view_;
    const SceneLook& look = *look_;
    const LightSet& lights = *lights_;
    glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, view.view_proj.data());
    glUniform3f(p.camera, view.position.x, view.position.y, view.position.z);
    glUniform3f(p.forward, view.forward.x, view.forward.y, view.forward.z);
    glUniform1f(p.far, view.far);
    glUniform3f(p.ambient, look.ambient.r, look.ambient.g, look.ambient.b);
    glUniform4fv(p.sun_dir, shaders::kMaxSuns, &lights.sun_direction[0][0]);
    glUniform4fv(p.sun_color, shaders::kMaxSuns, &lights.sun_color[0][0]);
    glUniform4fv(p.fog, 1, look.fog);
    glUniform3f(p.fog_color, look.fog_color.r, look.fog_color.g, look.fog_color.b);
    if (shadow_ && p.shadow >= 0) {
        glUniformMatrix4fv(p.shadow, 1, GL_FALSE, shadow_->matrix().data());
        glUniform1i(p.shadow_map, kShadowUnit);
    }
}

void MeshPass::draw(std::vector<Instance>& list, gl::StreamBuffer& buffer, const MeshCache& cache,
                    bool opaque, bool shadowed) {
    if (list.empty()) return;
    // Without lamps the opaque meshes need no surfaces for the tiles: their own program
    // draws their finished colour alone, with the full alpha the clear left (every channel
    // written: a software rasteriser stores masked colours by reading them back first).
    if (opaque)
        use(lights_->count > 0 ? (shadowed ? kShadowGBuffer : shaders::kGBuffer)
                               : (shadowed ? kShadowUnlit : shaders::kOpaque));
    buffer.upload(list.data(), list.size() * sizeof(Instance));
    using namespace shaders;
    const GLsizei stride = sizeof(Instance);
    for (std::size_t first = 0; first < list.size();) {
        std::size_t end = first + 1;
        while (end < list.size() && list[end].mesh == list[first].mesh &&
               list[end].lights == list[first].lights)
            ++end;
        if (!opaque && (first == 0 || list[first].lights != list[first - 1].lights)) {
            lights_->pack(list[first].lights, packed_);
            use(packed_.count);
            if (packed_.count > 0) {
                const Program& p = programs_[slot(current_)];
                glUniform4fv(p.light_pos, packed_.count, &packed_.position[0][0]);
                glUniform4fv(p.light_dir, packed_.count, &packed_.direction[0][0]);
                glUniform4fv(p.light_color, packed_.count, &packed_.color[0][0]);
            }
        }
        const GpuMesh& g = cache.mesh(list[first].mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
        auto at = [&](std::size_t member) {
            return reinterpret_cast<void*>(first * sizeof(Instance) + member);
        };
        for (int r = 0; r < 3; ++r)
            glVertexAttribPointer(kRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, row) + r * 4 * sizeof(float)));
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, tint)));
        glVertexAttribPointer(kGlow, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, glow)));
        for (int k = 0; k < 3; ++k)
            glVertexAttribPointer(kNormal0 + k, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, normal) + k * 3 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, g.index_count, g.index_type, nullptr,
                                static_cast<GLsizei>(end - first));
        ++draw_calls_;
        first = end;
    }
    glBindVertexArray(0);
}

void MeshPass::draw_shadow_casters(ShadowMap& map, const MeshCache& cache) {
    receivers_.clear();
    casters_.clear();
    unshadowed_.clear();
    for (const Instance& in : opaque_) {
        const WorldBox box = world_box(in.row, cache.mesh(in.mesh));
        if (!map.reaches(box.centre, box.half)) {
            unshadowed_.push_back(in);
            continue;
        }
        receivers_.push_back(in);
        if (!lies_flat(box)) casters_.push_back(in);
    }
    // Out of view, a helicopter overhead or a building behind the camera still shades what
    // is in view.
    for (const Instance& in : unseen_) {
        const WorldBox box = world_box(in.row, cache.mesh(in.mesh));
        if (map.reaches(box.centre, box.half) && !lies_flat(box)) casters_.push_back(in);
    }
    map.begin();
    if (!casters_.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Seen from the sun the faces turned towards it wind clockwise: only they are drawn,
        // which for a closed mesh stores the same depths as both sides for half the work.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(map.program());
        glUniformMatrix4fv(map.matrix_uniform(), 1, GL_FALSE, map.matrix().data());
        caster_buffer_.upload(casters_.data(), casters_.size() * sizeof(Instance));
        using namespace shaders;
        const GLsizei stride = sizeof(Instance);
        for (std::size_t first = 0; first < casters_.size();) {
            std::size_t end = first + 1;
            while (end < casters_.size() && casters_[end].mesh == casters_[first].mesh) ++end;
            const GpuMesh& g = cache.mesh(casters_[first].mesh);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, caster_buffer_.id());
            for (int r = 0; r < 3; ++r)
                glVertexAttribPointer(
                    kRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<void*>(first * sizeof(Instance) + offsetof(Instance, row) +
                                            r * 4 * sizeof(float)));
            glDrawElementsInstanced(GL_TRIANGLES, g.index_count, g.index_type, nullptr,
                                    static_cast<GLsizei>(end - first));
            first = end;
        }
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
    }
    map.end();
}

void MeshPass::draw_opaque(const FrameView& view, const LightSet& lights, const SceneLook& look,
                           const MeshCache& cache, const ShadowMap* shadow) {
    draw_calls_ = 0;
    shadow_ = shadow;
    if (shadow) {
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadow->texture());
        glActiveTexture(GL_TEXTURE0);
    }
    if (opaque_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    view_ = &view;
    lights_ = &lights;
    look_ = &look;
    current_ = kNoProgram;
    if (shadow) {
        // Near first: what they hide of the far meshes then fails the depth test early.
        draw(receivers_, opaque_buffer_, cache, true, true);
        current_ = kNoProgram;
        draw(unshadowed_, unshadowed_buffer_, cache, true, false);
    } else {
        draw(opaque_, opaque_buffer_, cache, true);
    }
    shadow_ = nullptr;
}

void MeshPass::draw_transparent(const FrameView& view, const LightSet& lights,
                                const SceneLook& look, const MeshCache& cache) {
    if (transparent_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    view_ = &view;
    lights_ = &lights;
    look_ = &look;
    current_ = kNoProgram;
    draw(transparent_, transparent_buffer_, cache, false);
    glDepthMask(GL_TRUE);
}

}  // namespace vw
