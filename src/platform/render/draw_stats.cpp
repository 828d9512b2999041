/*
 * Adds up draw counts in rows indexed by mesh number and, on destruction, prints them as means per
 * view, costliest first. Without the environment variable the counting calls return at once and
 * nothing is printed.
 */
#include "platform/render/draw_stats.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vw {

// Only the variable's presence counts; even an empty value turns this on.
DrawStats::DrawStats() : on_(std::getenv("VW_DRAW_STATS") != nullptr) {}

// Grows the table on demand, so a returned reference holds only until the next call. The number
// must not be negative, as it is cast to an unsigned index.
DrawStats::Row& DrawStats::row(int mesh) {
    const auto i = static_cast<std::size_t>(mesh);
    if (i >= rows_.size()) rows_.resize(i + 1);
    return rows_[i];
}

void DrawStats::set_label(int mesh, const std::string& label) {
    if (on_) row(mesh).label = label;
}

void DrawStats::add(int mesh, int triangles, float pixels) {
    if (!on_) return;
    Row& r = row(mesh);
    r.instances += 1;
    r.triangles += triangles;
    // An instance 1 pixel across counts in both columns.
    if (pixels < 8) r.small += 1;
    if (pixels < 2) r.tiny += 1;
}

DrawStats::~DrawStats() {
    // With no views counted, the means below would divide by zero.
    if (!on_ || frames_ == 0) return;
    std::vector<const Row*> order;
    double instances = 0, triangles = 0, small = 0, tiny = 0;
    for (const Row& r : rows_) {
        if (r.instances == 0) continue;
        order.push_back(&r);
        instances += r.instances;
        triangles += r.triangles;
        small += r.small;
        tiny += r.tiny;
    }
    std::sort(order.begin(), order.end(),
              [](const Row* a, const Row* b) { return a->triangles > b->triangles; });
    const double n = static_cast<double>(frames_);
    std::fprintf(stderr,
                 "draws, mean of %ld views: %.0f instances, %.0f triangles, "
                 "%.0f instances under 8 px across, %.0f under 2 px\n",
                 frames_, instances / n, triangles / n, small / n, tiny / n);
    std::fprintf(stderr, "%10s %9s %7s %7s  mesh\n", "triangles", "instances", "<8px", "<2px");
    // Prints 40 meshes at most, though the totals above cover all that were drawn.
    for (std::size_t i = 0; i < order.size() && i < 40; ++i)
        std::fprintf(stderr, "%10.0f %9.1f %7.1f %7.1f  %s\n", order[i]->triangles / n,
                     order[i]->instances / n, order[i]->small / n, order[i]->tiny / n,
                     order[i]->label.c_str());
}

}  // namespace vw
