#include "platform/audio/sound_object.hpp"

#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/clip_cache.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(DestroyAfter) {
    t.field("seconds", &DestroyAfter::seconds);
}

void DestroyAfter::arm(float from_now) {
    seconds = from_now;
    // Whole microseconds, so the deadline falls on the frame a designer expects.
    deadline_us_ = engine().time().time_us() + std::llround(double(from_now) * 1e6);
}

void DestroyAfter::update() {
    if (engine().time().time_us() >= deadline_us_) engine().destroy(game_object());
}

AudioSource& create_sound_object(GameObject& parent, const Asset& clip, const SoundObject& how) {
    Engine& engine = parent.engine();
    GameObject& o =
        engine.create_object(how.name.empty() ? clip_name(clip.path) : how.name, &parent);
    o.transform().set_local_position({});
    o.transform().set_local_rotation(Quat::identity());
    // Added without a clip, it cannot play on creation; it plays below, once set up. Playing
    // ones keep play_on_awake, so that a pause that disables sources restarts them.
    AudioSource& s = o.add_component<AudioSource>();
    s.clip = clip;
    s.play_on_awake = how.play;
    s.volume = how.volume;
    s.min_distance = how.min_distance;
    s.spatial_blend = how.spatial_blend;
    s.loop = how.loop;
    if (how.play) s.play();
    if (how.destroy_when_finished) o.add_component<DestroyAfter>().arm(clip_length(engine, clip));
    return s;
}

}  // namespace vw
