#pragma once
// The game-services leaderboard: a screen over the game with the best scores, opened on
// request and closed by the player. The built-in one is LocalLeaderboard.
namespace vw {

class Leaderboard {
  public:
    virtual ~Leaderboard() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool showing() const = 0;
    virtual void tick() {}
};

}  // namespace vw
