#pragma once
// A navigation mesh: the walkable surface of a scene as convex polygons, built from triangles
// (the scene's static colliders, see nav_geometry.hpp), with the queries agents need: the
// nearest point on the mesh and the straightened path between two points.
//
// Units are metres; slopes are degrees.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace vw {

namespace nav {
struct MeshImpl;
}

// How the walkable surface is found. The agent measures erode the surface away from walls and
// drop ledges a car could not drive up.
struct NavBuildSettings {
    float cell_size = 0.3f;             // m across a voxel
    float cell_height = 0.2f;           // m up a voxel
    float agent_height = 2;             // m of headroom a walkable spot needs
    float agent_radius = 0.6f;          // m kept clear of walls
    float agent_max_climb = 0.6f;       // m of step an agent climbs
    float agent_max_slope = 40;         // degrees of the steepest walkable slope
    float region_min_size = 8;          // cells across: smaller islands are dropped
    float region_merge_size = 20;       // cells across: smaller regions merge with neighbours
    float edge_max_length = 12;         // m
    float edge_max_error = 1.3f;        // cells
    float detail_sample_distance = 6;   // cells
    float detail_sample_max_error = 1;  // cells high
};

// Triangles in world space.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three indices each, counter-clockwise seen from above

    void add_triangle(Vec3 a, Vec3 b, Vec3 c);
    bool empty() const { return triangles.empty(); }
};

class NavMesh {
  public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. False with the reason in `error` when nothing walkable came out.
    bool build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);
    void clear();
    bool empty() const;
    int polygon_count() const;
    // Where the last build's time went, ms: the voxel and polygon work that a mesh baked into
    // the data would save, and packing the polygons into Detour's form, which loading baked
    // data would still cost.
    double last_recast_ms() const { return recast_ms_; }
    double last_detour_ms() const { return detour_ms_; }

    // The nearest point on the mesh within `half_extents` of `p`; false when there is none.
    bool nearest_point(Vec3 p, Vec3 half_extents, Vec3& out) const;
    // The corners of the shortest path from `from` to `to` (both snapped to the mesh), the
    // end point included; false when either end is off the mesh or no path joins them.
    bool find_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // The mesh in Detour's packed form, to keep as data (empty when there is no mesh), and
    // a mesh taken back from that form.
    const std::vector<unsigned char>& packed() const;
    bool load_packed(const std::vector<unsigned char>& data, std::string& error);

    nav::MeshImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<nav::MeshImpl> impl_;
    double recast_ms_ = 0, detour_ms_ = 0;
};

}  // namespace vw
