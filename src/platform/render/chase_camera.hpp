#pragma once
// Follows a target from behind and above, turning with it smoothly. With `reverse_look`
// the camera swings round to look back while the target reverses. The game points it at
// the player's vehicle and switches it with the component's enabled flag; a new target is
// taken up at once (no sweep across the map).
//
// The camera aims `look_ahead` metres ahead of the target along its own heading, so that
// more of the road ahead is in view than of the car's roof. Whoever knows the world's solid
// parts may give it an obstruction test: the camera then comes in along the line to the
// point it aims at rather than sink into a wall or a ramp.
#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class ChaseCamera : public Component {
  public:
    Ref<GameObject> target;
    float distance = 10;         // metres behind the target, along the ground
    float height = 5;            // metres above the target
    bool reverse_look = true;    // look back while the target reverses
    float rotation_damping = 3;  // how fast the heading catches up, per second
    float height_damping = 2;    // how fast the height catches up, per second
    float look_height = 1;       // metres above the target's origin that the camera aims at
    float look_ahead = 0;        // metres ahead of the target, along the camera's heading
    float reverse_speed = 1;     // metres per second backwards that count as reversing
    // Turn with the way the target moves rather than the way it points: a car that twitches
    // its nose as it changes lanes hardly changes its course.
    bool follow_course = false;
    float clearance = 0.3f;  // metres kept between the camera and what it would enter

    // How far along the line from `from` towards `to` (metres, at most its length) the
    // camera may go before it meets something solid.
    using Obstruction = std::function<float(Vec3 from, Vec3 to)>;
    void set_obstruction(Obstruction test) { obstruction_ = std::move(test); }

    bool looking_back() const { return looking_back_; }
    // Jumps to the resting place behind the target now.
    void snap();

    void late_update() override;

  private:
    void place(float yaw_degrees, float y);

    GameObject* followed_ = nullptr;  // the target last frame, to notice a new one
    Vec3 last_target_position_{};
    float yaw_ = 0;
    float y_ = 0;
    bool looking_back_ = false;
    Obstruction obstruction_;
};

}  // namespace vw
