// A short tap of the steering key on the shipped highway maps, at speed: the car may move
// over a lane or two, but it turns only a little, straightens without swinging through
// straight, and never spins. Headless frames and window-like frames (slow and uneven
// software-drawn frames, several physics steps in one, key repeats) must drive the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "highway/oil.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "state/profile_keys.hpp"
#include "support/test_world.hpp"
#include "vehicles/car_controller.hpp"
#include "vehicles/tracked_controller.hpp"

namespace vw::test {
namespace {

constexpr float kTapSpeed = 117;  // speed units

// Frame lengths of a window drawn by a software renderer on a busy machine, µs: frames that
// run no physics step, frames that run several, and one long stall.
constexpr std::int64_t kWindowFrames[] = {8000,  45000, 20000, 70000, 12000,
                                          33000, 20000, 95000, 15000, 27000};

enum class Pacing { headless, window };

struct TapResult {
    float most = 0;       // largest heading towards the tap, degrees
    float overshoot = 0;  // largest heading past straight the other way after the release
    float after_1s = 0;   // heading one second after the release
    float moved_x = 0;    // metres sideways from the start
    float spin = 0;       // largest heading either way
};

float heading_of(const Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

class HighwayTap {
  public:
    HighwayTap(const std::string& scene, int car_index, Pacing pacing) : pacing_(pacing) {
        w_.prefs().set_int(profile::CarIndex, car_index);
        w_.prefs().set_string(profile::SceneIndex, scene);
        EXPECT_TRUE(w_.load_scene(scene));
        w_.step(3);  // the spawner places the vehicle at the end of the first frame
        vehicle_ = w_.engine().find_with_tag("Player");
        if (!vehicle_) return;
        // Only the road and the car: no traffic to meet, no oil to slip on.
        if (GameObject* traffic = w_.find("Traffic")) traffic->set_active(false);
        std::vector<Oil*> oil;
        w_.engine().find_objects_of_type(oil);
        for (Oil* patch : oil) patch->game_object().set_active(false);
    }

    bool ready() const { return vehicle_ != nullptr; }

    // Up to speed in the left lane with the throttle held, then D for `tap` seconds.
    TapResult tap(float tap_seconds, float key = 1) {
        Rigidbody& body = *vehicle_->get_component<Rigidbody>();
        Input& in = w_.input();
        in.set_key("W", true);
        const char* side = key > 0 ? "D" : "A";
        const Vec3 start{-2.2f * key, vehicle_->transform().position().y, 0};
        vehicle_->transform().set_position_and_rotation(
            {start.x, start.y, vehicle_->transform().position().z}, Quat::identity());
        for (int i = 0; i < 75; ++i) {  // 1.5 s for the wheels to settle at this speed
            body.set_velocity({0, body.velocity().y, kTapSpeed / 3});
            body.set_angular_velocity({});
            w_.step();
        }
        TapResult r;
        const float x0 = vehicle_->transform().position().x;
        auto watch = [&](bool released) {
            const float h = heading_of(vehicle_->transform()) * key;
            r.most = std::max(r.most, h);
            if (released) r.overshoot = std::max(r.overshoot, -h);
            r.spin = std::max(r.spin, std::abs(h));
        };
        in.set_key(side, true);
        run_for(tap_seconds, [&] {
            if (pacing_ == Pacing::window) {
                // A key repeat that arrives as a release and a press in one frame.
                in.set_key(side, false);
                in.set_key(side, true);
            }
            watch(false);
        });
        in.set_key(side, false);
        run_for(1.0, [&] { watch(true); });
        r.after_1s = heading_of(vehicle_->transform()) * key;
        run_for(2.0, [&] { watch(true); });
        r.moved_x = (vehicle_->transform().position().x - x0) * key;
        return r;
    }

  private:
    template <class Each>
    void run_for(double seconds, Each each) {
        const auto until = static_cast<std::int64_t>(seconds * 1e6);
        for (std::int64_t t = 0; t < until;) {
            const std::int64_t frame =
                pacing_ == Pacing::headless
                    ? Host::kHeadlessFrameUs
                    : kWindowFrames[next_++ % (sizeof kWindowFrames / sizeof kWindowFrames[0])];
            each();
            w_.host().step(frame);
            t += frame;
        }
    }

    TestWorld w_;
    Pacing pacing_;
    GameObject* vehicle_ = nullptr;
    std::size_t next_ = 0;
};

struct Case {
    const char* scene;
    int car;  // catalogue index
    Pacing pacing;
};

std::string name_of(const Case& c) {
    return std::string(c.scene) + " car " + std::to_string(c.car) +
           (c.pacing == Pacing::window ? " window frames" : " headless frames");
}

TEST(HighwaySteering, ATapChangesLanesWithoutSwingingThroughStraight) {
    // A car, a jeep, a monster truck and a tracked vehicle, over the four highway maps,
    // with headless and with window frames.
    const Case cases[] = {
        {"Town_Highway", 0, Pacing::headless},    {"Town_Highway", 0, Pacing::window},
        {"Village_Highway", 5, Pacing::headless}, {"Desert_Highway", 8, Pacing::window},
        {"Jungle_Highway", 15, Pacing::headless}, {"Town_Highway", 8, Pacing::headless},
        {"Village_Highway", 0, Pacing::window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c));
        HighwayTap run(c.scene, c.car, c.pacing);
        ASSERT_TRUE(run.ready());
        for (float tap : {0.2f, 0.6f}) {
            SCOPED_TRACE("tap of " + std::to_string(tap) + " s");
            const TapResult r = run.tap(tap);
            std::printf(
                "%s, tap %.1f s: most %.1f, back past straight %.1f, after 1 s %.1f, "
                "moved %.1f m\n",
                name_of(c).c_str(), tap, r.most, r.overshoot, r.after_1s, r.moved_x);
            EXPECT_LT(r.most, 25.0f);
            EXPECT_LE(r.overshoot, 8.0f);
            EXPECT_LE(std::abs(r.after_1s), 10.0f);
            EXPECT_LT(r.spin, 30.0f) << "spun";
            EXPECT_GT(r.moved_x, 0.3f) << "the tap moved the car over";
        }
    }
}

}  // namespace
}  // namespace vw::test
