#pragma once
// One per highway scene: what the run's near-miss test needs to know about the scene — the
// layers its traffic drives on and the whoosh sounds of a close pass.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioSource;

class HighwayHandler : public Component {
  public:
    // The remembered handler, or the first one found in the loaded scenes.
    static HighwayHandler* Instance(Engine& engine);

    LayerMask trafficCarsLayer;        // layers the traffic vehicles lie on
    Ref<AudioSource> nearMissAudio;    // kept for the scene's designers; the run makes its own
    std::vector<Asset> nearMissClips;  // whoosh sounds, at least one
};

}  // namespace vw
