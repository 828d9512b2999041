#pragma once
// Plays a clip from its object: flat (2D) or from its position in the world (3D), under the
// listener's master volume. Play state and time run on real (unscaled) seconds at the
// source's pitch, the same with or without a sound device.
//
//   { "type": "AudioSource", "clip": {"asset": "audio/engine_loop"}, "loop": true,
//     "volume": 0.5, "min_distance": 5, "spatial_blend": 1 }
//
// Like any engine's source: it plays on enable when play_on_awake is set and it has a clip
// (so a scene's music starts by itself, and a source re-enabled after a pause starts
// again); disabling it stops it.
#include <array>
#include <cstddef>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioSystem;
struct LoadedClip;

class AudioSource : public Component {
  public:
    Asset clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate: 2 plays twice as fast and an octave up; >= 0
    bool loop = false;
    bool play_on_awake = true;
    float min_distance = 1;    // metres: full volume up to here, then falling as 1/distance
    float max_distance = 500;  // metres: no quieter beyond here
    float spatial_blend = 0;   // 0 = flat (2D), 1 = from the object's position (3D)
    bool mute = false;

    ~AudioSource() override;

    // Starts `clip` from the beginning (again, when it is already playing).
    void play();
    void stop();
    // Plays `shot` once over whatever the source plays, at volume × volume_scale; it does
    // not count as playing and ends by itself (or with stop()).
    void play_one_shot(const Asset& shot, float volume_scale = 1);

    bool is_playing() const { return playing_; }
    // Seconds into the clip (0 when stopped).
    float time() const { return float(time_us_ * 1e-6); }
    // Length of what plays now, in seconds at pitch 1 (0 when nothing does).
    float clip_length() const;
    // Gain last given to the device: volume, master volume, distance and mute together
    // (refreshed every frame while playing).
    float effective_gain() const { return gain_; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

  private:
    friend class AudioSystem;
    static constexpr int kMaxShots = 4;
    struct Shot {
        const LoadedClip* clip = nullptr;
        float volume = 1;
        double time_us = 0;
        int voice = -1;
        bool start_pending = true;
    };

    void detach();

    AudioSystem* system_ = nullptr;
    std::size_t index_ = 0;  // place in the system's list
    const LoadedClip* current_ = nullptr;
    bool playing_ = false;
    bool start_pending_ = false;  // the device hears it from the next sync
    // Microseconds into the clip: whole frames add up exactly (25 frames of 20 ms end a
    // half-second clip on the 25th, where float seconds would need a 26th).
    double time_us_ = 0;
    int voice_ = -1;
    float gain_ = 0;
    std::array<Shot, kMaxShots> shots_{};
    int shot_count_ = 0;
};

}  // namespace vw
