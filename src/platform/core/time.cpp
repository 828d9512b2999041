/*
 * Turns each frame's real time into a scaled clock, an unscaled clock and a number of physics
 * steps due. begin_frame() comes first in a frame; each step it reports then runs between
 * begin_fixed_step() and end_fixed_step(), which switch what delta_time() returns.
 */
#include "platform/core/time.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vw {

void Time::set_fixed_delta_time(float seconds) {
    // The floor of 100 microseconds keeps the divisor in begin_frame() above zero.
    fixed_step_us_ = std::max<std::int64_t>(100, std::llround(seconds * 1e6));
}

int Time::begin_frame(std::int64_t real_us) {
    ++frame_;
    // A frame longer than a third of a second (a debugger stop, a load) is not caught up on.
    real_us = std::clamp<std::int64_t>(real_us, 0, kMicros / 3);
    const float scale = effective_time_scale();
    std::int64_t scaled = scale == 1.0f ? real_us : std::llround(real_us * scale);
    unscaled_us_ += real_us;
    scaled_us_ += scaled;
    unscaled_delta_ = real_us * 1e-6f;
    delta_ = scaled * 1e-6f;
    fixed_acc_us_ += scaled;
    int steps = static_cast<int>(fixed_acc_us_ / fixed_step_us_);
    // Taken off before the cap below, so steps over the cap are dropped, not owed: 333 ms at a 20
    // ms step is 16 steps, 8 run and 13 ms carry over.
    fixed_acc_us_ -= static_cast<std::int64_t>(steps) * fixed_step_us_;
    if (steps > kMaxStepsPerFrame) steps = kMaxStepsPerFrame;
    return steps;
}

void Time::begin_fixed_step() {
    in_fixed_step_ = true;
}
void Time::end_fixed_step() {
    in_fixed_step_ = false;
    fixed_time_us_ += fixed_step_us_;
}

std::int64_t Time::calendar_us() const {
    if (calendar_pinned_) return calendar_start_us_ + unscaled_us_;
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void Time::set_calendar_start(std::int64_t us_since_1970) {
    calendar_pinned_ = true;
    calendar_start_us_ = us_since_1970 - unscaled_us_;
}

}  // namespace vw
