/*
 * Turns scene settings, the quality level and a camera into the plain values a frame is drawn
 * with. SceneLook::of copies the scene's settings over the defaults and passes every result
 * through limited(). The FrameView constructor does its work in dependent steps: the far distance
 * first, then the projection, the combined matrix, its inverse and the frustum planes. sees()
 * reads only those planes, so changing a public matrix later does not change what is culled.
 */
#include "platform/render/frame_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/render/render_settings.hpp"

namespace vw {

namespace {

// Inverse of a general 4x4 matrix by cofactors (the sky needs the inverse view-projection).
Mat4 inverse(const Mat4& a) {
    // Each entry is a signed 3x3 determinant, already placed transposed, so dividing by the
    // determinant is all that remains. Row or column storage makes no difference, since the
    // inverse of a transpose is the transpose of the inverse.
    const float* m = a.data();
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first four elements, reusing the cofactors worked out above.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    // A matrix with almost no determinant has no usable inverse; the caller gets a default-made
    // Mat4 instead of infinities.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// The player's quality level caps what the scene asks for.
SceneLook limited(SceneLook look, const RenderQuality* quality, bool software) {
    // Without a quality level the look passes through unchanged.
    if (!quality) return look;
    const QualityLimits q = quality->limits();
    look.render_scale =
        std::min(look.render_scale, software ? q.software_render_scale : q.render_scale);
    // 0 means no limit on either side, so a plain min would be wrong: scene 0 with quality 500
    // gives 500, scene 300 with quality 500 stays 300, and quality 0 leaves the scene's value.
    if (q.draw_distance > 0 && (look.draw_distance <= 0 || q.draw_distance < look.draw_distance))
        look.draw_distance = q.draw_distance;
    look.max_lights = std::min(look.max_lights, q.max_lights);
    // Shadows and details have no scene setting to compare with; the quality level simply decides
    // them.
    look.shadows = q.shadows;
    look.details = q.details;
    return look;
}

}  // namespace

SceneLook SceneLook::of(const RenderSettings* s, const RenderQuality* quality, bool software) {
    SceneLook look;
    // Even the defaults go through the quality caps.
    if (!s) return limited(look, quality, software);
    look.sky = s->sky_color;
    look.horizon = s->horizon_color;
    look.ambient = s->ambient_color;
    if (s->fog) {
        // The added 1 keeps a fog mode whose enum value is 0 apart from the 0 that means off.
        look.fog[0] = 1.0f + static_cast<float>(s->fog_mode);
        look.fog[1] = s->fog_density;
        look.fog[2] = s->fog_start;
        look.fog[3] = s->fog_end;
        look.fog_color = s->fog_color;
        // Far things fade into the horizon rather than into a band of another colour.
        look.horizon = s->fog_color;
    }
    // This floor of 0.25 holds for the scene's value only; the quality level's scale is applied
    // afterwards and may go lower.
    look.render_scale = std::clamp(s->render_scale, 0.25f, 1.0f);
    // A negative distance becomes 0, which is no limit.
    look.draw_distance = std::max(s->draw_distance, 0.0f);
    return limited(look, quality, software);
}

FrameView::FrameView(const Camera& camera, float draw_distance, int w, int h)
    : width(w), height(h) {
    position = camera.transform().position();
    forward = camera.transform().forward();
    // Half the vertical angle's tangent; the clamp keeps it positive and finite. At 60 degrees t
    // is 0.577, so with a 1600x900 target right has length 1.026 and up 0.577.
    const float t = std::tan(std::clamp(camera.field_of_view, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    right = camera.transform().right() * (t * (h > 0 ? static_cast<float>(w) / h : 1.0f));
    up = camera.transform().up() * t;
    far = camera.far_clip;
    // The draw distance can only shorten the camera's own far clip. This has to be settled before
    // the projection is made from it.
    if (draw_distance > 0 && draw_distance < far) far = draw_distance;
    view = camera.view_matrix();
    projection = camera.projection_matrix(far);
    view_proj = projection * view;
    inverse_view_proj = inverse(view_proj);
    // Frustum planes from the rows of the view-projection (inside: dot >= 0).
    const Mat4& m = view_proj;
    // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 plus row i gives w + x
    // >= 0, row 3 minus row i gives w - x >= 0, which makes six planes, two for each axis.
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            float* p = planes_[i * 2 + s];
            for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
            // Scaled to unit normals, offset included, so that the dot product in sees() is a true
            // distance and can be compared with a radius.
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (int c = 0; c < 4; ++c) p[c] /= len;
        }
}

bool FrameView::sees(Vec3 c, float r) const {
    // Rejects a sphere only when it lies wholly behind one plane: a centre 3 outside with radius 5
    // passes, since -3 is not below -5. Near the frustum's corners a sphere just outside may still
    // pass, which costs a draw but never loses one.
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

}  // namespace vw
