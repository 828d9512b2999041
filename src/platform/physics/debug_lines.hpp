#pragma once
// Lines for a physics debug view (rays, wheel contacts, forces), collected during the frame
// for the renderer to draw. While disabled, adding a line is a single test.
#include <vector>

#include "platform/core/math.hpp"

namespace vw {

struct DebugLine {
    Vec3 from, to;
    Color color;
};

class DebugLines {
  public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) {
        enabled_ = on;
        if (!on) lines_.clear();
    }

    void line(Vec3 from, Vec3 to, Color color) {
        if (enabled_) lines_.push_back({from, to, color});
    }
    void ray(Vec3 origin, Vec3 direction, Color color) { line(origin, origin + direction, color); }

    const std::vector<DebugLine>& lines() const { return lines_; }
    // Called at the start of every frame; capacity is kept.
    void clear() { lines_.clear(); }

  private:
    bool enabled_ = false;
    std::vector<DebugLine> lines_;
};

}  // namespace vw
