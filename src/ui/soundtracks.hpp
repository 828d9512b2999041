#pragma once
// The music player: plays its clips one after another, in order, round and round. It is
// the one sound a pause leaves playing (the in-game menu knows it by this type's name).
// There is one at a time: a second one that wakes while the first lives removes its own
// object.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioSource;

class Soundtracks : public Component {
  public:
    static Soundtracks* Instance(Engine& engine);

    Ref<AudioSource> source;   // the source on its own object
    std::vector<Asset> clips;  // the playlist; needs at least one
    int no = 0;                // index of the next clip

    void awake() override;
    void update() override;
};

}  // namespace vw
