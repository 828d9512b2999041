/*
 * Keeps the tallies of one long run and turns them into a JSON line. frame_ran does the cheap
 * checks on each call and, on every 50th, examines the rigid bodies and reads the process's
 * memory. report takes one more memory reading of its own and combines it with the stored peaks,
 * leaving the tallies as they were.
 */
#include "app/soak.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/rigidbody.hpp"

namespace vw {

namespace {

constexpr std::int64_t kSampleFrames = 50;

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The second number in statm is the resident page count: 25600 pages of 4096 bytes give 100 MB. A
// file that cannot be opened or parsed gives 0.
double SoakWatch::resident_mb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

void SoakWatch::check_bodies(Host& host) {
    std::vector<Rigidbody*> bodies;
    host.engine().find_objects_of_type<Rigidbody>(bodies);
    for (Rigidbody* b : bodies) {
        const Transform& t = b->transform();
        const Quat q = t.rotation();
        const bool ok = finite(t.position()) && finite(b->velocity()) &&
                        finite(b->angular_velocity()) && std::isfinite(q.x) && std::isfinite(q.y) &&
                        std::isfinite(q.z) && std::isfinite(q.w);
        if (ok) continue;
        // Counts sightings, not bodies: one body that stays bad for ten samples adds ten. The
        // first sighting alone is named and logged, which keeps a broken body from flooding the
        // log.
        if (bad_bodies_++ == 0) {
            first_bad_ = cat(b->game_object().path(), " at frame ", frames_);
            host.engine().log().error(
                cat("soak: rigid body ", first_bad_, " has a value that is not a number"));
        }
    }
}

void SoakWatch::frame_ran(Host& host) {
    // By id, not name: a restart loads the same name again.
    const int scene = host.engine().active_scene().id();
    if (scene != last_scene_id_) {
        // The id starts at -1, so the first scene seen is recorded without counting as a change.
        if (last_scene_id_ >= 0) ++scene_changes_;
        last_scene_id_ = scene;
    }
    // Must stay above the early return below, or the ground watch would see one frame in 50.
    ground_.frame_ran(host);
    if (++frames_ % kSampleFrames != 0) return;
    check_bodies(host);
    last_mb_ = resident_mb();
    peak_mb_ = std::max(peak_mb_, last_mb_);
    // With warm_frames_ at 120, the samples at frames 50 and 100 each overwrite the warm level,
    // and those from 150 on feed the later peak.
    if (frames_ <= warm_frames_) {
        warm_mb_ = last_mb_;  // the level reached by the end of the warm-up
    } else {
        // A warm-up shorter than one sampling interval leaves no level, so the first later sample
        // becomes the baseline.
        if (warm_mb_ == 0) warm_mb_ = last_mb_;
        peak_after_warm_mb_ = std::max(peak_after_warm_mb_, last_mb_);
    }
}

std::string SoakWatch::report(Host& host) const {
    const double final_mb = resident_mb();
    // The fresh reading counts too, since memory may have risen after the last sample.
    const double after = std::max(peak_after_warm_mb_, final_mb);
    // A warm level of 200 MB and a later high of 250 give 25 percent; a later high below the warm
    // level gives a negative figure. Without a baseline the growth is 0, which avoids dividing by
    // zero.
    const double growth = warm_mb_ > 0 ? (after - warm_mb_) / warm_mb_ * 100 : 0;
    nlohmann::json j = {{"frames", frames_},
                        {"scene", host.engine().active_scene_name()},
                        {"warm_rss_mb", warm_mb_},
                        {"peak_rss_mb", std::max(peak_mb_, final_mb)},
                        {"final_rss_mb", final_mb},
                        {"growth_pct", growth},
                        {"errors", host.engine().log().error_count()},
                        {"nonfinite_bodies", bad_bodies_},
                        {"scene_changes", scene_changes_},
                        {"first_nonfinite", first_bad_},
                        {"falls", ground_.falls()},
                        {"first_fall", ground_.first_fall()}};
    return nlohmann::json{{"soak", j}}.dump();
}

}  // namespace vw
