/*
 * Builds vertex and index lists for a few simple solids centred on the origin, scaled by half
 * extents. primitive_mesh empties the output, normalises its arguments and picks a shape function
 * by name; that function appends points with vertex and joins their indices through quad and
 * triangle. Winding is settled in triangle alone, so a shape function only has to name a face's
 * corners in order round its edge.
 */
#include "platform/physics/primitive_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace vw {

namespace {

// Adds a triangle facing away from the origin (every primitive here is convex and centred),
// or facing +y when the three points lie in the y = 0 plane.
void triangle(TriangleMesh& m, int a, int b, int c) {
    const Vec3& pa = m.vertices[a];
    Vec3 n = (m.vertices[b] - pa).cross(m.vertices[c] - pa);
    // The length of n is twice the triangle's area. A collapsed triangle, as from a zero size, has
    // no usable normal and is dropped; its vertices stay in the list.
    if (n.length_squared() < 1e-20f) return;
    Vec3 outward = (pa + m.vertices[b] + m.vertices[c]) * (1.0f / 3.0f);
    float facing = n.dot(outward);
    // When the face's plane passes through the origin, rounding would pick the sign. The first
    // triangle of plane() has n along -y, so b and c are swapped and it faces up.
    if (std::fabs(facing) <= 1e-6f * n.length() * outward.length()) facing = n.dot(Vec3::up());
    if (facing < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

void quad(TriangleMesh& m, int a, int b, int c, int d) {
    triangle(m, a, b, c);
    triangle(m, a, c, d);
}

int vertex(TriangleMesh& m, Vec3 v) {
    m.vertices.push_back(v);
    return static_cast<int>(m.vertices.size()) - 1;
}

void box(TriangleMesh& m, Vec3 h) {
    // Bits 0, 1 and 2 of the corner index choose +x, +y and +z: corner 5 (binary 101) is (+x, -y,
    // +z). The quads below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        vertex(m, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    quad(m, 0, 1, 3, 2);  // -z
    quad(m, 4, 5, 7, 6);  // +z
    quad(m, 0, 1, 5, 4);  // -y
    quad(m, 2, 3, 7, 6);  // +y
    quad(m, 0, 2, 6, 4);  // -x
    quad(m, 1, 3, 7, 5);  // +x
}

void plane(TriangleMesh& m, Vec3 h) {
    int a = vertex(m, {-h.x, 0, -h.z}), b = vertex(m, {h.x, 0, -h.z});
    int c = vertex(m, {h.x, 0, h.z}), d = vertex(m, {-h.x, 0, h.z});
    quad(m, a, b, c, d);
}

void cylinder(TriangleMesh& m, Vec3 h, int n) {
    int top = vertex(m, {0, h.y, 0}), bottom = vertex(m, {0, -h.y, 0});
    int first = static_cast<int>(m.vertices.size());
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        vertex(m, {h.x * std::cos(a), h.y, h.z * std::sin(a)});
        vertex(m, {h.x * std::cos(a), -h.y, h.z * std::sin(a)});
    }
    for (int i = 0; i < n; ++i) {
        int t0 = first + 2 * i, b0 = t0 + 1;
        // The modulo closes the ring: with n = 8, side i = 7 joins back to the pair at first.
        int t1 = first + 2 * ((i + 1) % n), b1 = t1 + 1;
        quad(m, t0, t1, b1, b0);
        triangle(m, top, t0, t1);
        triangle(m, bottom, b0, b1);
    }
}

void sphere(TriangleMesh& m, Vec3 h, int n) {
    const int rings = std::max(2, n / 2);
    int north = vertex(m, {0, h.y, 0}), south = vertex(m, {0, -h.y, 0});
    int first = static_cast<int>(m.vertices.size());
    for (int r = 1; r < rings; ++r) {
        float lat = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int i = 0; i < n; ++i) {
            float lon = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
            vertex(m, {h.x * std::sin(lat) * std::cos(lon), h.y * std::cos(lat),
                       h.z * std::sin(lat) * std::sin(lon)});
        }
    }
    // Index of point i on circle r, for r from 1 to rings - 1; the poles are single vertices
    // outside this grid. With n = 8 there are 4 rings, so 3 circles and 2 + 3 × 8 = 26 vertices.
    auto at = [&](int r, int i) { return first + (r - 1) * n + (i % n); };
    for (int i = 0; i < n; ++i) {
        triangle(m, north, at(1, i), at(1, i + 1));
        triangle(m, south, at(rings - 1, i), at(rings - 1, i + 1));
        for (int r = 1; r + 1 < rings; ++r)
            quad(m, at(r, i), at(r, i + 1), at(r + 1, i + 1), at(r + 1, i));
    }
}

}  // namespace

bool primitive_mesh(std::string_view name, Vec3 size, int segments, TriangleMesh& out) {
    out.vertices.clear();
    out.triangles.clear();
    const Vec3 h = Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f;
    const int n = std::clamp(segments, 3, 256);
    if (name == "box")
        box(out, h);
    else if (name == "plane")
        plane(out, h);
    else if (name == "cylinder")
        cylinder(out, h, n);
    else if (name == "sphere")
        sphere(out, h, n);
    else
        return false;
    return true;
}

}  // namespace vw
