/*
 * Finds where a ray first enters a collider shape, working in the shape's own frame with its
 * centre at the origin. ray_shape picks a routine by kind: boxes, spheres, capsules and convex
 * hulls are solved directly from the numbers in ShapeData, and meshes go through Bullet's triangle
 * tree. The direction must have unit length, since the sphere formula assumes it and results are
 * distances. Distance and normal are written only on a hit, and a ray that starts inside a solid
 * shape reports none.
 */
#include "platform/physics/shape_raycast.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace vw::phys {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool ray_box(const btVector3& half, const btVector3& o, const btVector3& d, float max, float& t,
             btVector3& n) {
    // Clips the ray to the slab between each pair of faces; the latest entry must come before the
    // earliest exit. With half extents of 1, a ray from (-3, 0, 0) along +x enters the x slab at 2
    // and leaves at 4, so t = 2 and the normal is -x.
    float t_near = -kInf, t_far = kInf;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab never crosses its faces, and dividing by d[i] would blow up.
        // It either lies between them all the way or misses the box.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv, t1 = (half[i] - o[i]) * inv;
        float s = -1;  // entering through the -face when moving along +axis
        if (t0 > t1) std::swap(t0, t1), s = 1;
        if (t0 > t_near) t_near = t0, axis = i, sign = s;
        t_far = std::min(t_far, t1);
        if (t_near > t_far) return false;
    }
    // The axis stays -1 only when no direction component is large enough to use; the test also
    // keeps n[axis] below within range.
    if (axis < 0 || t_near < 0 || t_near > max) return false;  // inside, behind or too far
    t = t_near;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// The nearer entry into a sphere centred at c; false when the origin is inside.
bool ray_sphere(const btVector3& c, float r, const btVector3& o, const btVector3& d, float max,
                float& t, btVector3& n) {
    const btVector3 m = o - c;
    // With unit d the hit solves t² + 2bt + cc = 0, and the smaller root is the entry. For radius
    // 1 and a centre 3 m straight ahead, b = -3, cc = 8 and disc = 1, so the hit is at 2.
    const float b = m.dot(d), cc = m.length2() - r * r;
    if (cc < 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > max) return false;
    t = hit;
    n = (m + d * hit) / r;
    return true;
}

bool ray_capsule(float r, float hh, int axis, const btVector3& o, const btVector3& d, float max,
                 float& t, btVector3& n) {
    btVector3 a(0, 0, 0);
    a[axis] = 1;
    // Inside (nearer to the core segment than the radius): no hit.
    const float oy = o.dot(a);
    // The point of the core segment closest to the origin; a capsule is everything within r of
    // that segment.
    const btVector3 nearest = a * std::clamp(oy, -hh, hh);
    if ((o - nearest).length2() < r * r) return false;
    bool found = false;
    float best = max;
    // The round side.
    const btVector3 op = o - a * oy, dp = d - a * d.dot(a);
    // Without the parts along the axis, the side becomes a circle in a plane. dp is shorter than 1
    // for a slanted ray, hence the division by A; when A is nearly 0 the ray runs along the axis
    // and can only meet a cap.
    const float A = dp.length2(), B = op.dot(dp), C = op.length2() - r * r;
    if (A > 1e-12f) {
        const float disc = B * B - A * C;
        if (disc >= 0) {
            const float hit = (-B - std::sqrt(disc)) / A;
            const float y = oy + d.dot(a) * hit;
            // The circle stands for an endless cylinder, so a hit past the cap centres is left to
            // the caps.
            if (hit >= 0 && hit <= best && std::fabs(y) <= hh) {
                best = hit;
                n = (op + dp * hit) / r;
                found = true;
            }
        }
    }
    // The caps.
    for (float end : {-hh, hh}) {
        float hit;
        btVector3 cn;
        // Passing best as the limit lets a cap replace only a hit that is no nearer. Just the half
        // of the sphere beyond the segment's end is surface; at hh == 0 neither sign test can
        // pass, so the whole sphere counts.
        if (ray_sphere(a * end, r, o, d, best, hit, cn)) {
            const float y = oy + d.dot(a) * hit;
            if ((end < 0 && y <= end) || (end > 0 && y >= end) || hh == 0) {
                best = hit;
                n = cn;
                found = true;
            }
        }
    }
    if (found) t = best;
    return found;
}

bool ray_planes(const btAlignedObjectArray<btVector3>& planes, const btVector3& o,
                const btVector3& d, float max, float& t, btVector3& n) {
    float t_near = -kInf, t_far = kInf;
    int face = -1;
    for (int i = 0; i < planes.size(); ++i) {
        const btVector3& p = planes[i];
        // Distance to the face (positive outside) and its rate of change along the ray. A negative
        // rate means entering: dist 3 and denom -1 give a hit at 3. The hull is entered at the
        // last such plane, provided no exit comes earlier.
        const float dist = p.dot(o) + p.w(), denom = p.dot(d);
        if (std::fabs(denom) < 1e-12f) {
            if (dist > 0) return false;
            continue;
        }
        const float hit = -dist / denom;
        if (denom < 0) {
            if (hit > t_near) t_near = hit, face = i;
        } else {
            t_far = std::min(t_far, hit);
        }
        if (t_near > t_far) return false;
    }
    // No face was entered if the list is empty or the ray only leaves half-spaces. From inside the
    // hull every entry lies behind the origin, so t_near is negative.
    if (face < 0 || t_near < 0 || t_near > max) return false;
    t = t_near;
    n = btVector3(planes[face].x(), planes[face].y(), planes[face].z());
    return true;
}

// Nearest front-facing triangle.
struct MeshHit : btTriangleRaycastCallback {
    MeshHit(const btVector3& from, const btVector3& to)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        if (fraction < m_hitFraction) {
            m_hitFraction = fraction;
            hit_normal = normal;
            hit = true;
        }
        // Bullet takes the returned fraction as the new limit, so farther triangles are skipped.
        // They arrive in tree order, not by distance, which is why the nearest has to be tracked.
        return m_hitFraction;
    }
    btVector3 hit_normal{0, 0, 0};
    bool hit = false;
};

bool ray_mesh(const ShapeData& s, const btVector3& o, const btVector3& d, float max, float& t,
              btVector3& n) {
    // Bullet casts between two points, so max must be finite here. The fraction found scales back
    // to metres: 0.25 of a 40 m ray is 10 m.
    const btVector3 to = o + d * max;
    MeshHit cb(o, to);
    // The cast holds because make_mesh sets the kind to Mesh only when it builds this shape type.
    static_cast<btBvhTriangleMeshShape*>(s.shape.get())->performRaycast(&cb, o, to);
    if (!cb.hit) return false;
    t = cb.m_hitFraction * max;
    n = cb.hit_normal.normalized();
    return true;
}

}  // namespace

bool ray_shape(const ShapeData& s, const btVector3& from, const btVector3& dir, float max,
               float& distance, btVector3& normal) {
    switch (s.kind) {
        case ShapeKind::Box:
            return ray_box(s.half, from, dir, max, distance, normal);
        case ShapeKind::Sphere:
            return ray_sphere(btVector3(0, 0, 0), s.radius, from, dir, max, distance, normal);
        case ShapeKind::Capsule:
            return ray_capsule(s.radius, s.half_height, s.axis, from, dir, max, distance, normal);
        case ShapeKind::Convex:
            return ray_planes(s.planes, from, dir, max, distance, normal);
        case ShapeKind::Mesh:
            return ray_mesh(s, from, dir, max, distance, normal);
    }
    return false;
}

}  // namespace vw::phys
