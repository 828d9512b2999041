/*
 * Gathers the triangles of static box and mesh colliders into one vertex and index list. Boxes and
 * named primitives are first turned into triangles in a scratch mesh; other meshes are added
 * directly. Results are appended to `out`, which is not cleared, in the engine's component order,
 * and nav_fingerprint() depends on that order.
 */
#include "platform/nav/nav_geometry.hpp"

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/physics/primitive_mesh.hpp"
#include "platform/physics/rigidbody.hpp"

namespace vw {

namespace {

void add_mesh(const Transform& t, const std::vector<Vec3>& v, const std::vector<int>& tris,
              Vec3 offset, NavGeometry& out) {
    // Taken before the vertices go in: with 8 already there, triangle 0, 1, 2 becomes 8, 9, 10.
    // The offset is added before the transform, so it turns and scales with the object.
    const int base = int(out.vertices.size());
    for (const Vec3& p : v) out.vertices.push_back(t.transform_point(p + offset));
    for (int i : tris) out.triangles.push_back(base + i);
}

bool usable(const Collider& c, LayerMask layers) {
    if (c.is_trigger || !c.game_object().active_in_hierarchy() || !c.enabled()) return false;
    if (!layers.contains(c.game_object().layer())) return false;
    // A collider under a Rigidbody can move, so it is not static ground.
    return c.game_object().get_component_in_parent<Rigidbody>() == nullptr;
}

}  // namespace

void gather_static_geometry(const Engine& engine, LayerMask layers, NavGeometry& out) {
    TriangleMesh scratch;
    for (Component* c : engine.components()) {
        if (!c) continue;
        if (auto* box = dynamic_cast<BoxCollider*>(c); box && usable(*box, layers)) {
            scratch = {};
            primitive_mesh("box", box->size, 4, scratch);
            add_mesh(box->transform(), scratch.vertices, scratch.triangles, box->center, out);
        } else if (auto* m = dynamic_cast<MeshCollider*>(c); m && usable(*m, layers)) {
            if (m->primitive.empty()) {
                add_mesh(m->transform(), m->vertices, m->triangles, {}, out);
            } else {
                scratch = {};
                if (primitive_mesh(m->primitive, m->size, m->segments, scratch))
                    add_mesh(m->transform(), scratch.vertices, scratch.triangles, {}, out);
            }
        }
    }
}

}  // namespace vw
