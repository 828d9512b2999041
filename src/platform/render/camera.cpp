/*
 * Registers the camera's settings and does its projection maths. The matrices serve drawing, while
 * the point conversions redo the same perspective by hand from the transform, the clamped field of
 * view and aspect(). Those conversions follow the pixel size held at the moment of the call.
 */
#include "platform/render/camera.hpp"

#include <cmath>

namespace vw {

VW_COMPONENT(Camera) {
    t.field("field_of_view", &Camera::field_of_view).unit("degrees").range(1, 179);
    t.field("near_clip", &Camera::near_clip).unit("m").range(0, 1e6);
    t.field("far_clip", &Camera::far_clip).unit("m").range(0, 1e7);
    t.field("clear_flags", &Camera::clear_flags);
    t.field("background", &Camera::background);
    t.field("depth", &Camera::depth);
    t.field("culling_mask", &Camera::culling_mask);
    t.field("flare_layer", &Camera::flare_layer);
}

float Camera::aspect() const {
    return pixel_height > 0 ? static_cast<float>(pixel_width) / pixel_height : 1.0f;
}

Mat4 Camera::view_matrix() const {
    return Mat4::view(transform().position(), transform().rotation());
}

Mat4 Camera::projection_matrix(float far_limit) const {
    float far = far_clip;
    if (far_limit > 0 && far_limit < far) far = far_limit;
    // Keeps the far plane beyond the near one, as equal planes would divide by zero: near 0.3 with
    // a limit of 0.1 gives 0.6.
    far = std::max(far, near_clip * 2);
    return Mat4::perspective(std::clamp(field_of_view, 1.0f, 179.0f), aspect(), near_clip, far);
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    // Straight from the camera's frame, so a point behind the camera gets a usable
    // (mirrored) position and a negative depth rather than a division by zero.
    Vec3 local = transform().rotation().inverse() * (world - transform().position());
    // Half the view's height at one metre: about 0.577 for 60 degrees.
    float t = std::tan(std::clamp(field_of_view, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    float z = local.z;
    float d = std::fabs(z) > 1e-6f ? z : 1e-6f;
    float x = local.x / (d * t * aspect());
    float y = local.y / (d * t);
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, z};
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    Vec3 v = world_to_viewport_point(world);
    return {v.x * pixel_width, v.y * pixel_height, v.z};
}

Vec3 Camera::viewport_to_world_point(Vec3 vp) const {
    float t = std::tan(std::clamp(field_of_view, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    // Undoes world_to_viewport_point: 0..1 becomes -1..1, then widens with depth. At z 0 every x
    // and y gives the camera's own position.
    Vec3 local{(vp.x * 2 - 1) * t * aspect() * vp.z, (vp.y * 2 - 1) * t * vp.z, vp.z};
    return transform().position() + transform().rotation() * local;
}

}  // namespace vw
