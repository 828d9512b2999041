#pragma once
// The vehicle's three lasting sound sources (engine, skid, horn), each on its own child
// object so their volumes and pitches move independently, and the short-lived ones (engine
// start, gear change, crash), which hide when they have played and wait to be played again.
#include "platform/core/handle.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioSource;
class GameObject;

class CarSounds {
  public:
    // Made once, at the vehicle's start.
    void create(GameObject& vehicle, const Asset& engine, const Asset& skid, const Asset& horn);

    AudioSource* engine() const;
    AudioSource* skid() const;
    AudioSource* horn() const;

    // Stops the horn when it plays, else plays it.
    void toggle_horn();
    // Moves the engine's volume and pitch towards their targets by `fraction` (0..1).
    void blend_engine(float volume, float pitch, float fraction);
    // A sound that plays once from the vehicle on one of its hidden voices.
    static void play_once(GameObject& vehicle, const Asset& clip, const char* name, float volume);
    // Readies the voices of play_once(vehicle, clip, name, ...) and loads the clip, so that
    // a run's first gear change or crash allocates nothing.
    static void prepare_once(GameObject& vehicle, const Asset& clip, const char* name);

  private:
    Ref<AudioSource> engine_;
    Ref<AudioSource> skid_;
    Ref<AudioSource> horn_;
};

}  // namespace vw
