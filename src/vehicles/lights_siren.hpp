#pragma once
// The light show of an emergency vehicle: two groups of flashers taking turns second by
// second, a head-light flash every fourth second (the siren pattern), and a single flash of
// the first group once a second (the flash pattern). Only the lights' intensities change;
// each rises towards 3 or fades towards 0, quickly, rather than jumping.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class Light;

class LightsSiren : public Component {
  public:
    bool sirenOn = false;        // run the siren pattern
    bool flashLightsOn = false;  // run the flash pattern (after the siren's, when both run)
    std::vector<Ref<Light>> lightGroup1;
    std::vector<Ref<Light>> lightGroup2;
    std::vector<Ref<Light>> headLights;

    void update() override;

    // One frame at game time `t` (seconds) that took `frame_seconds`.
    void step(double t, float frame_seconds);
};

}  // namespace vw
