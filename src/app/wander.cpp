/*
 * Plays a driver by feeding made-up events into the host's input, in alternation with the
 * autopilot. act decides from the unscaled clock whose turn it is, hands over the controls when
 * that changes, and calls pick whenever the current hold has run out.
 */
#include "app/wander.hpp"

#include <cmath>

#include "app/host.hpp"
#include "highway/player_handler.hpp"
#include "modes/autopilot.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/input/input.hpp"

namespace vw {

namespace {
constexpr float kShortestHold = 0.3f;  // s
constexpr float kLongestHold = 2.5f;
}  // namespace

// A missing player or PlayerHandler counts as over too, so nothing is driven at random without a
// run.
bool Wander::run_over(Host& host) const {
    GameObject* v = host.engine().find_with_tag("Player");
    const PlayerHandler* run = v ? v->get_component<PlayerHandler>() : nullptr;
    return !run || run->gameover;
}

void Wander::pick(Host& host) {
    Input& in = host.input();
    std::uniform_real_distribution<float> unit(0, 1);
    // The order of the draws is part of what a seed means: adding or moving one changes every
    // later choice.
    const float r = unit(rng_);
    // Mostly forward, as players drive; sometimes braking or reversing, sometimes coasting.
    in.feed(InputEvent::axis("Vertical", r < 0.6f ? 1.0f : r < 0.8f ? -1.0f : 0.0f));
    // Repeats are weights: full left, full right and straight get 2 chances in 8 each, the half
    // turns 1 each.
    static constexpr float kSteer[] = {-1, -1, -0.5f, 0, 0, 0.5f, 1, 1};
    in.feed(InputEvent::axis("Horizontal", kSteer[std::uniform_int_distribution<int>(0, 7)(rng_)]));
    in.feed(InputEvent::button("Fire2", unit(rng_) < 0.2f));
    const double now = host.engine().time().unscaled_time();
    next_pick_ = now + kShortestHold + (kLongestHold - kShortestHold) * unit(rng_);
}

void Wander::act(Host& host) {
    Engine& e = host.engine();
    Autopilot* pilot = e.find_object_of_type<Autopilot>(true);
    const double now = e.time().unscaled_time();
    // With a phase of 20, second 10 is the autopilot's, 25 the wanderer's, and 45 the autopilot's
    // again.
    const bool turn = std::fmod(now, 2 * phase_) >= phase_;
    const bool wander = pilot && turn && !run_over(host);
    if (wander != wandering_) {
        wandering_ = wander;
        Input& in = host.input();
        // Held values would otherwise carry over into the other driver's turn.
        in.feed(InputEvent::clear_axis("Vertical"));
        in.feed(InputEvent::clear_axis("Horizontal"));
        in.feed(InputEvent::button("Fire2", false));
        if (pilot) pilot->set_enabled(!wander);
        // Already due, so a new random turn picks its controls in this same frame.
        next_pick_ = now;
    }
    if (!wandering_) return;
    if (now >= next_pick_) pick(host);
    random_seconds_ += e.time().delta_time();
}

}  // namespace vw
