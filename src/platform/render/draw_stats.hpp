#pragma once
// What the opaque and see-through passes draw, by mesh: instances and triangles per view,
// and how many instances are small on the screen. Off unless VW_DRAW_STATS is set in the
// environment; then the meshes that cost most are printed on standard error when the
// renderer goes. Meant for finding where a software rasteriser's vertex and setup time goes.
#include <string>
#include <vector>

namespace vw {

class DrawStats {
  public:
    DrawStats();
    ~DrawStats();
    bool on() const { return on_; }
    void set_label(int mesh, const std::string& label);
    // One instance of `mesh` with `triangles` drawn, `pixels` across on the screen.
    void add(int mesh, int triangles, float pixels);
    // One more camera's view drawn (a frame of a map with one camera).
    void frame_drawn() {
        if (on_) ++frames_;
    }

  private:
    struct Row {
        std::string label;
        double instances = 0, triangles = 0, small = 0, tiny = 0;
    };
    Row& row(int mesh);
    bool on_ = false;
    long frames_ = 0;
    std::vector<Row> rows_;
};

}  // namespace vw
