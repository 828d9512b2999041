#pragma once
// The engine's audio: clips, the sources and listener that play them, the master volume,
// and the device. Every frame (after the game's updates, when objects are where they will
// be drawn) it advances each playing source's clock by the frame's real time × pitch, stops
// sources that reached the end of a non-looping clip, and gives the device each sound's gain
// and direction relative to the listener.
//
// Without a sound device the silent backend takes its place: the same play state and clip
// times, no sound. One ordinary log line says which.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/backend.hpp"
#include "platform/audio/clip_cache.hpp"
#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioListener;
class AudioSource;
class Engine;

enum class AudioOutput {
    silent,  // headless runs, tests: never touch a device
    device,  // the default sound device, silent when there is none
};

class AudioSystem final : public EngineSystem {
  public:
    AudioSystem(Engine& engine, AudioOutput output);
    // With a backend made elsewhere (tests render OpenAL into memory).
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio system, or null in a bare engine.
    static AudioSystem* of(Engine& engine);

    const std::string& description() const { return description_; }

    // The listener's volume over everything: 0 silences the game.
    float master_volume() const { return master_volume_; }
    void set_master_volume(float volume);

    // A clip by asset path; null when the path is empty or names nothing playable.
    const LoadedClip* clip(const Asset& asset) { return clips_.get(asset.path); }
    // Seconds at pitch 1; 0 for a missing clip.
    float clip_length(const Asset& asset);

    void render() override;
    void application_pause(bool paused) override;

  private:
    friend class AudioSource;
    friend class AudioListener;

    void add(AudioSource& s);
    void remove(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);
    // Releases the device's voices of a source that stopped or went away.
    void silence(AudioSource& s);
    void sync(AudioSource& s, double dt_us, Vec3 ear, Quat facing);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    ClipCache clips_;
    std::string description_;
    float master_volume_ = 1;
    bool paused_ = false;
    std::int64_t last_us_ = 0;  // real time of the last frame's sync
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

// Conveniences for game code that has only its engine: 0 without an audio system.
float clip_length(Engine& engine, const Asset& clip);
// Loads the clip now, when a scene or owner is set up, rather than on its first play.
void preload_clip(Engine& engine, const Asset& clip);

}  // namespace vw
