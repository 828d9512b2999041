/*
 * Keeps a ring of the object's recent positions, which late_update() empties after a jump, trims
 * by age and extends once the object has moved far enough.
 */
#include "platform/render/trail_renderer.hpp"

#include "platform/core/engine.hpp"

namespace vw {

VW_COMPONENT(TrailRenderer) {
    t.field("emitting", &TrailRenderer::emitting);
    t.field("time", &TrailRenderer::time).unit("s").range(0, 600);
    t.field("start_width", &TrailRenderer::start_width).unit("m").range(0, 100);
    t.field("end_width", &TrailRenderer::end_width).unit("m").range(0, 100);
    t.field("start_color", &TrailRenderer::start_color);
    t.field("end_color", &TrailRenderer::end_color);
    t.field("min_vertex_distance", &TrailRenderer::min_vertex_distance).unit("m").range(0, 100);
    t.field("teleport_distance", &TrailRenderer::teleport_distance).unit("m").range(0, 1e6);
}

void TrailRenderer::on_enable() {
    // Switched back on somewhere else: no streak from where it was switched off.
    clear();
    last_position_ = transform().position();
}

void TrailRenderer::push(Vec3 p, double now) {
    if (count_ == kMaxPoints) {
        // Full: the oldest point gives way. With first_ at 5, the start moves to 6 and the new
        // point lands at (6 + 127) % 128 = 5.
        first_ = (first_ + 1) % kMaxPoints;
        --count_;
    }
    points_[(first_ + count_) % kMaxPoints] = {p, now};
    ++count_;
}

void TrailRenderer::late_update() {
    const double now = engine().time().time();
    const Vec3 p = transform().position();
    if (distance(p, last_position_) > teleport_distance) clear();
    last_position_ = p;
    // Points lie in order of birth, so this stops at the first one young enough. It comes before
    // the emitting test, so a trail switched off still runs out.
    while (count_ > 0 && now - point(0).born > time) {
        first_ = (first_ + 1) % kMaxPoints;
        --count_;
    }
    if (!emitting) return;
    if (count_ == 0 || distance(point(count_ - 1).position, p) >= min_vertex_distance) push(p, now);
}

}  // namespace vw
