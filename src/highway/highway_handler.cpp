/*
 * Holds scene settings for the near-miss test as plain reflected fields, and gives callers the
 * scene's handler through SceneSingleton, with no per-frame work.
 */
#include "highway/highway_handler.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/singleton.hpp"

namespace vw {

VW_COMPONENT(HighwayHandler) {
    t.field("trafficCarsLayer", &HighwayHandler::trafficCarsLayer);
    t.field("nearMissAudio", &HighwayHandler::nearMissAudio);
    t.field("nearMissClips", &HighwayHandler::nearMissClips);
}

HighwayHandler* HighwayHandler::Instance(Engine& engine) {
    return SceneSingleton<HighwayHandler>::get(engine);
}

}  // namespace vw
