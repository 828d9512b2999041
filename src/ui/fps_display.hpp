#pragma once
// The frame-rate meter: averages the frame rate over each half second and writes it, as
// "59.87 FPS", to its label, which shows only while the "ShowFPS" setting is 1 (the FPS
// switch of the graphics menu).
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class Text;

inline constexpr std::string_view kShowFpsKey = "ShowFPS";

class FPSDisplay : public Component {
  public:
    float updateInterval = 0.5f;  // seconds over which each average is taken
    float accum = 0;              // sum of the frame rates of the interval's frames
    int frames = 0;               // frames in the interval
    float timeleft = 0;           // seconds left in the interval
    float fps = 0;                // the last average
    Ref<Text> label;              // where it is shown; its object is hidden while off

    void start() override;
    void update() override;

    // One frame that took `seconds` of real time.
    void count_frame(float seconds);
};

}  // namespace vw
