#pragma once
// The helicopter's landing sledge (its skids): every frame the visible sledge is put where a
// reference wheel collider's suspension holds it — resting on the ground one wheel radius
// above the contact, or hanging at full travel in the air — and every wheel collider of the
// helicopter is braked, so that a landed helicopter stands still.
//
// Lengths scale with the y scale of the component's own object.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace vw {

class WheelCollider;

class ChopperSledge : public Component {
  public:
    Ref<WheelCollider> col;                        // the wheel whose suspension places the sledge
    Ref<GameObject> sledge;                        // the visible sledge that is moved
    std::vector<Ref<WheelCollider>> allColliders;  // collected on the first frame

    static constexpr float kBrakeTorque = 100;  // N·m on every wheel, every frame

    void SledgeAlign();
    void Brake();

    void start() override;
    void update() override;

  private:
    void draw_contact(const WheelCollider& wheel, float radius) const;
};

}  // namespace vw
