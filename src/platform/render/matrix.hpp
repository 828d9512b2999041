#pragma once
// 4x4 matrices for the renderer and camera maths, column-major as GL reads them.
// World space is the game's: y up, z forward, x right (left-handed). View space is GL's:
// the camera looks down -z, so the view matrix mirrors z.
#include <array>

#include "platform/core/math.hpp"

namespace vw {

class Transform;

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transform_point(Vec3 p) const;   // w = 1, no divide
    Vec3 transform_vector(Vec3 v) const;  // w = 0
    // x, y, z and w after the multiply (for clip space).
    void transform(Vec3 p, float out[4]) const;

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // Vertical field of view in degrees; depth maps near..far to -1..1.
    static Mat4 perspective(float fov_degrees, float aspect, float near, float far);
    // Pixels from the top left to clip space.
    static Mat4 ortho_pixels(float width, float height);
    // The view of a camera at `position` turned by `rotation` (its forward is +z).
    static Mat4 view(Vec3 position, Quat rotation);
};

// The exact world matrix of a transform: the product of every local TRS up the chain
// (a lossy scale would lose the shear a rotated child of a stretched parent has).
Mat4 world_matrix(const Transform& t);

}  // namespace vw
