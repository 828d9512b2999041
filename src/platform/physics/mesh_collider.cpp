/*
 * Supplies triangles or a hull to Bullet from one of two sources, a generated primitive or the
 * stored lists. The primitive's name decides: when it is not empty, the lists are ignored.
 * set_mesh() therefore clears it, and raises a revision that shape_key() mixes in, so that
 * replaced geometry shows in the key.
 */
#include "platform/physics/mesh_collider.hpp"

#include <functional>

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/bullet_math.hpp"
#include "platform/physics/primitive_mesh.hpp"
#include "platform/physics/shape_data.hpp"

namespace vw {

void MeshCollider::set_mesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    primitive.clear();
    // The key holds only the sizes of the lists, so swapping a mesh for another with equal counts
    // would otherwise go unnoticed.
    ++revision_;
}

void MeshCollider::build_shape(phys::ShapeData& out, Vec3 scale) const {
    TriangleMesh generated;
    const std::vector<Vec3>* verts = &vertices;
    const std::vector<int>* tris = &triangles;
    if (!primitive.empty()) {
        if (!primitive_mesh(primitive, size, segments, generated))
            engine().log().error(cat(game_object().path(), "/MeshCollider: no primitive \"",
                                     primitive, "\" (box, cylinder, sphere, plane)"));
        verts = &generated.vertices;
        tris = &generated.triangles;
    }
    std::vector<btVector3> points;
    points.reserve(verts->size());
    // Scale goes into the points themselves, before the hull or mesh is made.
    for (const Vec3& v : *verts) points.push_back(phys::bt(v.scaled(scale)));
    if (convex)
        phys::make_convex(out, points);
    else
        phys::make_mesh(out, std::move(points), *tris);
}

void MeshCollider::shape_key(phys::ShapeKey& key) const {
    key.values = {size.x,
                  size.y,
                  size.z,
                  static_cast<float>(segments),
                  convex ? 1.0f : 0.0f,
                  static_cast<float>(vertices.size()),
                  static_cast<float>(triangles.size())};
    // The multiplication spreads a small revision over the high bits; revision 0 leaves just the
    // name's hash.
    key.extra = std::hash<std::string>{}(primitive) ^ (revision_ * 0x9e3779b97f4a7c15ull);
}

VW_COMPONENT(MeshCollider) {
    t.field("is_trigger", &MeshCollider::is_trigger);
    t.field("convex", &MeshCollider::convex);
    t.field("primitive", &MeshCollider::primitive);
    t.field("size", &MeshCollider::size);
    t.field("segments", &MeshCollider::segments);
    t.field("vertices", &MeshCollider::vertices);
    t.field("triangles", &MeshCollider::triangles);
}

}  // namespace vw
