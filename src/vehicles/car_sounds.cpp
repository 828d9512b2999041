/*
 * Gives a vehicle its sounds in two ways. create makes three sources that outlast their clips and
 * keeps a Ref to each; the accessors, toggle_horn and blend_engine go through those Refs, so they
 * return null or do nothing while a source is absent. The short sounds leave no state in
 * CarSounds: play_once and prepare_once both describe theirs through once, so the two agree on
 * everything but the volume.
 */
#include "vehicles/car_sounds.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/audio/sound_object.hpp"
#include "platform/core/math.hpp"

namespace vw {

namespace {
constexpr float kMinDistance = 5;

// With destroy_when_finished off, the horn, which does not loop, can run out or be stopped and
// still be there for the next toggle_horn.
AudioSource& lasting(GameObject& vehicle, const char* name, const Asset& clip, float volume,
                     bool loop, bool play) {
    return create_sound_object(vehicle, clip,
                               {.name = name,
                                .volume = volume,
                                .min_distance = kMinDistance,
                                .spatial_blend = 1,
                                .loop = loop,
                                .play = play,
                                .destroy_when_finished = false});
}
}  // namespace

void CarSounds::create(GameObject& vehicle, const Asset& engine, const Asset& skid,
                       const Asset& horn) {
    // Engine and skid loop from the start at volume 0, so making them heard is only a matter of
    // raising the volume. The horn has its full volume at once but waits for toggle_horn.
    engine_ = Ref<AudioSource>(&lasting(vehicle, "engineSound", engine, 0, true, true));
    skid_ = Ref<AudioSource>(&lasting(vehicle, "skidSound", skid, 0, true, true));
    horn_ = Ref<AudioSource>(&lasting(vehicle, "hornSound", horn, 1, false, false));
}

AudioSource* CarSounds::engine() const {
    return engine_.get();
}
AudioSource* CarSounds::skid() const {
    return skid_.get();
}
AudioSource* CarSounds::horn() const {
    return horn_.get();
}

void CarSounds::toggle_horn() {
    AudioSource* h = horn_.get();
    if (!h) return;
    if (h->is_playing())
        h->stop();
    else
        h->play();
}

void CarSounds::blend_engine(float volume, float pitch, float fraction) {
    AudioSource* e = engine_.get();
    if (!e) return;
    // Each call covers a share of the gap that is left: from 0.35 towards 0.85 with a fraction of
    // 0.2 the volume becomes 0.45, then 0.53.
    e->volume = lerp(e->volume, volume, fraction);
    e->pitch = lerp(e->pitch, pitch, fraction);
}

namespace {
// Voices per short sound: crashes come several to a second as a car spins through traffic,
// and a gearbox dropping several gears changes gear several times in one frame; a fourth
// would hardly be heard over three.
constexpr int kVoices = 3;

SoundObject once(const char* name, float volume) {
    return {.name = name,
            .volume = volume,
            .min_distance = kMinDistance,
            .spatial_blend = 1,
            .reuse = true,
            .max_voices = kVoices};
}
}  // namespace

void CarSounds::play_once(GameObject& vehicle, const Asset& clip, const char* name, float volume) {
    create_sound_object(vehicle, clip, once(name, volume));
}

void CarSounds::prepare_once(GameObject& vehicle, const Asset& clip, const char* name) {
    prepare_sound_object(vehicle, clip, once(name, 1), kVoices);
}

}  // namespace vw
