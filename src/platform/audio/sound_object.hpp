#pragma once
// Short-lived sounds (crashes, pick-ups, gear changes): a child object that carries one
// source, plays its clip and removes itself once the clip's length has passed.
//
//   create_sound_object(vehicle, crash_clip, {.name = "crashSound", .min_distance = 5});
#include <cstdint>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/values.hpp"

namespace vw {

class AudioSource;

struct SoundObject {
    // The object's name; empty: the clip's name ("low_battery"). A view, so that naming a
    // reused sound costs no allocation: the text must outlive the call.
    std::string_view name = {};
    float volume = 1;
    float min_distance = 1;
    float spatial_blend = 0;  // flat unless asked otherwise, as a freshly added source is
    bool loop = false;
    bool play = true;                   // start at once (else it waits for play())
    bool destroy_when_finished = true;  // remove the object after the clip's length
    // Hide the finished object instead, and play the next sound of the same name on it: for
    // sounds heard all run long (pick-ups, gear changes), which then cost no allocation. A
    // hidden one is not found by name, so a search still means "still playing".
    bool reuse = false;
    // With `reuse`: at most this many of the name play at once (0: no limit). A sound over
    // the limit takes the voice that has played longest, as a device with few voices
    // would, so that a burst of crashes builds nothing.
    int max_voices = 0;
};

// Creates the object under `parent`, at the parent's position and rotation, and returns its
// source. A missing clip still makes the object (silent), removed on the next frame. With
// `reuse`, a hidden finished object of the same name under `parent` is woken instead.
AudioSource& create_sound_object(GameObject& parent, const Asset& clip, const SoundObject& how);

// The pool of one-shot voices behind `reuse`, filled ahead of play: makes `count` hidden
// sound objects of that name under `parent` (fewer when some already exist) and loads the
// clip, so that the first plays of a run, and plays that overlap up to `count`, cost no
// allocation either. Call it when the owner is set up; `how.name` must outlive the call.
void prepare_sound_object(GameObject& parent, const Asset& clip, const SoundObject& how,
                          int count = 1);

// Destroys its object `seconds` of scaled game time after it was made (or armed).
class DestroyAfter : public Component {
  public:
    float seconds = 0;
    bool hide = false;  // deactivate the object instead, to be armed and shown again

    void arm(float from_now);
    void awake() override { arm(seconds); }
    void update() override;

  private:
    std::int64_t deadline_us_ = 0;
};

}  // namespace vw
