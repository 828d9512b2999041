/*
 * Turns a fill amount into quads. add_filled draws nothing at 0 and the whole rect at 1; in
 * between it cuts the rect and the texture coordinates by the same share, so the picture is
 * uncovered and not squeezed. Radial fills go on to add_radial, which fans triangles out from the
 * centre.
 */
#include "platform/ui/image_fill.hpp"

#include <algorithm>
#include <cmath>

namespace vw {

namespace {

void add_radial(UiDrawList& out, const UiRect& r, const UiRect& uv, Color c, const UiImage* image,
                float amount, bool reverse) {
    // Triangles from the centre to the rim, with a corner of the rect wherever the sweep
    // passes one, so the rim stays straight.
    const float hw = r.w / 2, hh = r.h / 2;
    const Vec2 centre{r.x + hw, r.y + hh};
    const float side = reverse ? -1.0f : 1.0f;  // mirrors the sweep to counter-clockwise
    // Stretches the direction until it meets the nearest side. The 1e30 avoids dividing by almost
    // nothing: at angle 0 only the height limits it, which gives the middle of the top edge.
    auto rim = [&](float angle) {               // 0 at twelve o'clock, clockwise on the screen
        Vec2 d{std::sin(angle) * side, -std::cos(angle)};
        float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f,
                           std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f);
        return centre + d * t;
    };
    auto uv_at = [&](Vec2 p) {
        return Vec2{uv.x + (r.w > 0 ? (p.x - r.x) / r.w : 0) * uv.w,
                    uv.y + (r.h > 0 ? (p.y - r.y) / r.h : 0) * uv.h};
    };
    // The angle from twelve o'clock to the first corner; the other three follow by symmetry. A
    // square has them at 45, 135, 225 and 315 degrees.
    const float corner = std::atan2(hw, hh);
    const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    const float end = 2 * kPi * amount;
    Vec2 from = rim(0);
    auto wedge = [&](Vec2 to) {
        out.add_quad_points({centre, from, to, to},
                            {uv_at(centre), uv_at(from), uv_at(to), uv_at(to)}, c, image);
        from = to;
    };
    // The corners have to be in rising order, as each wedge starts where the last one ended. Half
    // of a square passes 45 and 135 degrees, then the closing wedge reaches 180: three triangles.
    for (float a : corners)
        if (a < end) wedge(rim(a));
    wedge(rim(end));
}

}  // namespace

void add_filled(UiDrawList& out, const UiRect& r, const UiRect& uv, Color c, const UiImage* image,
                ImageFill method, float amount, bool reverse) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) {
        out.add_quad(r, uv, c, image);
        return;
    }
    switch (method) {
        case ImageFill::horizontal: {
            float w = r.w * amount, u = uv.w * amount;
            if (reverse)
                out.add_quad({r.x + r.w - w, r.y, w, r.h}, {uv.x + uv.w - u, uv.y, u, uv.h}, c,
                             image);
            else
                out.add_quad({r.x, r.y, w, r.h}, {uv.x, uv.y, u, uv.h}, c, image);
            return;
        }
        case ImageFill::vertical: {
            // Upwards from the bottom of the screen rect, which is its larger y.
            float h = r.h * amount, v = uv.h * amount;
            // Reversed, the fill hangs from the top edge. Otherwise a quarter of a 100 pixel high
            // rect starts 75 pixels down, and its texture 0.75 of the way.
            if (reverse)
                out.add_quad({r.x, r.y, r.w, h}, {uv.x, uv.y, uv.w, v}, c, image);
            else
                out.add_quad({r.x, r.y + r.h - h, r.w, h}, {uv.x, uv.y + uv.h - v, uv.w, v}, c,
                             image);
            return;
        }
        case ImageFill::radial:
            add_radial(out, r, uv, c, image, amount, reverse);
            return;
    }
}

}  // namespace vw
