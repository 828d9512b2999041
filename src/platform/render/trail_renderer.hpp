#pragma once
// A ribbon behind a moving object (light trails of brake and head lights at night). The
// points are kept here, headless too, so a trail's state is the same with or without a
// window; the renderer draws them as a strip facing the camera.
#include <array>
#include <cstddef>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class TrailRenderer : public Component {
  public:
    bool emitting = true;      // new points are added while moving
    float time = 0.5f;         // seconds a point stays
    float start_width = 0.2f;  // metres at the object
    float end_width = 0;       // metres at the tail
    Color start_color{1, 1, 1, 1};
    Color end_color{1, 1, 1, 0};
    float min_vertex_distance = 0.1f;  // metres between points
    float teleport_distance = 25;      // a jump farther than this in one frame starts afresh

    static constexpr std::size_t kMaxPoints = 128;
    struct Point {
        Vec3 position;
        double born = 0;  // scaled seconds
    };
    // Oldest first; the live head (the object's position now) is not among them.
    std::size_t point_count() const { return count_; }
    const Point& point(std::size_t i) const { return points_[(first_ + i) % kMaxPoints]; }
    void clear() { count_ = 0; }

    void on_enable() override;
    void late_update() override;

  private:
    void push(Vec3 p, double now);

    std::array<Point, kMaxPoints> points_{};
    std::size_t first_ = 0, count_ = 0;
    Vec3 last_position_{};
};

}  // namespace vw
