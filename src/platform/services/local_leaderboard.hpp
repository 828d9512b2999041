#pragma once
// The built-in leaderboard: a screen over the game listing the player's best score on
// each board of the "leaderboard" settings, read from the profile when it opens. The same
// screen lists the achievements of the "achievements" settings: each a count kept in the
// profile and the goal that earns it.
#include <string>

#include "platform/services/leaderboard.hpp"

namespace vw {

class ServiceHub;

class LocalLeaderboard : public Leaderboard {
  public:
    explicit LocalLeaderboard(ServiceHub& hub) : hub_(hub) {}
    void show() override;
    void show_achievements() override;
    void hide() override;
    bool showing() const override { return showing_; }
    // The lines the screen shows ("Town  1200"), one per board.
    const std::string& text() const { return text_; }

  private:
    void open(const std::string& title);

    ServiceHub& hub_;
    bool showing_ = false;
    std::string text_;
};

}  // namespace vw
