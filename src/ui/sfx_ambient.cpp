/*
 * Compares the game clock with two periods every frame and plays the sources that are set.
 */
#include "ui/sfx_ambient.hpp"

#include <cstdint>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"

namespace vw {

VW_COMPONENT(SFXAmbient) {
    t.field("wolf", &SFXAmbient::wolf);
    t.field("owl", &SFXAmbient::owl);
}

void SFXAmbient::update() {
    // Dropping the fraction makes 100.0 to 100.99 all count as 100; second 0 passes both tests.
    const auto t = static_cast<std::int64_t>(engine().time().time());
    if (t % 100 == 0)
        if (AudioSource* s = wolf.get()) s->play();
    if (t % 140 == 0)
        if (AudioSource* s = owl.get()) s->play();
}

}  // namespace vw
