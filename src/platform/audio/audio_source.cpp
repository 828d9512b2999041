/*
 * Keeps the play state of one source and leaves the device work to the audio system. play() and
 * play_one_shot() look up a clip, zero its clock and mark the start as pending; the system's next
 * sync starts the voice, moves the clocks and ends what has run out. Nothing plays until awake()
 * has found a system.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_system.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume).range(0, 1);
    t.field("pitch", &AudioSource::pitch).range(0, 10);
    t.field("loop", &AudioSource::loop);
    t.field("play_on_awake", &AudioSource::play_on_awake);
    t.field("min_distance", &AudioSource::min_distance).unit("m").range(0, 1e6);
    t.field("max_distance", &AudioSource::max_distance).unit("m").range(0, 1e6);
    t.field("spatial_blend", &AudioSource::spatial_blend).range(0, 1);
    t.field("mute", &AudioSource::mute);
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
}

AudioSource::~AudioSource() {
    detach();
}

void AudioSource::awake() {
    system_ = AudioSystem::of(engine());
    if (system_) system_->add(*this);
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
    stop();
}

void AudioSource::on_destroy() {
    stop();
    detach();
}

// Voices are released while the system is still known. Clearing system_ makes a second call, from
// the destructor after on_destroy, do nothing.
void AudioSource::detach() {
    if (!system_) return;
    system_->silence(*this);
    system_->remove(*this);
    system_ = nullptr;
}

void AudioSource::play() {
    // As in any engine, a disabled source plays nothing; a bare engine has no clips.
    if (!system_ || !is_active_and_enabled()) return;
    // The next sync overwrites voice_, so a restart must give up the old voice first or its handle
    // would be lost.
    if (voice_ >= 0) {
        system_->backend_->stop(voice_);
        voice_ = -1;
    }
    current_ = system_->clip(clip);
    // A missing or empty clip leaves the source stopped, so sync never reads a null current_.
    playing_ = current_ && current_->clip.frames() > 0;
    start_pending_ = playing_;
    time_us_ = 0;
}

void AudioSource::stop() {
    if (system_) system_->silence(*this);
    playing_ = false;
    start_pending_ = false;
    time_us_ = 0;
    shot_count_ = 0;
}

void AudioSource::play_one_shot(const Asset& shot, float volume_scale) {
    if (!system_ || !is_active_and_enabled()) return;
    const LoadedClip* c = system_->clip(shot);
    if (!c || c->clip.frames() == 0) return;
    if (shot_count_ == kMaxShots) {
        // The oldest is nearly over; make room for the new one.
        system_->backend_->stop(shots_[0].voice);
        // Slot 0 moves to the end, where the smaller count drops it: A B C D becomes B C D A, then
        // B C D.
        std::rotate(shots_.begin(), shots_.begin() + 1, shots_.end());
        --shot_count_;
    }
    shots_[shot_count_++] = Shot{c, volume_scale, 0, -1, true};
}

float AudioSource::clip_length() const {
    return playing_ && current_ ? float(current_->clip.length()) : 0.0f;
}

}  // namespace vw
