// The helicopter around its flight model: the start-up and its sounds, the engine sounds when
// switched off, the rotor swap, the crash sound and the readouts.
#include <cmath>

#include "chopper_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collision.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw::test {
namespace {

using nlohmann::json;

// The child must exist and carry an AudioSource, since neither is checked here; has_child() is the
// way to ask first.
AudioSource& source(ChopperWorld& h, const char* name) {
    return *h.part(name).get_component<AudioSource>();
}

TEST(Chopper, StartUpPlaysTheStartSoundThenStartsTheLoops) {
    ChopperWorld h(json{{"engineBootTime", 2}});
    EXPECT_TRUE(h.has_child("engineStartSound"));
    EXPECT_TRUE(source(h, "engineStartSound").is_playing());
    EXPECT_FALSE(h.has_child("engineIdleSound"));
    // 1.9 s and then 0.2 s more straddle the boot time of 2 s.
    h.world.step_seconds(1.9);
    EXPECT_FALSE(h.heli().engineRunning);
    EXPECT_FALSE(h.has_child("engineIdleSound"));
    h.world.step_seconds(0.2);
    EXPECT_TRUE(h.heli().engineRunning);
    for (const char* loop : {"engineIdleSound", "engineHardSound", "engineHardGSound"}) {
        SCOPED_TRACE(loop);
        AudioSource& s = source(h, loop);
        EXPECT_TRUE(s.is_playing());
        EXPECT_TRUE(s.loop);
        EXPECT_FLOAT_EQ(s.spatial_blend, 1);
        EXPECT_FLOAT_EQ(s.min_distance, 5);
    }
    // The start sound fades once the engine runs and goes when its clip has played.
    EXPECT_LT(source(h, "engineStartSound").volume, 1);
    h.world.step_seconds(4);
    EXPECT_FALSE(h.has_child("engineStartSound"));
    // The controller's own reference must read as empty too, not only the child be gone.
    EXPECT_FALSE(h.heli().EngineStart);
}

TEST(Chopper, AMissingClipMakesNoSourceAndAHelicopterSwitchedOffStartsSilent) {
    ChopperWorld h({{"engineBootTime", 0.5},
                    {"EngineHardGSound", {{"asset", ""}}},
                    {"EngineStartSound", {{"asset", ""}}}});
    EXPECT_FALSE(h.has_child("engineStartSound"));
    // Switched off before the 0.5 s start-up is over. The idle and load loops are still created
    // after it, but at volume 0.
    h.world.engine().send_message(h.world.object("Player"), "DisableController");
    h.world.step_seconds(0.6);
    EXPECT_FALSE(h.has_child("engineHardGSound"));
    EXPECT_FLOAT_EQ(source(h, "engineIdleSound").volume, 0);
    EXPECT_FLOAT_EQ(source(h, "engineHardSound").volume, 0);
}

TEST(Chopper, EngineSoundsFollowTheThrottleAndFadeWhenSwitchedOff) {
    ChopperWorld h({{"engineBootTime", 0}}, {{"use_gravity", false}});
    h.boot();
    h.input().set_axis("Vertical", 1);
    // Volume and pitch move towards their targets gradually, so they are given 3 s to come within
    // the tolerance.
    h.world.step_seconds(3);
    EXPECT_NEAR(source(h, "engineIdleSound").volume, 0.8f, 0.02f);
    EXPECT_NEAR(source(h, "engineHardSound").volume, 1, 0.02f);
    EXPECT_NEAR(source(h, "engineHardSound").pitch, 1, 0.02f);
    EXPECT_FLOAT_EQ(source(h, "engineHardGSound").volume, 0.25f) << "level: the tilt loop's floor";

    h.world.engine().send_message(h.world.object("Player"), "DisableController");
    // Read after the message but before the next step, so the fade is measured from its starting
    // value.
    const float idle_volume = source(h, "engineIdleSound").volume;
    const float load_pitch = source(h, "engineHardSound").pitch;
    h.world.step_seconds(2);
    // Down by the fraction 0.25·dt a step: 100 steps leave 0.995^100 of it.
    const float left = std::pow(1 - 0.25f * 0.02f, 100.0f);
    // 0.995^100 is about 0.606: an idle volume of 0.8 falls to about 0.48, and the tilt loop's
    // 0.25 to about 0.15.
    EXPECT_NEAR(source(h, "engineIdleSound").volume, idle_volume * left, 0.01f);
    EXPECT_NEAR(source(h, "engineHardSound").pitch, load_pitch * left, 0.01f);
    EXPECT_NEAR(source(h, "engineHardGSound").volume, 0.25f * left, 0.01f);
}

// Which rotor meshes show, as a word per step: "solid" or "blur".
struct RotorWatch {
    // Counts the changes between solid and blurred and keeps the RPM on both sides of the latest
    // one. It starts as not blurred, matching the scene, where the blur children are inactive.
    int swaps = 0;
    bool blurred = false;
    float rpm_at_swap = 0;
    float rpm_before_swap = 0;
    // The RPM is read before the world moves, so the two kept values bracket the swap. Every step
    // also checks that main and tail rotor agree and that exactly one mesh of each pair shows.
    void step(ChopperWorld& h) {
        const float before = h.heli().PropellerRPM;
        h.world.step();
        const bool now = h.part("Main Blur").active_self();
        EXPECT_EQ(h.part("Tail Blur").active_self(), now);
        EXPECT_NE(h.part("Main").active_self(), now);
        EXPECT_NE(h.part("Tail").active_self(), now);
        if (now != blurred) {
            ++swaps;
            rpm_before_swap = before;
            rpm_at_swap = h.heli().PropellerRPM;
        }
        blurred = now;
    }
};

TEST(Chopper, RotorsSwapToBlurredMeshesAt800AndBackWithoutFlicker) {
    ChopperWorld h(json{{"engineBootTime", 0}});
    RotorWatch watch;
    for (int i = 0; i < 500; ++i) watch.step(h);  // spinning up from 100 towards 1000
    // One swap over all 500 steps: the mesh did not flip back and forth around the threshold.
    EXPECT_EQ(watch.swaps, 1);
    EXPECT_TRUE(watch.blurred);
    EXPECT_LT(watch.rpm_before_swap, 800);
    EXPECT_GE(watch.rpm_at_swap, 800);
    EXPECT_NEAR(h.heli().PropellerRPM, 1000, 1);

    h.world.engine().send_message(h.world.object("Player"), "DisableController");
    for (int i = 0; i < 500; ++i) watch.step(h);  // slowing towards 0
    // The same watch carries on, so this total includes the swap on the way up, while the RPM pair
    // now belongs to the second swap.
    EXPECT_EQ(watch.swaps, 2);
    EXPECT_FALSE(watch.blurred);
    EXPECT_GE(watch.rpm_before_swap, 800);
    EXPECT_LT(watch.rpm_at_swap, 800);
}

TEST(Chopper, CrashSoundOnlyAboveFiveMetresASecond) {
    struct Case {
        float speed;
        int sounds;
    };
    // Exactly 5 stays silent and 5.01 sounds, which fixes the limit as strictly above 5.
    for (Case c : {Case{4, 0}, Case{5, 0}, Case{5.01f, 1}, Case{20, 1}}) {
        SCOPED_TRACE(c.speed);
        ChopperWorld h;
        // Handed straight to the handler with only the relative velocity set, so the speed is
        // exact and no real contact is needed.
        Collision hit;
        hit.relative_velocity = {0, 0, c.speed};
        h.heli().on_collision_enter(hit);
        EXPECT_EQ(h.children_named("crashSound"), c.sounds);
    }
    // Each hard knock makes its own sound, and a real one is heard too.
    ChopperWorld h(json{{"canControl", false}}, json::object(), {0, 12, 0});
    Collision hit;
    hit.relative_velocity = {0, 9, 0};
    h.heli().on_collision_enter(hit);
    h.heli().on_collision_enter(hit);
    EXPECT_EQ(h.children_named("crashSound"), 2);
    // From 12 m the fall takes about 1.6 s at 9.8 m/s² and ends near 15 m/s, well over the limit.
    // The third sound is that landing, and the first two must still be there.
    h.world.step_seconds(2);  // dropped from 12 m, with no lift
    EXPECT_EQ(h.children_named("crashSound"), 3);
}

// The quads the immediate-mode GUI drew this frame.
std::vector<UiRect> drawn(ChopperWorld& h) {
    std::vector<UiRect> out;
    const UiDrawList& list = h.world.host().ui().draw_list();
    // Each run of six indices is taken as one quad of two triangles. The smallest and largest
    // corner coordinates among the six give back its rectangle, whatever order the vertices come
    // in.
    for (const UiBatch& b : list.batches)
        for (std::uint32_t i = b.first_index; i < b.first_index + b.index_count; i += 6) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (std::uint32_t k = 0; k < 6; ++k) {
                const UiVertex& v = list.vertices[list.indices[i + k]];
                x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
            }
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    return out;
}

// A match within half a pixel on position and size is enough, wherever the quad comes in the draw
// order.
bool has_rect(const std::vector<UiRect>& quads, UiRect r) {
    for (const UiRect& q : quads)
        if (std::abs(q.x - r.x) < 0.5f && std::abs(q.y - r.y) < 0.5f &&
            std::abs(q.w - r.w) < 0.5f && std::abs(q.h - r.h) < 0.5f)
            return true;
    return false;
}

TEST(Chopper, DashboardShowsTheAltitudeBarOverItsScale) {
    // At 20 m the bar is 40 pixels tall, growing up from 350 above the bottom.
    // Held in place: in control, its engine would lift it.
    ChopperWorld h(json::object(), {{"use_gravity", false}, {"is_kinematic", true}});
    h.world.step(2);
    const std::vector<UiRect> quads = drawn(h);
    // Screen y runs down from the top of a 1280 by 720 view. The bar spans y 330 to 370, so its
    // foot is 350 above the bottom, and 40 pixels for 20 m makes 2 pixels a metre.
    EXPECT_TRUE(has_rect(quads, {1280 - 185, 720 - 675, 20, 350})) << "the scale";
    EXPECT_TRUE(has_rect(quads, {1280 - 180, 720 - 350 - 40, 10, 40})) << "the bar";
    EXPECT_TRUE(has_rect(quads, {190, 350, 45, 30})) << "the throttle's frame";
    EXPECT_TRUE(h.world.logged_errors().empty());
    // Standing still, the climb-rate arrow settles at 350.
    h.world.step_seconds(8);
    EXPECT_NEAR(h.heli().altitudeSpeedIndicator, 350, 2);
    // Switched off (the garage's preview, a run that has ended): no readouts at all.
    h.world.engine().send_message(h.heli().game_object(), "DisableController");
    // One more frame is needed for the draw list to reflect the switch.
    h.world.step(1);
    EXPECT_TRUE(drawn(h).empty());
}

TEST(Chopper, AMissingDashboardPictureIsLoggedEveryFrameAndOnlyTheDashboardGoes) {
    ChopperWorld h(json{{"arrowIndicator", {{"asset", ""}}}, {"demoGUI", true}});
    h.world.step(3);
    int missing = 0;
    for (const std::string& e : h.world.logged_errors())
        missing += e.find("dashboard images") != std::string::npos;
    // One message for each of the three frames stepped.
    EXPECT_EQ(missing, 3);
    const std::vector<UiRect> quads = drawn(h);
    // The patch touches only the arrow's picture, yet the scale must vanish too: the dashboard is
    // drawn whole or not at all.
    EXPECT_FALSE(has_rect(quads, {1280 - 185, 720 - 675, 20, 350}));
    EXPECT_TRUE(has_rect(quads, {25, 25, 200, 50})) << "the readout's button is still drawn";
}

TEST(Chopper, TheControlSchemeButtonTogglesItsFlagButNotTheFlight) {
    // Flies the same two seconds with or without button presses and returns where the helicopter
    // ends up, so the two runs differ only in the pointer.
    auto fly = [](bool press) {
        ChopperWorld h(json{{"engineBootTime", 0}, {"demoGUI", true}});
        h.input().set_axis("Vertical", 0.8f);
        for (int i = 0; i < 100; ++i) {
            // Presses at steps 5, 25, 45, 65 and 85, each let go one step later so that the next
            // counts as a new press. The point (30, 30) lies inside the button's rectangle at (25,
            // 25), 200 by 50. Five is odd, so the flag ends up flipped; an even count would bring
            // it back and hide the toggling.
            if (press && i % 20 == 5) h.input().set_pointer(1, {30, 30}, true);
            if (press && i % 20 == 6) h.input().set_pointer(1, {30, 30}, false);
            h.world.step();
        }
        EXPECT_EQ(h.heli().invertedControls, press) << "pressed five times";
        return h.world.object("Player").transform().position();
    };
    const Vec3 plain = fly(false);
    const Vec3 pressed = fly(true);
    // It climbed from its start at 20, so the equality below compares two real flights and not two
    // helicopters at rest.
    EXPECT_GT(plain.y, 20);
    EXPECT_FLOAT_EQ(plain.y, pressed.y);
}

}  // namespace
}  // namespace vw::test
