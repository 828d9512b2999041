/*
 * Builds and combines the matrices that take points from local space through world and view space
 * to clip space. Products apply right to left: in a * b, b acts on the point first. The
 * initialisers list their sixteen floats column by column, so each run of four is a column.
 */
#include "platform/render/matrix.hpp"

#include <cmath>

#include "platform/core/transform.hpp"

namespace vw {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::transform_vector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

void Mat4::transform(Vec3 p, float out[4]) const {
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
}

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Each scaled and rotated axis becomes a column, so scale acts first, then rotation, then the
// move.
Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
    Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    return r;
}

Mat4 Mat4::perspective(float fov_degrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fov_degrees * kDeg2Rad * 0.5f);
    Mat4 r;
    // With n = 1 and f = 3 the depth entries are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, and z =
    // -3 gives (6 - 3) / 3 = 1.
    r.m = {t / aspect,          0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0,
           2 * f * n / (n - f), 0};
    return r;
}

Mat4 Mat4::ortho_pixels(float w, float h) {
    Mat4 r;
    r.m = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    return r;
}

Mat4 Mat4::view(Vec3 position, Quat rotation) {
    Quat inv = rotation.inverse();
    Vec3 x = inv * Vec3::right(), y = inv * Vec3::up(), z = inv * Vec3::forward();
    // The camera's own position has to land on the origin, so it is negated and turned by the same
    // inverse.
    Vec3 t = inv * -position;
    Mat4 r;
    // Columns of the inverse rotation, with the z row negated to look down -z.
    r.m = {x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, t.x, t.y, -t.z, 1};
    return r;
}

Mat4 world_matrix(const Transform& t) {
    Mat4 local = Mat4::trs(t.local_position(), t.local_rotation(), t.local_scale());
    // The parent goes on the left because the local matrix acts first. Nothing is cached: each
    // call walks up to the root.
    return t.parent() ? world_matrix(*t.parent()) * local : local;
}

}  // namespace vw
