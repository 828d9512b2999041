#pragma once
// The monkey (--monkey SEED): a seeded stream of random presses on active buttons, drags,
// back keys, tilts and axis inputs across every scene, checking after each frame that
// nothing logged an error and that the profile stays consistent: coins never below 0,
// ownership and unlocks only grow, the reward day stays within 0..6. The same seed plays the
// same session.
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vw {

class Engine;
class Host;
class SessionRecorder;

class Monkey {
  public:
    // `scenes` are visited in turn, an equal share of the actions each; empty: only where
    // the buttons lead.
    Monkey(std::uint64_t seed, int actions, std::vector<std::string> scenes);

    // Before each frame: at most one action.
    void act(Host& host, SessionRecorder* recorder);
    // After each frame. False, with the reason logged as an error, at the first problem.
    bool check(Host& host);
    bool done() const { return done_actions_ >= actions_ && drag_frames_ == 0; }
    // One JSON object: actions made and planned, by kind, scenes visited and missed, the
    // first problem.
    std::string summary() const;
    int actions_done() const { return done_actions_; }
    // Scenes of the list the session never was in.
    std::vector<std::string> scenes_missed() const;

    static constexpr int kFramesPerAction = 3;
    static constexpr int kHopRetryActions = 8;

  private:
    void switch_off_quit(Host& host);
    void hop(Engine& engine);
    void click(Host& host, SessionRecorder* recorder);
    void drag_step(Host& host);
    bool fail(Host& host, std::string why);

    std::mt19937_64 rng_;
    int actions_;
    std::vector<std::string> scenes_;
    int done_actions_ = 0;
    int frame_ = 0;
    int drag_frames_ = 0;
    bool arrived_ = false;  // in the scene of the current share at least once
    float drag_x_ = 0, drag_y_ = 0, drag_dx_ = 0, drag_dy_ = 0;
    std::int64_t errors_at_start_ = -1;
    std::set<std::string> owned_;
    std::set<std::string> visited_;
    std::string problem_;
    int clicks_ = 0, drags_ = 0, backs_ = 0, tilts_ = 0, axes_ = 0, hops_ = 0, idle_clicks_ = 0;
};

}  // namespace vw
