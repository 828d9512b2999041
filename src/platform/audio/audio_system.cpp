/*
 * Moves the clocks of playing sources once a frame, works out the gain and direction of their
 * sounds, and hands these to a backend. Sources and listeners register themselves by raw pointer,
 * and the destructor clears their pointers back, so either side may go first. render() measures
 * the real time since the last frame, takes the first enabled listener as the ear and syncs the
 * sources that have something to play. These clocks decide when a sound ends; the device is not
 * asked.
 */
#include "platform/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/text.hpp"

namespace vw {

namespace {

// A device that does not open is no error to the caller: the reason is handed to the silent
// backend instead.
std::unique_ptr<AudioBackend> open_backend(AudioOutput output) {
    if (output == AudioOutput::silent) return make_silent_backend("headless");
    std::string why;
    if (auto b = make_openal_backend(why)) return b;
    return make_silent_backend(why);
}

// How a source is heard from the listener.
struct Placement {
    float attenuation = 1;  // 0..1
    Vec3 direction{0, 0, 1};
};

// A positional sound keeps full volume within min_distance and falls as min/distance out to
// max_distance, then stays there. Its direction blends from straight ahead (flat) to where
// it really is.
Placement place(const AudioSource& s, Vec3 listener_pos, Quat listener_rot) {
    float blend = clamp01(s.spatial_blend);
    if (blend <= 0) return {};
    Vec3 rel = listener_rot.inverse() * (s.transform().position() - listener_pos);
    float d = rel.length();
    float near = std::max(s.min_distance, 1e-3f);
    float far = std::max(s.max_distance, near);
    // With min 5 and max 500, a source 20 m away gets 5 / 20 = 0.25, and one at 1000 m is held at
    // 500 and gets 0.01. The floor on near avoids dividing by zero, and far is kept at or above
    // near because std::clamp requires ordered bounds.
    float att = near / std::clamp(d, near, far);
    Vec3 where = d > 1e-4f ? rel / d : Vec3{0, 0, 1};
    Vec3 dir = lerp(Vec3{0, 0, 1}, where, blend).normalized();
    if (dir == Vec3{}) dir = Vec3::up();  // exactly behind at half blend: heard as centred
    // Distance counts only as far as the sound is spatial: attenuation 0.25 at blend 0.5 gives
    // 0.625.
    return {lerp(1.0f, att, blend), dir};
}

VoiceParams params(float gain, float pitch, const Placement& p) {
    return {gain, pitch, p.direction.x, p.direction.y, p.direction.z};
}

// Advances a clock by `dt_us` at `pitch`; false once a non-looping clip has ended.
bool advance(double& time_us, double dt_us, float pitch, const AudioClip& clip, bool loop) {
    time_us += dt_us * std::max(pitch, 0.0f);
    double length_us = clip.length() * 1e6;
    if (time_us < length_us) return true;
    // An empty clip ends even when looping, which also keeps a zero length out of fmod.
    if (!loop || length_us <= 0) return false;
    // The overshoot is kept so a loop does not drift: 1.03 s into a 1 s clip becomes 0.03 s.
    time_us = std::fmod(time_us, length_us);
    return true;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioOutput output)
    : AudioSystem(engine, open_backend(output)) {}

// clips_ and description_ read backend_, so it must stay declared before them. Destruction runs
// the other way: the cache releases its buffers while the backend still exists.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(std::move(backend)),
      clips_(engine.config().data_dir, engine.log(), *backend_),
      description_(backend_->description()),
      last_us_(engine.time().unscaled_time_us()) {
    engine_.log().info(cat("audio: ", description_));
}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        silence(*s);
        s->system_ = nullptr;
    }
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem* AudioSystem::of(Engine& engine) {
    return engine.system<AudioSystem>();
}

void AudioSystem::set_master_volume(float volume) {
    master_volume_ = clamp01(volume);
}

float AudioSystem::clip_length(const Asset& asset) {
    const LoadedClip* c = clip(asset);
    return c ? float(c->clip.length()) : 0.0f;
}

void AudioSystem::add(AudioSource& s) {
    s.index_ = sources_.size();
    sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) {
    if (s.index_ >= sources_.size() || sources_[s.index_] != &s) return;
    // The last source fills the gap and learns its new index, so removal needs no search but does
    // not keep the list's order.
    sources_[s.index_] = sources_.back();
    sources_[s.index_]->index_ = s.index_;
    sources_.pop_back();
}

void AudioSystem::add(AudioListener& l) {
    listeners_.push_back(&l);
}

void AudioSystem::remove(AudioListener& l) {
    std::erase(listeners_, &l);
}

// Only voices are released here. The play state and shot count stay as they are, for the caller to
// clear.
void AudioSystem::silence(AudioSource& s) {
    backend_->stop(s.voice_);
    s.voice_ = -1;
    for (int i = 0; i < s.shot_count_; ++i) {
        backend_->stop(s.shots_[i].voice);
        s.shots_[i].voice = -1;
    }
}

void AudioSystem::render() {
    std::int64_t now = engine_.time().unscaled_time_us();
    double dt_us = paused_ ? 0.0 : double(now - last_us_);
    // Moved on even while paused, so the paused time is not added to the clocks in one jump on
    // resuming.
    last_us_ = now;

    // With no enabled listener, sounds are heard from the world's origin with no rotation.
    Vec3 ear{};
    Quat facing{};
    for (AudioListener* l : listeners_)
        if (l->is_active_and_enabled()) {
            ear = l->transform().position();
            facing = l->transform().rotation();
            break;
        }
    for (AudioSource* s : sources_)
        if (s->playing_ || s->shot_count_ > 0) sync(*s, dt_us, ear, facing);
}

void AudioSystem::sync(AudioSource& s, double dt_us, Vec3 ear, Quat facing) {
    if (s.playing_ && !advance(s.time_us_, dt_us, s.pitch, s.current_->clip, s.loop)) {
        backend_->stop(s.voice_);
        s.voice_ = -1;
        s.playing_ = false;
        s.start_pending_ = false;
        s.time_us_ = 0;
    }
    for (int i = 0; i < s.shot_count_;) {
        AudioSource::Shot& shot = s.shots_[i];
        if (advance(shot.time_us, dt_us, s.pitch, shot.clip->clip, false)) {
            ++i;
            continue;
        }
        backend_->stop(shot.voice);
        // The last shot takes the ended one's slot, and i stays put so that the moved shot is
        // advanced in this same pass.
        s.shots_[i] = s.shots_[--s.shot_count_];
    }
    if (!s.playing_ && s.shot_count_ == 0) return;

    Placement at = place(s, ear, facing);
    // Mute only zeroes the gain; the clock runs on, so an unmuted sound is where it would have
    // been.
    float gain = s.mute ? 0.0f : master_volume_ * clamp01(s.volume) * at.attenuation;
    s.gain_ = gain;
    if (s.playing_) {
        VoiceParams p = params(gain, s.pitch, at);
        if (s.start_pending_)
            s.voice_ = backend_->start(s.current_->buffer, s.loop, 0, p);
        else if (s.voice_ >= 0)
            backend_->update(s.voice_, p);
        // Cleared even when no voice was free: the start is not tried again, and the source plays
        // on unheard.
        s.start_pending_ = false;
    }
    for (int i = 0; i < s.shot_count_; ++i) {
        AudioSource::Shot& shot = s.shots_[i];
        // Shots inherit the source's gain, mute included: source volume 0.5 and shot volume 0.5
        // give 0.25 before distance and master volume.
        VoiceParams p = params(gain * clamp01(shot.volume), s.pitch, at);
        if (shot.start_pending)
            shot.voice = backend_->start(shot.clip->buffer, false, 0, p);
        else if (shot.voice >= 0)
            backend_->update(shot.voice, p);
        shot.start_pending = false;
    }
}

void AudioSystem::application_pause(bool paused) {
    paused_ = paused;
    backend_->pause(paused);
}

float clip_length(Engine& engine, const Asset& clip) {
    AudioSystem* a = AudioSystem::of(engine);
    return a ? a->clip_length(clip) : 0.0f;
}

void preload_clip(Engine& engine, const Asset& clip) {
    if (AudioSystem* a = AudioSystem::of(engine)) a->clip(clip);
}

}  // namespace vw
