/*
 * Samples the object tagged Player on every fifth call and keeps running totals of checks, falls
 * and the lowest height. Calls that find no active vehicle or no physics world leave those totals
 * alone.
 */
#include "app/ground_watch.hpp"

#include <algorithm>

#include "app/host.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/physics_world.hpp"

namespace vw {

namespace {
constexpr std::int64_t kEveryFrames = 5;
constexpr float kRayStart = 2;  // m above the vehicle's origin, over its own wheels
}  // namespace

void GroundWatch::frame_ran(Host& host) {
    if (++frames_ % kEveryFrames != 0) return;
    Engine& e = host.engine();
    GameObject* v = e.find_with_tag("Player");
    PhysicsWorld* world = e.physics();
    if (!v || !world || !v->active_in_hierarchy()) return;
    ++checks_;
    const Vec3 at = v->transform().position();
    lowest_y_ = std::min(lowest_y_, at.y);
    // Everything but the vehicle's own layer: its body and wheels are not ground.
    const LayerMask mask{kDefaultRaycastLayers.value & ~(1u << unsigned(v->layer()))};
    const bool ground = world->raycast(at + Vec3{0, kRayStart, 0}, -Vec3::up(), kRayLength, mask);
    // Ground under the vehicle is not enough: at y = -250 the ray may still hit something, yet the
    // height is below -200 and counts as a fall. Comparing with counted_ stops a vehicle that
    // keeps falling from being counted at each check.
    if ((ground && at.y > kWorldFloor) || counted_.get() == v) return;
    counted_ = Ref<GameObject>(v);
    // Only the first fall is described and logged; later ones just raise the count.
    if (falls_++ == 0) {
        first_fall_ = cat(e.active_scene_name(), " at ", e.time().unscaled_time(),
                          " s: ", v->path(), " at (", at.x, ", ", at.y, ", ", at.z, ")",
                          ground ? " below the world's floor" : " with nothing under it");
        e.log().error(cat("the player's vehicle fell out of the world: ", first_fall_));
    }
}

}  // namespace vw
