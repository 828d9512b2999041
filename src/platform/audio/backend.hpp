#pragma once
// What the audio system asks of a sound device. The system keeps every source's play state
// and clock itself, so a backend only makes noise: the silent one does nothing at all and
// the game cannot tell the difference (besides hearing it).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vw {

struct AudioClip;
class Log;

// One playing sound as the device sees it, refreshed every frame.
struct VoiceParams {
    float gain = 1;   // 0..1, master volume and distance included
    float pitch = 1;  // > 0
    // Where the sound comes from, in the listener's frame (x right, y up, z ahead), unit
    // length; (0, 0, 1) for a flat sound.
    float x = 0, y = 0, z = 1;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // For the one log line that says what the game is playing through.
    virtual std::string description() const = 0;
    // Makes a clip playable; the id is the backend's (0 when it keeps no samples).
    virtual std::uint32_t upload(const AudioClip& clip) = 0;
    virtual void release(std::uint32_t buffer) = 0;
    // Starts a voice `offset` seconds into the buffer; -1 when no voice is free (the sound
    // is then not heard, while its source still plays on the system's clock).
    virtual int start(std::uint32_t buffer, bool loop, float offset, const VoiceParams& p) = 0;
    virtual void update(int voice, const VoiceParams& p) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(bool paused) = 0;
};

// The silent backend: no device, no samples kept by the device, no voices.
std::unique_ptr<AudioBackend> make_silent_backend(std::string why);

// OpenAL Soft on the default device; null (with the reason in `why`) when none opens,
// which is what a machine without sound hardware does.
std::unique_ptr<AudioBackend> make_openal_backend(std::string& why);

// OpenAL Soft rendering into memory instead of a device (tests): 16-bit stereo at `rate`.
class LoopbackAudio {
  public:
    virtual ~LoopbackAudio() = default;
    // Mixes the next `frames` stereo frames into `out` (2 × frames samples).
    virtual void render(std::int16_t* out, int frames) = 0;
};
std::unique_ptr<AudioBackend> make_openal_loopback(int rate, LoopbackAudio*& mixer,
                                                   std::string& why);

}  // namespace vw
