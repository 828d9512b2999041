#pragma once
// A floating points label ("+100" over the driving display): it rises, fades out and removes
// itself from view. Put on a UI element with a RectLayout (for the fade) and a Text below it.
// Hidden rather than destroyed, so that the run can show it again for the next points
// instead of building another; shown again, it starts over from where it is put.
#include <cstdint>

#include "platform/core/component.hpp"

namespace vw {

class TakenPointsLabel : public Component {
  public:
    float lifetime = 1;      // seconds of scaled time on screen
    float riseSpeed = 120;   // canvas units per second, upwards
    float fadeStart = 0.5f;  // fraction of the lifetime after which it fades to nothing

    void on_enable() override;
    void start() override;
    void update() override;

  private:
    std::int64_t born_us_ = 0;
    float start_y_ = 0;
};

}  // namespace vw
