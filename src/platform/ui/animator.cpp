/*
 * Runs a state machine that plays keyframed tracks onto game objects. Entering a state resets the
 * clock, looks up the target of each track once and writes the values at time 0. After that,
 * late_update() first looks for a transition and, finding none, advances the clock and writes the
 * values again. The current state is kept by name and looked up in the list, while targets_ runs
 * parallel to that state's tracks, so the two have to change together, through enter().
 */
#include "platform/ui/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/rect_layout.hpp"

namespace vw {

VW_STRUCT(AnimatorBool) {
    t.field("name", &AnimatorBool::name);
    t.field("value", &AnimatorBool::value);
}

VW_STRUCT(AnimatorCondition) {
    // The key in the data is "bool", so renaming the member leaves existing data readable.
    t.field("bool", &AnimatorCondition::parameter);
    t.field("is", &AnimatorCondition::is);
}

VW_STRUCT(AnimatorTrack) {
    t.field("target", &AnimatorTrack::target);
    t.field("property", &AnimatorTrack::property);
    t.field("curve", &AnimatorTrack::curve);
}

VW_STRUCT(AnimatorState) {
    t.field("name", &AnimatorState::name);
    t.field("when", &AnimatorState::when);
    t.field("from", &AnimatorState::from);
    t.field("tracks", &AnimatorState::tracks);
    t.field("loop", &AnimatorState::loop);
    t.field("speed", &AnimatorState::speed);
}

VW_COMPONENT(Animator) {
    t.field("bools", &Animator::bools);
    t.field("states", &Animator::states);
    t.field("state", &Animator::state);
    t.field("unscaled_time", &Animator::unscaled_time);
}

void Animator::set_bool(std::string_view name, bool value) {
    for (AnimatorBool& b : bools)
        if (b.name == name) {
            b.value = value ? 1 : 0;
            return;
        }
    // A name not listed yet is added, so a parameter needs no declaration in the data.
    bools.push_back({std::string(name), value ? 1 : 0});
}

bool Animator::get_bool(std::string_view name) const {
    for (const AnimatorBool& b : bools)
        if (b.name == name) return b.value != 0;
    // An unknown parameter counts as false, so a condition with "is": false holds before anyone
    // has set it.
    return false;
}

// Null until a state has been entered, and also when `state` names nothing in the list.
const AnimatorState* Animator::current() const {
    if (!entered_) return nullptr;
    for (const AnimatorState& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

bool Animator::conditions_hold(const AnimatorState& s) const {
    for (const AnimatorCondition& c : s.when)
        if (get_bool(c.parameter) != c.is) return false;
    return true;
}

void Animator::start() {
    // A state played before the first frame (by play()) is kept.
    if (states.empty() || entered_) return;
    // The starting state is entered without a look at its conditions; an unknown name is logged
    // and falls back to the first state listed.
    const AnimatorState* first = &states.front();
    if (!state.empty()) {
        auto it = std::find_if(states.begin(), states.end(),
                               [&](const AnimatorState& s) { return s.name == state; });
        if (it != states.end())
            first = &*it;
        else
            engine().log().error(
                cat(game_object().path(), "/Animator: no state \"", state, "\" to start in"));
    }
    enter(*first);
}

// Naming the current state restarts its clip. The next late_update() may leave the state again at
// once if another one's conditions hold.
bool Animator::play(std::string_view state_name) {
    for (const AnimatorState& s : states)
        if (s.name == state_name) {
            enter(s);
            return true;
        }
    engine().log().error(
        cat(game_object().path(), "/Animator: no state \"", state_name, "\" to play"));
    return false;
}

void Animator::enter(const AnimatorState& s) {
    if (state != s.name) state = s.name;
    entered_ = true;
    entered_frame_ = engine().time().frame_count();
    time_ = 0;
    // Targets are looked up on entry only, so a child added or renamed later is not picked up
    // until a state is entered again. A track whose child is missing keeps an empty slot, which
    // apply() skips.
    targets_.assign(s.tracks.size(), Ref<GameObject>());
    for (std::size_t i = 0; i < s.tracks.size(); ++i) {
        const AnimatorTrack& t = s.tracks[i];
        Transform* found = t.target.empty() ? &transform() : transform().find(t.target);
        if (!found) {
            engine().log().error(cat(game_object().path(), "/Animator: state \"", s.name,
                                     "\" track [", i, "]: no child \"", t.target, "\""));
            continue;
        }
        GameObject& g = found->game_object();
        if (t.property == AnimatedProperty::alpha && !g.get_component<RectLayout>())
            g.add_component<RectLayout>();
        targets_[i] = &g;
    }
    // Written at once, so the object does not show the previous state's values until the next
    // late_update().
    apply(s);
}

void Animator::late_update() {
    const AnimatorState* cur = current();
    for (const AnimatorState& s : states) {
        if (&s == cur || s.when.empty() || !conditions_hold(s)) continue;
        // With no current state, one that lists `from` cannot be entered.
        if (!s.from.empty() &&
            (!cur || std::find(s.from.begin(), s.from.end(), cur->name) == s.from.end()))
            continue;
        enter(s);
        return;
    }
    if (!cur) return;
    Time& clock = engine().time();
    // A state played during frame 10 stays at time 0 in that frame's late_update() and first
    // advances in frame 11.
    if (clock.frame_count() != entered_frame_)
        time_ += (unscaled_time ? clock.unscaled_delta_time() : clock.delta_time()) * cur->speed;
    apply(*cur);
}

void Animator::apply(const AnimatorState& s) {
    // The longest track sets the loop length for all of them, keeping them in step: with tracks
    // ending at 0.5 and 2 seconds, time 2.5 wraps to 0.5 for both. Keys must be in time order,
    // since the last one is taken as the end.
    float length = 0;
    for (const AnimatorTrack& t : s.tracks)
        if (!t.curve.keys.empty()) length = std::max(length, t.curve.keys.back().time);
    float at = s.loop && length > 0 ? std::fmod(time_, length) : time_;
    for (std::size_t i = 0; i < s.tracks.size() && i < targets_.size(); ++i) {
        GameObject* g = targets_[i].get();
        if (!g) continue;
        const AnimatorTrack& t = s.tracks[i];
        float v = t.curve.evaluate(at);
        Transform& tr = g->transform();
        // Read afresh for each track, so position_x and position_y tracks on one object add up
        // instead of undoing each other.
        Vec3 p = tr.local_position(), sc = tr.local_scale();
        switch (t.property) {
            case AnimatedProperty::position_x:
                p.x = v;
                break;
            case AnimatedProperty::position_y:
                p.y = v;
                break;
            case AnimatedProperty::position_z:
                p.z = v;
                break;
            case AnimatedProperty::scale:
                sc = {v, v, v};
                break;
            case AnimatedProperty::scale_x:
                sc.x = v;
                break;
            case AnimatedProperty::scale_y:
                sc.y = v;
                break;
            case AnimatedProperty::scale_z:
                sc.z = v;
                break;
            case AnimatedProperty::alpha:
                if (RectLayout* r = g->get_component<RectLayout>()) r->alpha = v;
                continue;
            case AnimatedProperty::active:
                g->set_active(v >= 0.5f);
                continue;
        }
        if (p != tr.local_position()) tr.set_local_position(p);
        if (sc != tr.local_scale()) tr.set_local_scale(sc);
    }
}

}  // namespace vw
