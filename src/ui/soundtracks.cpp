/*
 * Feeds an audio source the next clip whenever it falls silent. awake finds the source, settles
 * which instance stays and preloads the clips; update then polls the source and moves the index
 * on.
 */
#include "ui/soundtracks.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/singleton.hpp"

namespace vw {

VW_COMPONENT(Soundtracks) {
    t.field("source", &Soundtracks::source).state();
    t.field("clips", &Soundtracks::clips);
    t.field("no", &Soundtracks::no).state();
}

Soundtracks* Soundtracks::Instance(Engine& engine) {
    return SceneSingleton<Soundtracks>::get(engine);
}

void Soundtracks::awake() {
    source = Ref<AudioSource>(game_object().get_component<AudioSource>());
    Soundtracks* live = SceneSingleton<Soundtracks>::remembered(engine());
    // The search may return this very component, hence the comparison with this before anything is
    // destroyed.
    if (!live) live = engine().find_object_of_type<Soundtracks>(true);
    if (live && live != this) {
        engine().destroy(game_object());
        return;
    }
    SceneSingleton<Soundtracks>::set(engine(), this);
    // The whole playlist now: the next track starts mid-run, where reading and decoding a
    // file would stall the frame.
    for (const Asset& clip : clips) preload_clip(engine(), clip);
}

void Soundtracks::update() {
    AudioSource* s = source.get();
    if (!s || clips.empty() || s->is_playing() || !s->is_active_and_enabled()) return;
    // An index outside the current playlist, such as 5 with three clips, starts again from the
    // first, which keeps the lookup below in range.
    if (no < 0 || no >= static_cast<int>(clips.size())) no = 0;
    s->clip = clips[static_cast<std::size_t>(no)];
    s->play();
    // Already names the following clip while this one plays: with three clips, 2 wraps to 0.
    no = (no + 1) % static_cast<int>(clips.size());
}

}  // namespace vw
