#include "platform/audio/sound_object.hpp"

#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/clip_cache.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(DestroyAfter) {
    t.field("seconds", &DestroyAfter::seconds).unit("s");
    t.field("hide", &DestroyAfter::hide);
}

void DestroyAfter::arm(float from_now) {
    seconds = from_now;
    // Whole microseconds, so the deadline falls on the frame a designer expects.
    deadline_us_ = engine().time().time_us() + std::llround(double(from_now) * 1e6);
}

void DestroyAfter::update() {
    if (engine().time().time_us() < deadline_us_) return;
    if (hide)
        game_object().set_active(false);
    else
        engine().destroy(game_object());
}

namespace {

// A finished reusable sound object under `parent` by that name, or null.
AudioSource* hidden_sound(GameObject& parent, std::string_view name) {
    for (Transform* child : parent.transform().children()) {
        GameObject& o = child->game_object();
        if (o.active_self() || o.destroyed() || o.name() != name) continue;
        DestroyAfter* after = o.get_component<DestroyAfter>();
        AudioSource* s = o.get_component<AudioSource>();
        if (after && after->hide && s) return s;
    }
    return nullptr;
}

// The playing reusable sound of that name under `parent` that has played longest, when
// `limit` of them play; else null.
AudioSource* oldest_voice(GameObject& parent, std::string_view name, int limit) {
    if (limit <= 0) return nullptr;
    AudioSource* oldest = nullptr;
    int playing = 0;
    for (Transform* child : parent.transform().children()) {
        GameObject& o = child->game_object();
        if (!o.active_self() || o.destroyed() || o.name() != name) continue;
        DestroyAfter* after = o.get_component<DestroyAfter>();
        AudioSource* s = o.get_component<AudioSource>();
        if (!after || !after->hide || !s) continue;
        ++playing;
        if (!oldest || s->time() > oldest->time()) oldest = s;
    }
    return playing >= limit ? oldest : nullptr;
}

int hidden_sounds(GameObject& parent, std::string_view name) {
    int n = 0;
    for (Transform* child : parent.transform().children()) {
        GameObject& o = child->game_object();
        if (o.active_self() || o.destroyed() || o.name() != name) continue;
        DestroyAfter* after = o.get_component<DestroyAfter>();
        if (after && after->hide && o.get_component<AudioSource>()) ++n;
    }
    return n;
}

}  // namespace

void prepare_sound_object(GameObject& parent, const Asset& clip, const SoundObject& how,
                          int count) {
    Engine& engine = parent.engine();
    preload_clip(engine, clip);
    const std::string_view name = how.name.empty() ? clip_stem(clip.path) : how.name;
    for (int n = hidden_sounds(parent, name); n < count; ++n) {
        GameObject& o = engine.create_object(std::string(name), &parent);
        AudioSource& s = o.add_component<AudioSource>();
        s.play_on_awake = false;
        s.clip = clip;
        s.volume = how.volume;
        s.min_distance = how.min_distance;
        s.spatial_blend = how.spatial_blend;
        s.loop = how.loop;
        o.add_component<DestroyAfter>().hide = true;
        o.set_active(false);
    }
}

AudioSource& create_sound_object(GameObject& parent, const Asset& clip, const SoundObject& how) {
    Engine& engine = parent.engine();
    const std::string_view name = how.name.empty() ? clip_stem(clip.path) : how.name;
    AudioSource* reused = how.reuse ? hidden_sound(parent, name) : nullptr;
    if (how.reuse && !reused) reused = oldest_voice(parent, name, how.max_voices);
    GameObject& o =
        reused ? reused->game_object() : engine.create_object(std::string(name), &parent);
    o.transform().set_local_position({});
    o.transform().set_local_rotation(Quat::identity());
    // Added without a clip, it cannot play on creation; it plays below, once set up. Playing
    // ones keep play_on_awake, so that a pause that disables sources restarts them. A reused
    // one is set up while still hidden, for the same reason.
    AudioSource& s = reused ? *reused : o.add_component<AudioSource>();
    s.play_on_awake = false;
    s.clip = clip;
    s.play_on_awake = how.play;
    s.volume = how.volume;
    s.min_distance = how.min_distance;
    s.spatial_blend = how.spatial_blend;
    s.loop = how.loop;
    if (reused) o.set_active(true);
    s.play_on_awake = how.play;
    if (how.play) s.play();
    if (how.destroy_when_finished || how.reuse) {
        DestroyAfter& after =
            reused ? *o.get_component<DestroyAfter>() : o.add_component<DestroyAfter>();
        after.hide = how.reuse;
        after.arm(clip_length(engine, clip));
    }
    return s;
}

}  // namespace vw
