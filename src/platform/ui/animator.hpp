#pragma once
// Drives a UI or object animation from named bool parameters ("transition", "BarEnabled"):
// the parameters choose a named state, and the state plays a keyframed clip that moves,
// scales, fades, shows or hides the object and its children.
//
//   { "type": "Animator", "states": [
//       { "name": "Open" },
//       { "name": "Covered", "when": [{"bool": "transition", "is": true}],
//         "tracks": [ { "target": "Cover", "property": "active", "curve": [[0, 1]] },
//                     { "target": "Cover", "property": "alpha", "curve": [[0, 0], [0.5, 1]] } ] },
//       { "name": "Revealed", "from": ["Covered"], "when": [{"bool": "transition", "is": false}],
//         "tracks": [ { "target": "Cover", "property": "alpha", "curve": [[0, 1], [0.5, 0]] },
//                     { "target": "Cover", "property": "active", "curve": [[0, 1], [0.5, 0]] } ] }
//                     ] }
//
// It starts in `state` (or the first state listed). Every frame, after the updates, it moves
// to the first listed state, other than the current one, whose conditions all hold and
// which may be entered from the current one (`from` empty: from any); a state without
// conditions is only ever a starting state. Entering a state restarts its clip; a clip holds
// its last keys when it ends, or starts over with `loop`. The animated values are written
// every frame while the state lasts.
//
// Tracks name a child by path (empty: the animator's own object) and a property:
//   position_x/_y/_z  the transform's local position (on a UI element, an offset in canvas
//                     units from where its layout puts it)
//   scale, scale_x/_y/_z  the transform's local scale (all three, or one)
//   alpha             the RectLayout's alpha (one is added when the object has none)
//   active            shown at 0.5 and above, hidden below (hiding the animator's own
//                     object stops the animator with it, so a cover is usually a child)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

struct AnimatorBool {
    std::string name;
    int value = 0;  // 0 or 1
};

struct AnimatorCondition {
    std::string parameter;  // a bool parameter's name
    bool is = true;
};

VW_ENUM(AnimatedProperty, position_x, position_y, position_z, scale, scale_x, scale_y, scale_z,
        alpha, active);

struct AnimatorTrack {
    std::string target;  // child path; empty: this object
    AnimatedProperty property = AnimatedProperty::position_x;
    Curve curve;  // value over the seconds since the state was entered
};

struct AnimatorState {
    std::string name;
    std::vector<AnimatorCondition> when;
    std::vector<std::string> from;  // states it may be entered from; empty: any
    std::vector<AnimatorTrack> tracks;
    bool loop = false;
    float speed = 1;  // clip seconds per second
};

class Animator : public Component {
  public:
    std::vector<AnimatorBool> bools;
    std::vector<AnimatorState> states;
    std::string state;           // the state it is in (in the data: the one it starts in)
    bool unscaled_time = false;  // plays on while the game is paused

    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    // Seconds of clip time since the current state was entered.
    float state_time() const { return time_; }
    // Enters the named state now, whatever its conditions (a scripted camera move). False,
    // logged, when there is no such state.
    bool play(std::string_view state_name);

    void start() override;
    void late_update() override;

  private:
    const AnimatorState* current() const;
    bool conditions_hold(const AnimatorState& s) const;
    void enter(const AnimatorState& s);
    void apply(const AnimatorState& s);

    float time_ = 0;
    std::vector<Ref<GameObject>> targets_;  // per track of the current state
    bool entered_ = false;
    std::int64_t entered_frame_ = -1;  // a clip starts at 0 in the frame it is entered
};

}  // namespace vw
