#pragma once
// The ears of the game, on the main camera: 3D sources are heard relative to it. The master
// volume (the player's sound switch) belongs to the listener, as the menus see it.
#include "platform/core/component.hpp"

namespace vw {

class AudioSystem;
class Engine;

class AudioListener : public Component {
  public:
    // Master volume 0..1 of everything the engine plays; 1 without an audio system.
    static float volume(Engine& engine);
    static void set_volume(Engine& engine, float volume);

    ~AudioListener() override;
    void awake() override;
    void on_destroy() override;

  private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace vw
