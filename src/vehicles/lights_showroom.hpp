#pragma once
// The garage's colour-cycling lights. Every 3 seconds a new target colour is drawn at
// random; every frame the lit material drifts a third of the frame time towards it (and
// glows in that colour), and the lights below lightsMain take the material's colour one
// more step towards the target, so they lead the glow slightly.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class Light;
class MeshRenderer;

class LightsShowroom : public Component {
  public:
    // Seconds between two target colours, and the time the colour takes to drift over.
    static constexpr float kPeriod = 3;

    Ref<MeshRenderer> illuminMaterial;     // the renderer whose material colour is animated
    Ref<GameObject> lightsMain;            // the lit mesh, with the lights below it
    std::vector<Ref<Light>> parentLights;  // collected at start
    // The target colour, 0..1 per channel; black until the first pick.
    float red = 0;
    float green = 0;
    float blue = 0;

    // Draws a new target colour.
    void PickColour();

    void on_enable() override;
    void start() override;
    void update() override;

  private:
    Sequence PickColours();
    bool started_ = false;
};

}  // namespace vw
