#pragma once
// The player's own state in the arena, on the arena's own canvas: the battery left (a label
// and a bar that turns amber, then red, as it runs down), how many rivals are still in the
// match, and a notice while the vehicle is stuck, counting down to its reset. Hidden during
// the intro and once the run has ended.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace vw {

class ArenaHandler;
class Image;
class PlayerHandler;
class StuckReset;
class Text;

class ArenaStatus : public Component {
  public:
    Ref<GameObject> panel;  // shown through the match
    Ref<Text> batteryLabel;
    Ref<Image> batteryFill;  // filled by the charge, 0..1
    Ref<Text> rivalsLabel;
    Ref<Text> notice;  // the stuck countdown; empty otherwise

    void update() override;

  private:
    bool find_parts();
    void show_battery(float energy);
    void show_rivals(const ArenaHandler& arena);
    void show_notice(const StuckReset* stuck);

    Ref<ArenaHandler> arena_;
    Ref<GameObject> player_;
    Ref<PlayerHandler> run_;
    Ref<StuckReset> stuck_;
    // What the labels show, so that they are written only when it changes.
    int shown_charge_ = -1;
    int shown_left_ = -1;
    int shown_countdown_ = -1;
};

}  // namespace vw
