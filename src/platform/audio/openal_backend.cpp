// OpenAL Soft. The only file that includes OpenAL headers. Distance attenuation and the
// 2D/3D blend are computed by the audio system, so here every source is listener-relative
// with the distance model off: OpenAL only pans and mixes.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "platform/audio/backend.hpp"
#include "platform/audio/clip.hpp"

namespace vw {

namespace {

// OpenAL Soft mixes up to 256 sources by default; a driving scene plays a few dozen.
constexpr int kMaxVoices = 64;
// OpenAL refuses a pitch of 0; the system's clock stands still there, the device nearly.
constexpr float kMinPitch = 1.0f / 64, kMaxPitch = 8;

// A fixed pool of OpenAL sources; the voice number given out is an index into voices_. The object
// owns the device from construction and closes it in its destructor, also when init() fails, so
// the factories need no cleanup of their own.
class OpenAlBackend final : public AudioBackend, public LoopbackAudio {
  public:
    OpenAlBackend(ALCdevice* device, bool loopback) : device_(device), loopback_(loopback) {}

    // Second half of construction: false (with `why`) leaves nothing behind.
    bool init(const ALCint* attributes, std::string& why) {
        context_ = alcCreateContext(device_, attributes);
        if (!context_) {
            why = "OpenAL could not create a context";
            return false;
        }
        // OpenAL calls act on the current context, so this must come before the first al call.
        current();
        alDistanceModel(AL_NONE);
        alDopplerFactor(0);
        voices_.resize(kMaxVoices);
        for (Voice& v : voices_) {
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) {
                v.source = 0;
                break;
            }
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
        }
        // The loop above stops at the first source OpenAL refuses. Slots from there on still hold
        // 0 and are dropped, so the pool may be smaller than kMaxVoices. This happens before any
        // index is given out.
        std::erase_if(voices_, [](const Voice& v) { return v.source == 0; });
        if (voices_.empty()) {
            why = "OpenAL gave no sources";
            return false;
        }
        const ALCchar* name = loopback_ ? "memory" : alcGetString(device_, ALC_DEVICE_SPECIFIER);
        name_ = name ? name : "?";
        return true;
    }

    // Order matters: sources go while their context is current, the context is made non-current
    // before it is destroyed, and the device closes last because it cannot close with a context
    // left on it.
    ~OpenAlBackend() override {
        if (context_) {
            current();
            for (Voice& v : voices_) alDeleteSources(1, &v.source);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    std::string description() const override { return "OpenAL Soft on \"" + name_ + "\""; }

    std::uint32_t upload(const AudioClip& clip) override {
        current();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        ALenum format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes over both channels: 1000 stereo frames are 2000 samples, or 4000
        // bytes.
        alBufferData(buffer, format, clip.samples.data(),
                     ALsizei(clip.samples.size() * sizeof(std::int16_t)), clip.sample_rate);
        // Returns 0 on failure, an id that start() turns down and release() ignores, so the clip
        // keeps its timing but is not heard.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        return buffer;
    }

    void release(std::uint32_t buffer) override {
        if (!buffer) return;
        current();
        // A buffer still attached to a source cannot be deleted.
        for (Voice& v : voices_)
            if (v.buffer == buffer) stop_voice(v);
        alDeleteBuffers(1, &buffer);
    }

    int start(std::uint32_t buffer, bool loop, float offset, const VoiceParams& p) override {
        if (!buffer) return -1;
        current();
        // The first idle slot is taken. A playing voice is never cut off to make room, so a full
        // pool returns -1.
        auto free =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.busy; });
        if (free == voices_.end()) return -1;
        Voice& v = *free;
        v.busy = true;
        v.buffer = buffer;
        alSourcei(v.source, AL_BUFFER, ALint(buffer));
        alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // Gain, pitch and position are set before playing, or the first samples could be mixed
        // with the slot's previous values.
        apply(v, p);
        alSourcef(v.source, AL_SEC_OFFSET, offset);
        alSourcePlay(v.source);
        // Pausing has no effect on a source that is not playing, so a sound started during a pause
        // is played first and then held. pause(false) resumes it with the others.
        if (paused_) alSourcePause(v.source);
        return int(free - voices_.begin());
    }

    void update(int voice, const VoiceParams& p) override {
        if (voice < 0 || voice >= int(voices_.size()) || !voices_[voice].busy) return;
        current();
        apply(voices_[voice], p);
    }

    void stop(int voice) override {
        // The system also passes -1, for sounds that never got a voice.
        if (voice < 0 || voice >= int(voices_.size())) return;
        current();
        stop_voice(voices_[voice]);
    }

    void pause(bool paused) override {
        if (paused == paused_) return;
        // Remembered for start(), which must hold voices begun during the pause.
        paused_ = paused;
        current();
        for (Voice& v : voices_) {
            if (!v.busy) continue;
            if (paused)
                alSourcePause(v.source);
            else
                alSourcePlay(v.source);
        }
    }

    void render(std::int16_t* out, int frames) override {
        // An extension function, looked up by name on the first call and kept for later ones. It
        // works only on a loopback device.
        static const auto render_samples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        current();
        render_samples(device_, out, frames);
    }

  private:
    // busy means the slot is handed out, not that it can be heard: a voice whose samples have run
    // out stays busy until stop() or release() frees it.
    struct Voice {
        ALuint source = 0;
        std::uint32_t buffer = 0;
        bool busy = false;
    };

    // Several engines (tests) may each have a context; calls go to this one.
    void current() {
        // The check skips a needless switch, as this runs before nearly every operation.
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    void apply(Voice& v, const VoiceParams& p) {
        alSourcef(v.source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
        // Pitch 0 becomes 1/64 and pitch 10 becomes 8.
        alSourcef(v.source, AL_PITCH, std::clamp(p.pitch, kMinPitch, kMaxPitch));
        // The game's frame looks along +z; OpenAL's listener looks along -z.
        alSource3f(v.source, AL_POSITION, p.x, p.y, -p.z);
    }

    void stop_voice(Voice& v) {
        if (!v.busy) return;
        // OpenAL refuses to change the buffer of a playing source, so the stop comes first.
        // Detaching then lets release() delete the buffer.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.busy = false;
        v.buffer = 0;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    bool paused_ = false;
    std::string name_;
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> make_openal_backend(std::string& why) {
    // A null name asks for the default device.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "no sound device";
        return nullptr;
    }
    auto backend = std::make_unique<OpenAlBackend>(device, false);
    // On failure the unique_ptr destroys the backend, which closes the device.
    if (!backend->init(nullptr, why)) return nullptr;
    return backend;
}

std::unique_ptr<AudioBackend> make_openal_loopback(int rate, LoopbackAudio*& mixer,
                                                   std::string& why) {
    // Cleared first, so a caller sees null after any of the failures below.
    mixer = nullptr;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        why = "OpenAL has no loopback extension";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        why = "OpenAL could not open a loopback device";
        return nullptr;
    }
    // Key and value pairs closed by a 0. They fix the mix to 16-bit stereo, the layout render()
    // writes into its caller's buffer.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 0};
    auto backend = std::make_unique<OpenAlBackend>(device, true);
    if (!backend->init(attributes, why)) return nullptr;
    // A second view of the same object, not a second owner: mixer is valid only while the returned
    // backend lives and must not be deleted.
    mixer = backend.get();
    return backend;
}

}  // namespace vw
