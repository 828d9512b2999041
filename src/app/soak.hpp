#pragma once
// What a long run watches (--soak): resident memory (sampled once a second of game time, with
// the level after a warm-up kept apart from the peak), error lines, rigid bodies whose
// position, rotation or velocities stopped being finite numbers, and the player's vehicle
// falling out of the world.
#include <cstdint>
#include <string>

#include "app/ground_watch.hpp"

namespace vw {

class Host;

class SoakWatch {
  public:
    // `warm_frames`: memory until then is start-up (scene loads, pools filling), not growth.
    explicit SoakWatch(std::int64_t warm_frames) : warm_frames_(warm_frames) {}

    void frame_ran(Host& host);
    // One JSON object on one line: {"soak": {...}}.
    std::string report(Host& host) const;

    static double resident_mb();  // now, from /proc/self/statm

  private:
    void check_bodies(Host& host);

    std::int64_t warm_frames_;
    std::int64_t frames_ = 0;
    double warm_mb_ = 0, peak_mb_ = 0, peak_after_warm_mb_ = 0, last_mb_ = 0;
    std::int64_t bad_bodies_ = 0;
    std::int64_t scene_changes_ = 0;  // scene loads after the first, restarts included
    int last_scene_id_ = -1;
    std::string first_bad_;
    GroundWatch ground_;
};

}  // namespace vw
