#pragma once
// Everything a running game needs, wired together: the engine, the profile store and
// input. The runner and the test world both build one.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/store/preferences.hpp"

namespace vw {

class AudioSystem;
class NavSystem;
class PhysicsWorld;
class ServiceHub;
class UiSystem;

struct HostOptions {
    std::string data_dir = VOLTWAY_DATA_DIR;
    std::string profile_path;  // empty: a profile in memory only
    std::uint64_t seed = 1;
    bool headless = true;
    bool quiet = false;  // ordinary log lines off
};

class Host {
  public:
    // A headless frame is exactly 1/50 s of game time.
    static constexpr std::int64_t kHeadlessFrameUs = 20'000;

    explicit Host(const HostOptions& options);
    ~Host();

    Engine& engine() { return *engine_; }
    Preferences& prefs() { return *prefs_; }
    Input& input() { return *input_; }
    // Canvases, pointer hits and the immediate-mode GUI; the renderer draws its draw_list().
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    // Rigid bodies, colliders, wheels and ray casts of the loaded scenes.
    PhysicsWorld& physics() { return *physics_; }
    // The navigation mesh of the loaded scene and its agents.
    NavSystem& nav() { return *nav_; }
    // Ads, the social network, the leaderboard and links out of the game.
    ServiceHub& services() { return *services_; }
    // False when the profile file could not be used (the game then runs on memory).
    bool profile_ok() const { return profile_ok_; }

    // Runs one frame of `real_us` (headless: the fixed 1/50 s).
    void step(std::int64_t real_us = kHeadlessFrameUs) { engine_->run_frame(real_us); }
    void step_frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void step_seconds(double s) { step_frames(static_cast<int>(s * 50 + 0.5)); }

  private:
    class StoreSystem;
    // The store reports through this log, not the engine's: it still commits and may report
    // a failed save after the engine (and its log) is gone at quit. While the engine lives,
    // its lines go to the engine's log, so they count as the run's errors.
    Log store_log_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<StoreSystem> store_system_;
    std::unique_ptr<AudioSystem> audio_;
    // Outlives the engine: bodies leave the world as the engine destroys their objects.
    std::unique_ptr<PhysicsWorld> physics_;
    // Outlives the engine too: agents leave it as their objects go.
    std::unique_ptr<NavSystem> nav_;
    // Outlives the engine: components leave its services as the engine destroys them.
    std::unique_ptr<ServiceHub> services_;
    bool profile_ok_ = true;
};

}  // namespace vw
