/*
 * Turns collider dimensions, points or triangles into a Bullet shape, and records beside it the
 * plain geometry and volume that ray casts and mass sharing use. Each builder sets the kind that
 * tells readers which fields of ShapeData count. Sizes are forced positive with small floors, and
 * point sets or meshes that cannot be built end up as boxes through make_box. For a convex hull
 * the two halves differ: the face planes describe the full hull, while Bullet gets shrunken points
 * plus a rounding margin.
 */
#include "platform/physics/shape_data.hpp"

#include <algorithm>
#include <cmath>

#include <LinearMath/btConvexHullComputer.h>

namespace vw::phys {

namespace {
constexpr float kPiF = 3.14159265358979f;
// Bullet's default rounding; smaller on thin shapes so it never eats the shape.
constexpr float kMargin = 0.04f;
}  // namespace

void make_box(ShapeData& out, btVector3 half) {
    half = half.absolute();
    // The margin below is at most half the thinnest half extent: 0.01 gives 0.005, while 0.5 gives
    // the full 0.04. The floors keep a flat box from having zero thickness or volume.
    const float smallest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-4f);
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    out.kind = ShapeKind::Box;
    out.half = half;
    auto box = std::make_unique<btBoxShape>(half);
    // btBoxShape keeps its outer size when the margin changes.
    box->setMargin(std::min(kMargin, 0.5f * smallest));
    out.shape = std::move(box);
    out.volume = 8.0f * half.x() * half.y() * half.z();
}

void make_sphere(ShapeData& out, float radius) {
    radius = std::max(std::fabs(radius), 1e-4f);
    out.kind = ShapeKind::Sphere;
    out.radius = radius;
    out.shape = std::make_unique<btSphereShape>(radius);
    out.volume = 4.0f / 3.0f * kPiF * radius * radius * radius;
}

void make_capsule(ShapeData& out, float radius, float half_height, int axis) {
    radius = std::max(std::fabs(radius), 1e-4f);
    half_height = std::max(half_height, 0.0f);
    axis = std::clamp(axis, 0, 2);
    out.kind = ShapeKind::Capsule;
    out.radius = radius;
    out.half_height = half_height;
    out.axis = axis;
    // Bullet's capsule height is the distance between the cap centres, without the caps. Radius
    // 0.5 and half_height 1 give h = 2 and a total length of 3. With half_height 0 the volume is
    // that of a sphere.
    const float h = 2 * half_height;
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(radius, h);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(radius, h);
    else
        out.shape = std::make_unique<btCapsuleShape>(radius, h);
    out.volume = kPiF * radius * radius * h + 4.0f / 3.0f * kPiF * radius * radius * radius;
}

void make_convex(ShapeData& out, const std::vector<btVector3>& points) {
    out.kind = ShapeKind::Convex;
    out.planes.clear();
    out.volume = 0;
    std::vector<float> coords;
    coords.reserve(points.size() * 3);
    for (const btVector3& p : points) coords.insert(coords.end(), {p.x(), p.y(), p.z()});
    btConvexHullComputer hull;
    // Fewer than four points cannot enclose a volume, and compute returns a negative value on
    // failure. On this path make_box replaces the kind, so the empty plane list is not used for
    // ray casts.
    if (points.size() < 4 ||
        hull.compute(coords.data(), 3 * sizeof(float), static_cast<int>(points.size()), 0, 0) < 0 ||
        hull.faces.size() == 0) {
        // Flat or degenerate: a small box around the points keeps the collider usable.
        btVector3 lo(0, 0, 0), hi(0, 0, 0);
        if (!points.empty()) lo = hi = points[0];
        for (const btVector3& p : points) lo.setMin(p), hi.setMax(p);
        make_box(out, (hi - lo) * 0.5f);
        return;
    }
    // The mean of the hull's vertices lies within the hull. It tells outward from inward for the
    // face normals and is the common tip of the tetrahedra summed into the volume.
    btVector3 centre(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) centre += hull.vertices[i];
    centre /= static_cast<float>(hull.vertices.size());
    std::vector<btVector3> poly;
    for (int f = 0; f < hull.faces.size(); ++f) {
        poly.clear();
        const btConvexHullComputer::Edge* e0 = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = e0;
        // Walks the face's edges until the first one comes round again; the limit of 1024 ends the
        // loop even if it never does.
        do {
            poly.push_back(hull.vertices[e->getSourceVertex()]);
            e = e->getNextEdgeOfFace();
        } while (e != e0 && poly.size() < 1024);
        if (poly.size() < 3) continue;
        btVector3 n(0, 0, 0);
        for (std::size_t i = 0; i < poly.size(); ++i) {  // Newell's normal, any winding
            const btVector3& a = poly[i];
            const btVector3& b = poly[(i + 1) % poly.size()];
            n += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                           (a.x() - b.x()) * (a.y() + b.y()));
        }
        if (n.length2() < 1e-20f) continue;
        n.normalize();
        if (n.dot(poly[0] - centre) < 0) n = -n;
        btVector3 plane = n;
        // With this offset, n·p + w is the signed distance to the face, positive outside. A face
        // at x = 2 with normal (1, 0, 0) gets w = -2, so a point at x = 5 is 3 m outside.
        // ray_planes depends on that sign.
        plane.setW(-n.dot(poly[0]));
        out.planes.push_back(plane);
        // Cuts the face into a fan of triangles and adds the tetrahedron from each to centre. A
        // unit cube has 12 of them at 1/12 each, which makes 1.
        for (std::size_t i = 1; i + 1 < poly.size(); ++i)
            out.volume +=
                std::fabs((poly[0] - centre).dot((poly[i] - centre).cross(poly[i + 1] - centre))) /
                6.0f;
    }
    // Bullet rounds a hull by its margin; shrink the points by it so the rounded hull keeps
    // the size of the original one.
    btVector3 lo = hull.vertices[0], hi = lo;
    for (int i = 0; i < hull.vertices.size(); ++i)
        lo.setMin(hull.vertices[i]), hi.setMax(hull.vertices[i]);
    btVector3 ext = hi - lo;
    // A quarter of the thinnest extent, up to kMargin: 0.1 m gives 0.025, and from 0.16 m on it is
    // 0.04.
    const float margin =
        std::min(kMargin, 0.25f * std::max(std::min({ext.x(), ext.y(), ext.z()}), 1e-4f));
    btConvexHullComputer shrunk;
    auto shape = std::make_unique<btConvexHullShape>();
    if (shrunk.compute(coords.data(), 3 * sizeof(float), static_cast<int>(points.size()), margin,
                       0.25f) >= 0 &&
        shrunk.vertices.size() >= 4) {
        // Passing false skips updating the bounds for each point; recalcLocalAabb below does it
        // once, so it must follow the last addPoint.
        for (int i = 0; i < shrunk.vertices.size(); ++i) shape->addPoint(shrunk.vertices[i], false);
    } else {
        for (int i = 0; i < hull.vertices.size(); ++i) shape->addPoint(hull.vertices[i], false);
    }
    shape->recalcLocalAabb();
    shape->setMargin(margin);
    out.shape = std::move(shape);
}

void make_mesh(ShapeData& out, std::vector<btVector3> vertices, std::vector<int> indices) {
    // Drops an incomplete last triangle: 8 indices become 6. Out-of-range indices are then set to
    // 0 instead of removed, which keeps the groups of three aligned and Bullet's reads inside the
    // vertex array.
    indices.resize(indices.size() / 3 * 3);
    const int nv = static_cast<int>(vertices.size());
    for (int& i : indices)
        if (i < 0 || i >= nv) i = 0;
    if (indices.empty() || vertices.empty()) {
        make_box(out, btVector3(1e-4f, 1e-4f, 1e-4f));
        return;
    }
    out.kind = ShapeKind::Mesh;
    // The arrays move into out before Bullet is given their addresses. From then on they must not
    // be resized or freed while the shape is in use.
    out.vertices = std::move(vertices);
    out.indices = std::move(indices);
    out.mesh_array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(), 3 * sizeof(int),
        static_cast<int>(out.vertices.size()), out.vertices[0].m_floats, sizeof(btVector3));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh_array.get(), true);
    // A triangle mesh need not be closed, so it gets no volume and adds nothing when mass is
    // shared by volume.
    out.volume = 0;
}

}  // namespace vw::phys
