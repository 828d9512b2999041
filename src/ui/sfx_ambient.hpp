#pragma once
// The night's animal calls: the wolf howls every 100 s of game time and the owl hoots every
// 140 s. Each call starts again on every frame of its second, so it plays through from the
// last of them.
#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

class AudioSource;

class SFXAmbient : public Component {
  public:
    Ref<AudioSource> wolf;
    Ref<AudioSource> owl;

    void update() override;
};

}  // namespace vw
