#pragma once
// The game services' screens: the leaderboard with the best scores and the achievements
// with the player's progress, each opened on request and closed by the player. The built-in
// one is LocalLeaderboard.
namespace vw {

class Leaderboard {
  public:
    virtual ~Leaderboard() = default;
    virtual void show() = 0;
    virtual void show_achievements() = 0;
    virtual void hide() = 0;
    virtual bool showing() const = 0;
    virtual void tick() {}
};

}  // namespace vw
