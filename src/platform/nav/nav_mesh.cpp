// The Recast build: voxelise the triangles, keep the spans an agent can stand on, carve
// regions, trace their outlines into convex polygons, and hand those to Detour.
#include "platform/nav/nav_mesh.hpp"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/nav/nav_mesh_impl.hpp"

namespace vw {

namespace {

// Six is also the most vertices Detour takes per polygon; dtCreateNavMeshData refuses a mesh with
// a higher limit.
constexpr int kMaxVertsPerPoly = 6;
// Room for the polygons of one path in find_path; a longer path is cut short, misses its end
// polygon and counts as no path.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;

// Frees Recast's intermediate results however the build ends.
struct Intermediates {
    // Null until its stage runs. Recast's free functions accept null, so a build that stops early
    // needs no special case.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~Intermediates() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

// Turns the settings into Recast's voxel counts. Headroom and radius round up and climb rounds
// down, so that rounding does not let an agent into a gap too small or up a step too high: with
// the defaults, 2 m of height is 10 voxels, 0.6 m of climb is 3 and 0.6 m of radius is 2 cells.
rcConfig make_config(const NavBuildSettings& s, const float* bmin, const float* bmax) {
    rcConfig c;
    std::memset(&c, 0, sizeof c);
    c.cs = s.cell_size;
    c.ch = s.cell_height;
    c.walkableSlopeAngle = s.agent_max_slope;
    c.walkableHeight = int(std::ceil(s.agent_height / c.ch));
    c.walkableClimb = int(std::floor(s.agent_max_climb / c.ch));
    c.walkableRadius = int(std::ceil(s.agent_radius / c.cs));
    c.maxEdgeLen = int(s.edge_max_length / c.cs);
    c.maxSimplificationError = s.edge_max_error;
    // The region sizes are widths in cells but Recast compares areas, hence the squares: 8 becomes
    // 64 cells and 20 becomes 400.
    c.minRegionArea = int(s.region_min_size * s.region_min_size);
    c.mergeRegionArea = int(s.region_merge_size * s.region_merge_size);
    c.maxVertsPerPoly = kMaxVertsPerPoly;
    // Zero turns off height sampling inside the polygons. From 0.9 cells up, the distance becomes
    // metres: 6 cells of 0.3 m are 1.8 m.
    c.detailSampleDist = s.detail_sample_distance < 0.9f ? 0 : c.cs * s.detail_sample_distance;
    c.detailSampleMaxError = c.ch * s.detail_sample_max_error;
    rcVcopy(c.bmin, bmin);
    rcVcopy(c.bmax, bmax);
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

bool fail(std::string& error, const char* what) {
    error = what;
    return false;
}

}  // namespace

// Corners are not shared between triangles, so the second one gets indices 3, 4 and 5. The order
// given is kept, since the winding decides which side faces up.
void NavGeometry::add_triangle(Vec3 a, Vec3 b, Vec3 c) {
    const int base = int(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.push_back(base);
    triangles.push_back(base + 1);
    triangles.push_back(base + 2);
}

NavMesh::NavMesh() : impl_(std::make_unique<nav::MeshImpl>()) {}
// Defaulted here because deleting through the unique_ptr needs the full MeshImpl, which the header
// only declares.
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
    impl_->clear();
}
bool NavMesh::empty() const {
    return impl_->mesh == nullptr;
}
int NavMesh::polygon_count() const {
    return impl_->polygons;
}

namespace {

// The voxel field of the geometry, with the spans an agent cannot stand on filtered out.
bool voxelise(rcContext& ctx, const rcConfig& cfg, const NavGeometry& g, Intermediates& m,
              std::string& error) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 is three packed floats");
    const float* verts = &g.vertices[0].x;
    const int nverts = int(g.vertices.size());
    const int ntris = int(g.triangles.size() / 3);
    m.solid = rcAllocHeightfield();
    if (!m.solid || !rcCreateHeightfield(&ctx, *m.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return fail(error, "out of memory for the voxel field");
    // Zero is Recast's unwalkable area. Triangles steeper than the slope limit keep it and are
    // still rasterised, so they block as walls do.
    std::vector<unsigned char> areas(std::size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, g.triangles.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, g.triangles.data(), areas.data(), ntris,
                              *m.solid, cfg.walkableClimb))
        return fail(error, "could not voxelise the geometry");
    // The order matters: low obstacles such as kerbs are made walkable first, then the ledge and
    // headroom filters can still reject those spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *m.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *m.solid);
    return true;
}

// Regions of the walkable surface, their outlines, and the convex polygons inside them.
bool polygonise(rcContext& ctx, const rcConfig& cfg, Intermediates& m, std::string& error) {
    m.compact = rcAllocCompactHeightfield();
    if (!m.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                 *m.solid, *m.compact))
        return fail(error, "could not compact the voxel field");
    // Pulling the surface back by the agent's radius lets later queries treat the agent as a
    // point. It comes before the regions so that they are cut from the eroded surface.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *m.compact))
        return fail(error, "could not erode the walkable area");
    // The regions grow along the distance field, so it is built first. The border is zero because
    // the whole mesh is a single tile.
    if (!rcBuildDistanceField(&ctx, *m.compact) ||
        !rcBuildRegions(&ctx, *m.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail(error, "could not divide the surface into regions");
    m.contours = rcAllocContourSet();
    if (!m.contours ||
        !rcBuildContours(&ctx, *m.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *m.contours))
        return fail(error, "could not trace the region outlines");
    m.poly = rcAllocPolyMesh();
    if (!m.poly || !rcBuildPolyMesh(&ctx, *m.contours, cfg.maxVertsPerPoly, *m.poly))
        return fail(error, "could not build the polygons");
    m.detail = rcAllocPolyMeshDetail();
    if (!m.detail || !rcBuildPolyMeshDetail(&ctx, *m.poly, *m.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *m.detail))
        return fail(error, "could not build the detail mesh");
    if (m.poly->npolys == 0) return fail(error, "nothing walkable in the geometry");
    // Detour walks only polygons with a flag the filter includes.
    for (int i = 0; i < m.poly->npolys; ++i)
        m.poly->flags[i] = m.poly->areas[i] == RC_WALKABLE_AREA ? nav::kWalkableFlag : 0;
    return true;
}

// The polygons in Detour's packed form.
bool pack(const rcConfig& cfg, const NavBuildSettings& s, const Intermediates& m,
          std::vector<unsigned char>& out, std::string& error) {
    // The parameters only borrow the arrays in m, which must live until dtCreateNavMeshData
    // returns. Fields left at zero mean no off-mesh links and a tile at grid position 0, 0.
    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof p);
    p.verts = m.poly->verts;
    p.vertCount = m.poly->nverts;
    p.polys = m.poly->polys;
    p.polyAreas = m.poly->areas;
    p.polyFlags = m.poly->flags;
    p.polyCount = m.poly->npolys;
    p.nvp = m.poly->nvp;
    p.detailMeshes = m.detail->meshes;
    p.detailVerts = m.detail->verts;
    p.detailVertsCount = m.detail->nverts;
    p.detailTris = m.detail->tris;
    p.detailTriCount = m.detail->ntris;
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.agent_max_climb;
    rcVcopy(p.bmin, m.poly->bmin);
    rcVcopy(p.bmax, m.poly->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail(error, "could not pack the mesh");
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace

// Runs voxelise, polygonise, pack and load_packed in turn. The old mesh is cleared first, so a
// failure at any step leaves this empty; a stage that did not finish leaves its time at zero.
bool NavMesh::build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    clear();
    recast_ms_ = detour_ms_ = 0;
    if (g.empty()) return fail(error, "no walkable geometry");
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    float bmin[3], bmax[3];
    rcCalcBounds(&g.vertices[0].x, int(g.vertices.size()), bmin, bmax);
    // A cell of margin all round: geometry flat along an axis would give Recast a grid with
    // no rows, which it rasterises into out of bounds.
    for (int i = 0; i < 3; ++i) {
        bmin[i] -= s.cell_size;
        bmax[i] += s.cell_size;
    }
    const rcConfig cfg = make_config(s, bmin, bmax);
    rcContext ctx(false);
    Intermediates m;
    if (!voxelise(ctx, cfg, g, m, error) || !polygonise(ctx, cfg, m, error)) return false;
    const auto t1 = clock::now();
    recast_ms_ = std::chrono::duration<double, std::milli>(t1 - t0).count();
    std::vector<unsigned char> packed;
    if (!pack(cfg, s, m, packed, error) || !load_packed(packed, error)) return false;
    detour_ms_ = std::chrono::duration<double, std::milli>(clock::now() - t1).count();
    return true;
}

const std::vector<unsigned char>& NavMesh::packed() const {
    return impl_->packed;
}

// Also the last step of build, so built and baked meshes are set up alike. The data must not be
// this mesh's own packed(), which clear empties before it is read.
bool NavMesh::load_packed(const std::vector<unsigned char>& data, std::string& error) {
    clear();
    if (data.empty()) return fail(error, "no mesh data");
    // Detour keeps and frees the tile's bytes itself.
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(data.size()), DT_ALLOC_PERM));
    if (!copy) return fail(error, "out of memory for the mesh");
    std::memcpy(copy, data.data(), data.size());
    impl_->mesh = dtAllocNavMesh();
    if (!impl_->mesh ||
        dtStatusFailed(impl_->mesh->init(copy, int(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(copy);  // a mesh that failed to take the tile did not keep it
        clear();
        return fail(error, "the mesh data is not a navigation mesh");
    }
    impl_->query = dtAllocNavMeshQuery();
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 2048))) {
        clear();
        return fail(error, "could not make the mesh query");
    }
    const dtNavMesh& mesh = *impl_->mesh;
    impl_->polygons =
        mesh.getMaxTiles() > 0 && mesh.getTile(0)->header ? mesh.getTile(0)->header->polyCount : 0;
    // Stored last, so a failed load leaves packed() empty.
    impl_->packed = data;
    return true;
}

bool NavMesh::nearest_point(Vec3 p, Vec3 half_extents, Vec3& out) const {
    if (!impl_->query) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    // The search succeeds with a zero reference when the box holds no polygon, so both are tested;
    // out is untouched on failure.
    if (dtStatusFailed(
            impl_->query->findNearestPoly(&p.x, &half_extents.x, &impl_->filter, &ref, nearest)) ||
        ref == 0)
        return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Snaps both ends, finds the chain of polygons between them, then pulls a string through it to get
// the corners, the first being the snapped start.
bool NavMesh::find_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    dtNavMeshQuery* q = impl_->query;
    if (!q) return false;
    // Half sizes: each end may be 2 m off sideways and 4 m up or down.
    const float ext[3] = {2, 4, 2};
    dtPolyRef start = 0, end = 0;
    float a[3], b[3];
    q->findNearestPoly(&from.x, ext, &impl_->filter, &start, a);
    q->findNearestPoly(&to.x, ext, &impl_->filter, &end, b);
    if (!start || !end) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    // When the end cannot be reached Detour still succeeds, with a path to the nearest polygon it
    // found, so the last polygon is compared with the goal.
    if (dtStatusFailed(
            q->findPath(start, end, a, b, &impl_->filter, polys, &npolys, kMaxPathPolys)) ||
        npolys == 0 || polys[npolys - 1] != end)
        return false;
    float straight[kMaxCorners * 3];
    int n = 0;
    q->findStraightPath(a, b, polys, npolys, straight, nullptr, nullptr, &n, kMaxCorners);
    for (int i = 0; i < n; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return n > 0;
}

}  // namespace vw
