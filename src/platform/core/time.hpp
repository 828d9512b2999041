#pragma once
// Game clocks. Kept as integer microseconds so that deadlines compare exactly at a fixed
// step (a float `now + 0.1f` would wake a frame late).
#include <cstdint>

namespace vw {

class Time {
  public:
    static constexpr std::int64_t kMicros = 1'000'000;

    // Scaled seconds since launch (stops while the time scale is 0).
    double time() const { return static_cast<double>(scaled_us_) / kMicros; }
    double unscaled_time() const { return static_cast<double>(unscaled_us_) / kMicros; }
    std::int64_t time_us() const { return scaled_us_; }
    std::int64_t unscaled_time_us() const { return unscaled_us_; }
    // Seconds of the current step: the fixed step inside fixed_update, else the frame's.
    float delta_time() const { return in_fixed_step_ ? fixed_delta_time() : delta_; }
    float unscaled_delta_time() const { return unscaled_delta_; }
    float fixed_delta_time() const { return fixed_step_us_ * 1e-6f; }
    std::int64_t fixed_step_us() const { return fixed_step_us_; }
    void set_fixed_delta_time(float seconds);
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
    // Something that covers the whole game (a full-screen ad) holds scaled time at 0 while it
    // shows, without touching the game's own scale: when the last cover goes, the game runs
    // on at the scale in force then, so a game paused before or under the cover stays paused.
    void hold() { ++holds_; }
    void release() {
        if (holds_ > 0) --holds_;
    }
    bool held() const { return holds_ > 0; }
    // The scale time actually advances at this frame.
    float effective_time_scale() const { return holds_ > 0 ? 0.0f : time_scale_; }
    std::int64_t frame_count() const { return frame_; }
    bool in_fixed_step() const { return in_fixed_step_; }

    // The calendar: microseconds since 1970 (UTC). It follows the system clock unless a run
    // pins where it starts (a replay, a seeded test run), after which it advances with the
    // unscaled time, so that anything dated — the daily reward — plays the same every time.
    std::int64_t calendar_us() const;
    void set_calendar_start(std::int64_t us_since_1970);
    bool calendar_pinned() const { return calendar_pinned_; }

    // Frames per second the window loop paces to; 0 or less means as fast as it can.
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    // Engine side: start a frame that took `real_us` microseconds of real time. Returns the
    // number of physics steps due (at most max_steps_per_frame).
    int begin_frame(std::int64_t real_us);
    void begin_fixed_step();
    void end_fixed_step();

    static constexpr int kMaxStepsPerFrame = 8;

  private:
    std::int64_t scaled_us_ = 0;
    std::int64_t unscaled_us_ = 0;
    std::int64_t fixed_acc_us_ = 0;
    std::int64_t fixed_step_us_ = 20'000;
    std::int64_t fixed_time_us_ = 0;
    std::int64_t frame_ = 0;
    float delta_ = 0;
    float unscaled_delta_ = 0;
    float time_scale_ = 1;
    int holds_ = 0;
    int target_frame_rate_ = 50;
    bool in_fixed_step_ = false;
    bool calendar_pinned_ = false;
    std::int64_t calendar_start_us_ = 0;  // minus the unscaled time at the pinning
};

// One holder's share of Time::hold(): set(true) twice holds once, and set(false) gives back
// only what this holder took.
class TimeHold {
  public:
    void set(Time& time, bool on) {
        if (on == on_) return;
        on_ = on;
        if (on)
            time.hold();
        else
            time.release();
    }
    bool on() const { return on_; }

  private:
    bool on_ = false;
};

}  // namespace vw
