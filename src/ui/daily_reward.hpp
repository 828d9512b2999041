#pragma once
// The menu's daily reward: a wait from the last claim, shown as a countdown or "TAP TO
// OPEN", and a seven-day counter that moves on by one per claim. The claim itself grants
// nothing; the gift of each day comes with the reward button's wiring (DailyRewardGift).
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Image;
class Text;

class DailyReward : public Component {
  public:
    int secondsToWait = 10;
    bool canGetReward = true;
    Ref<Text> displayText;
    Ref<Text> DayText;
    // Ticks of 100 ns since the start of year 1, local time; 0 before the first claim.
    std::uint64_t lastRewarded = 0;
    std::uint64_t difference = 0;
    std::uint64_t milisec = 0;
    float milisecToWait = 0;
    float secondsLeft = 0;  // negative once the reward is due
    Asset AvailableSprite;
    Asset NtAvailaableSprite;
    Ref<Image> MenurewardBtn;

    void GetReward();
    bool CanGetReward();
    void UpdateDay();
    void Reward(int day);

    // The local clock in the stored unit, from the engine's calendar.
    std::uint64_t now_ticks();
    // "05h 03m 07s" for a positive number of seconds still to wait.
    static std::string countdown(float seconds_left);

    void start() override;
    void update() override;

  private:
    void show_button(bool available);
};

}  // namespace vw
