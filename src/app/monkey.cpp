/*
 * Plays the game at random from a seeded generator and watches the log and the profile for damage.
 * act() belongs before a frame and check() after it. act() disables quit buttons, moves a running
 * drag and, on one call in three until the actions run out, picks an action by a roll from 0 to
 * 99. Clicks go straight to a button, while the other actions are fed to the host's input. The
 * random draws share rng_, so adding or reordering one changes what a given seed plays. The first
 * problem stays in problem_, which makes later checks fail.
 */
#include "app/monkey.hpp"

#include <nlohmann/json.hpp>

#include "app/host.hpp"
#include "app/record.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/button.hpp"
#include "state/profile_keys.hpp"

namespace vw {

namespace {

// A pointer id no mouse uses, so drags never fight the window's own mouse.
constexpr int kDragPointer = 7;
// Drags stay inside this area, the default window size that usage() gives.
constexpr float kScreenW = 1280, kScreenH = 720;

// A button that would end the session (quit) is left alone: the run is what is tested.
bool ends_session(const Button& b) {
    // One matching binding is enough. The dot ties the match to the operation: "Menu.QuitGame"
    // matches, "QuitMenu.Open" does not.
    for (const ButtonBinding& bind : b.on_click)
        if (bind.calls.find(".Quit") != std::string::npos ||
            bind.calls.find(".Exit") != std::string::npos)
            return true;
    return false;
}

}  // namespace

Monkey::Monkey(std::uint64_t seed, int actions, std::vector<std::string> scenes)
    : rng_(seed), actions_(actions), scenes_(std::move(scenes)) {}

void Monkey::switch_off_quit(Host& host) {
    // Drags press wherever they land, so a quit button is switched off rather than avoided.
    std::vector<Button*> all;
    host.engine().find_objects_of_type<Button>(all);
    for (Button* b : all)
        if (b->interactable && ends_session(*b)) b->interactable = false;
}

void Monkey::hop(Engine& engine) {
    // Each scene gets its share; the hop is a load as a menu would request it. A load that
    // something else replaced (the start-up scene hands over to the menu on its own) is asked
    // for again until the scene is reached once.
    const std::size_t share = (actions_ + scenes_.size() - 1) / scenes_.size();
    // The share is rounded up: 10 actions over 3 scenes give 4, so actions 0 to 3 go to the first
    // scene, 4 to 7 to the second, 8 and 9 to the third. scenes_ must not be empty, as its size is
    // the divisor; act() checks that.
    const std::size_t want = std::min(done_actions_ / share, scenes_.size() - 1);
    const std::string& name = scenes_[want];
    // A new share forgets the last arrival. The next line sets it again if the scene is already
    // active, and then no load is requested.
    if (done_actions_ % share == 0) arrived_ = false;
    if (engine.active_scene().name() == name) arrived_ = true;
    // Requests fall on actions 0, 8, 16 and so on of the share, until arrival.
    if (arrived_ || (done_actions_ % share) % kHopRetryActions != 0 || !engine.scene_exists(name))
        return;
    engine.load_scene_async(name);
    ++hops_;
}

void Monkey::act(Host& host, SessionRecorder* recorder) {
    // Repeated on each call because a newly loaded scene brings buttons of its own.
    switch_off_quit(host);
    // Comes before the action gate, so a drag moves on each frame and can still finish after the
    // last action; done() waits for that.
    if (drag_frames_ > 0) drag_step(host);
    if (frame_++ % kFramesPerAction != 0 || done_actions_ >= actions_) return;
    Engine& engine = host.engine();
    if (!scenes_.empty()) hop(engine);
    visited_.insert(engine.active_scene().name());
    ++done_actions_;
    Input& in = host.input();
    std::uniform_real_distribution<float> unit(-1, 1);
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
    if (roll < 45) {
        click(host, recorder);
    } else if (roll < 55) {
        // A roll that lands here during a drag starts nothing but still uses up an action.
        if (drag_frames_ == 0) {
            // unit(rng_) lies in [-1, 1), so a draw of 0.5 gives x = 1.5 * 1280 / 2 = 960.
            drag_x_ = (unit(rng_) + 1) * kScreenW / 2;
            drag_y_ = (unit(rng_) + 1) * kScreenH / 2;
            drag_dx_ = unit(rng_) * 30;
            drag_dy_ = unit(rng_) * 30;
            drag_frames_ = std::uniform_int_distribution<int>(2, 20)(rng_);
            in.feed(InputEvent::pointer(kDragPointer, {drag_x_, drag_y_}, true));
            ++drags_;
        }
    } else if (roll < 63) {
        in.feed(InputEvent::tap_key("Escape"));
        ++backs_;
    } else if (roll < 73) {
        // The braces around the three tilt draws fix their order from left to right, which plain
        // function arguments would not.
        if (roll < 71)
            in.feed(InputEvent::tilt({unit(rng_), unit(rng_), unit(rng_)}));
        else
            // Back to the devices: no tilt, axes or buttons held by the script.
            in.feed(InputEvent::clear());
        ++tilts_;
    } else if (roll < 95) {
        const char* axis = roll < 84 ? "Vertical" : "Horizontal";
        // Rolls 76, 80, 84, 88 and 92 let the axis go, 5 of the 22 in this branch.
        if (roll % 4 == 0)
            in.feed(InputEvent::clear_axis(axis));
        else
            in.feed(InputEvent::axis(axis, unit(rng_)));
        ++axes_;
    } else {
        // Down on 96 and 98, up on 95, 97 and 99.
        in.feed(InputEvent::button("Fire2", roll % 2 == 0));
        ++axes_;
    }
}

void Monkey::click(Host& host, SessionRecorder* recorder) {
    std::vector<Button*> all;
    host.engine().find_objects_of_type<Button>(all);
    std::vector<Button*> live;
    for (Button* b : all)
        if (b->clickable() && !ends_session(*b)) live.push_back(b);
    // With an empty list, live.size() - 1 below would wrap around to a huge index.
    if (live.empty()) {
        ++idle_clicks_;
        return;
    }
    Button* b = live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng_)];
    if (recorder) recorder->clicked(*b);
    b->click();
    ++clicks_;
}

void Monkey::drag_step(Host& host) {
    drag_x_ = std::clamp(drag_x_ + drag_dx_, 0.0f, kScreenW);
    drag_y_ = std::clamp(drag_y_ + drag_dy_, 0.0f, kScreenH);
    // The final step reports the pointer as up, ending the press that act() began.
    const bool last = --drag_frames_ == 0;
    host.input().feed(InputEvent::pointer(kDragPointer, {drag_x_, drag_y_}, !last));
}

bool Monkey::fail(Host& host, std::string why) {
    problem_ = cat("monkey: after action ", done_actions_, " in ",
                   host.engine().active_scene().name(), ": ", why);
    host.engine().log().error(problem_);
    return false;
}

bool Monkey::check(Host& host) {
    // fail() logs an error itself; returning here keeps that one from being reported as a new
    // problem.
    if (!problem_.empty()) return false;
    Log& log = host.engine().log();
    // -1 means not taken yet: errors logged before the first check become the baseline and do not
    // fail the run.
    if (errors_at_start_ < 0) errors_at_start_ = log.error_count();
    if (log.error_count() > errors_at_start_)
        return fail(host, cat("an error was logged: ", log.last_error()));
    const Preferences& prefs = host.prefs();
    if (prefs.get_int(profile::PlayerCoins) < 0)
        return fail(host, cat("PlayerCoins is ", prefs.get_int(profile::PlayerCoins)));
    if (prefs.has_key(profile::day) &&
        (prefs.get_int(profile::day) < 0 || prefs.get_int(profile::day) > 6))
        return fail(host, cat("day is ", prefs.get_int(profile::day), ", not 0..6"));
    std::set<std::string> owned;
    for (const auto& [key, value] : prefs.entries())
        if (key.starts_with(profile::OwnedCarIndex) || key.starts_with(profile::OwnedModeIndex))
            owned.insert(key);
    // Keys may appear but not vanish: after {A, B}, finding {A, C} fails on B. Only presence is
    // compared, not the values.
    for (const std::string& k : owned_)
        if (!owned.contains(k)) return fail(host, cat(k, " was owned and is gone"));
    owned_ = std::move(owned);
    return true;
}

std::vector<std::string> Monkey::scenes_missed() const {
    std::vector<std::string> missed;
    for (const std::string& name : scenes_)
        if (!visited_.contains(name)) missed.push_back(name);
    return missed;
}

std::string Monkey::summary() const {
    // scene_hops counts load requests, repeats included. tilts also counts clears, and axes also
    // counts Fire2.
    nlohmann::json j = {{"actions", done_actions_},
                        {"actions_planned", actions_},
                        {"scenes_missed", scenes_missed()},
                        {"clicks", clicks_},
                        {"clicks_with_no_button", idle_clicks_},
                        {"drags", drags_},
                        {"backs", backs_},
                        {"tilts", tilts_},
                        {"axes", axes_},
                        {"scene_hops", hops_},
                        {"scenes_visited", visited_},
                        {"owned_keys", owned_.size()},
                        {"problem", problem_}};
    return nlohmann::json{{"monkey", j}}.dump();
}

}  // namespace vw
