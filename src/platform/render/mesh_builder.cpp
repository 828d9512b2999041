/*
 * Turns the primitive parts of a mesh renderer into one indexed triangle list, and into a text key
 * that stands for it. append_primitive picks a shape function, which feeds corners and faces to a
 * Builder; that places them, colours them and settles the winding. Parts can share a mesh because
 * vertex numbers run on from what is already there. build_mesh and mesh_key have to read the same
 * inputs: a property that changed the mesh but not the key would make different meshes look equal.
 */
#include "platform/render/mesh_builder.hpp"

#include <cmath>
#include <cstdio>

namespace vw {

namespace {

// Around cylinders, spheres and capsules: by size, so that a wheel is not as fine as a
// tree's crown (every triangle costs on a software rasteriser). A multiple of 4, so the
// shape reaches its full size along both axes; rings pole to pole are half as many (even,
// so a capsule has an equator to stretch).
int segments_for(Vec3 size) {
    float across = std::max(size.x, size.z);
    // A width of 1 gives 9, masked down to 8; 2.5 gives 13, masked to 12; 4 gives 18, clamped to
    // 16.
    return std::clamp(static_cast<int>(6 + 3 * across), 8, 16) & ~3;
}

std::uint8_t to_byte(float f) {
    // Adding a half rounds to the nearest step (0.5 becomes 128). The clamp comes first because a
    // float outside the byte's range has no defined conversion; emission above 1 is cut to 1 here.
    return static_cast<std::uint8_t>(clamp01(f) * 255 + 0.5f);
}

// Keeps references to the mesh and the part, so both must outlive it.
class Builder {
  public:
    Builder(CpuMesh& mesh, const MeshPart& part) : mesh_(mesh), part_(part) {}

    std::uint32_t vertex(Vec3 p, Vec3 n) {
        // Only rotation and position are applied: the shape functions have already worked the
        // part's size into p.
        Vec3 wp = part_.position + part_.rotation * p;
        Vec3 wn = (part_.rotation * n).normalized();
        const Color& c = part_.color;
        const Color& e = part_.emission;
        mesh_.vertices.push_back({wp.x, wp.y, wp.z, wn.x, wn.y, wn.z, to_byte(c.r), to_byte(c.g),
                                  to_byte(c.b), to_byte(c.a), to_byte(e.r), to_byte(e.g),
                                  to_byte(e.b), 255});
        // Measured from the mesh's origin, not the part's centre, so a small part placed far out
        // still widens it.
        mesh_.radius = std::max(mesh_.radius, wp.length());
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }

    // Winds the triangle outwards whatever order it was given in: outwards is where the
    // vertices' normals point.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        auto pos = [&](std::uint32_t i) {
            const MeshVertex& v = mesh_.vertices[i];
            return Vec3{v.px, v.py, v.pz};
        };
        auto nrm = [&](std::uint32_t i) {
            const MeshVertex& v = mesh_.vertices[i];
            return Vec3{v.nx, v.ny, v.nz};
        };
        // The cross product's length is twice the triangle's area, so the test on its square drops
        // areas below about 5e-8.
        Vec3 face = (pos(b) - pos(a)).cross(pos(c) - pos(a));
        if (face.length_squared() < 1e-14f) return;  // degenerate (a pole's sliver)
        if (face.dot(nrm(a) + nrm(b) + nrm(c)) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // The corners must follow one another round the outline, in either direction, since the quad
    // is split along a to c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

  private:
    CpuMesh& mesh_;
    const MeshPart& part_;
};

void box(Builder& b, Vec3 half) {
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int i = 0; i < 3; ++i)
        for (float sign : {1.0f, -1.0f}) {
            // Each face makes four vertices of its own, 24 for the box, because a corner shared
            // between faces could hold just one normal.
            Vec3 n = axes[i] * sign;
            Vec3 u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
            // For half = (1, 2, 3) and the upper face, c is (0, 2, 0), hu is (0, 0, 3) and hv is
            // (1, 0, 0).
            Vec3 c = n.scaled(half);
            Vec3 hu = u.scaled(half), hv = v.scaled(half);
            b.quad(b.vertex(c - hu - hv, n), b.vertex(c + hu - hv, n), b.vertex(c + hu + hv, n),
                   b.vertex(c - hu + hv, n));
        }
}

// One face at y = 0 with its normal up; half.y has no effect.
void plane(Builder& b, Vec3 half) {
    Vec3 n = Vec3::up();
    b.quad(b.vertex({-half.x, 0, -half.z}, n), b.vertex({half.x, 0, -half.z}, n),
           b.vertex({half.x, 0, half.z}, n), b.vertex({-half.x, 0, half.z}, n));
}

void cylinder(Builder& b, Vec3 half, int segments) {
    std::uint32_t top_centre = b.vertex({0, half.y, 0}, Vec3::up());
    std::uint32_t bottom_centre = b.vertex({0, -half.y, 0}, -Vec3::up());
    std::uint32_t prev[4] = {};
    // Runs one step past the last segment, so the closing column repeats the first position with
    // new vertices: 8 segments make 9 columns.
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        float cx = std::cos(a), cz = std::sin(a);
        // Dividing by the half sizes, not multiplying, keeps the normal square to the surface when
        // the cross-section is an ellipse.
        Vec3 side = Vec3{cx / half.x, 0, cz / half.z}.normalized();
        Vec3 pt{cx * half.x, half.y, cz * half.z}, pb{cx * half.x, -half.y, cz * half.z};
        // Slots 0 and 1 are the side's top and bottom, 2 and 3 the same points for the caps, which
        // need vertical normals for a hard rim.
        std::uint32_t cur[4] = {b.vertex(pt, side), b.vertex(pb, side), b.vertex(pt, Vec3::up()),
                                b.vertex(pb, -Vec3::up())};
        if (s > 0) {
            b.quad(prev[0], prev[1], cur[1], cur[0]);
            b.triangle(top_centre, prev[2], cur[2]);
            b.triangle(bottom_centre, prev[3], cur[3]);
        }
        std::copy(cur, cur + 4, prev);
    }
}

// A sphere, or a capsule when `stretch` > 0: the upper half raised and the lower half
// lowered by `stretch`, with a band of side between them.
void rounded(Builder& b, Vec3 radii, float stretch, int segments) {
    const int rings = segments / 2;
    std::vector<std::uint32_t> prev(segments + 1), cur(segments + 1);
    bool first = true;
    for (int r = 0; r <= rings; ++r) {
        float lat = kPi / 2 - kPi * r / rings;
        // A capsule's equator is laid down twice, first raised and then lowered, and the quads
        // between the two rows form the straight side. With 16 segments there are 8 rings, so this
        // happens at r = 4; an odd ring count would have no row at latitude 0.
        int passes = (stretch > 0 && r == rings / 2) ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            float offset = (r < rings / 2 || (r == rings / 2 && pass == 0)) ? stretch : -stretch;
            if (stretch <= 0) offset = 0;
            for (int s = 0; s <= segments; ++s) {
                float lon = 2 * kPi * s / segments;
                Vec3 unit{std::cos(lat) * std::cos(lon), std::sin(lat),
                          std::cos(lat) * std::sin(lon)};
                Vec3 p = unit.scaled(radii) + Vec3{0, offset, 0};
                Vec3 n = Vec3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.normalized();
                cur[s] = b.vertex(p, n);
            }
            // At the poles a whole row falls on one point, so one triangle of each quad has next
            // to no area and triangle() drops it.
            if (!first)
                for (int s = 0; s < segments; ++s) b.quad(prev[s], prev[s + 1], cur[s + 1], cur[s]);
            first = false;
            prev.swap(cur);
        }
    }
}

}  // namespace

void append_primitive(CpuMesh& mesh, const MeshPart& part) {
    Builder b(mesh, part);
    const int segments = segments_for(part.size);
    Vec3 half = part.size * 0.5f;
    // The cylinder and rounded shapes divide by these to get normals, so a size of zero is raised
    // to a sliver.
    half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
    switch (part.shape) {
        case MeshShape::box:
            box(b, half);
            break;
        case MeshShape::plane:
            plane(b, half);
            break;
        case MeshShape::cylinder:
            cylinder(b, half, segments);
            break;
        case MeshShape::sphere:
            rounded(b, half, 0, segments);
            break;
        case MeshShape::capsule: {
            // The caps are as round as the capsule is wide; what is left is the side.
            float cap = std::min(half.x, half.z);
            // A half size of (0.5, 1, 0.5) gives cap 0.5 and stretch 0.5. With (1, 0.5, 1) nothing
            // is left for a side, and half.y becomes the radius, so the shape is squashed instead
            // of outgrowing its height.
            float stretch = std::max(half.y - cap, 0.0f);
            rounded(b, {half.x, stretch > 0 ? cap : half.y, half.z}, stretch, segments);
            break;
        }
    }
}

CpuMesh build_mesh(const MeshRenderer& r) {
    CpuMesh mesh;
    if (r.parts.empty()) {
        // Without parts, the renderer's own shape and size make a single part with default
        // placement and colours. Once there are parts, those two are ignored.
        MeshPart p;
        p.shape = r.shape;
        p.size = r.size;
        append_primitive(mesh, p);
    }
    for (const MeshPart& p : r.parts) append_primitive(mesh, p);
    return mesh;
}

std::string mesh_key(const MeshRenderer& r) {
    std::string key;
    char buf[256];
    auto add = [&](const MeshPart& p) {
        // Seventeen numbers of up to 12 characters, 18 separators and the shape fit in buf; check
        // that sum before adding a field. Emission alpha is left out because vertex() writes 255
        // in its place.
        std::snprintf(buf, sizeof buf, "%d|%g,%g,%g|%g,%g,%g,%g|%g,%g,%g|%g,%g,%g,%g|%g,%g,%g;",
                      static_cast<int>(p.shape), p.position.x, p.position.y, p.position.z,
                      p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w, p.size.x, p.size.y,
                      p.size.z, p.color.r, p.color.g, p.color.b, p.color.a, p.emission.r,
                      p.emission.g, p.emission.b);
        key += buf;
    };
    // Must mirror the fallback in build_mesh. A renderer without parts then gets the same key as
    // one with a single default part of that shape and size.
    if (r.parts.empty()) {
        MeshPart p;
        p.shape = r.shape;
        p.size = r.size;
        add(p);
    }
    for (const MeshPart& p : r.parts) add(p);
    return key;
}

}  // namespace vw
