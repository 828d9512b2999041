/*
 * Adds each listener to the engine's audio system for the span from awake to destruction, and
 * passes the static volume calls on to that system, which holds the one master volume.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(AudioListener) {}

float AudioListener::volume(Engine& engine) {
    AudioSystem* a = AudioSystem::of(engine);
    return a ? a->master_volume() : 1.0f;
}

void AudioListener::set_volume(Engine& engine, float volume) {
    if (AudioSystem* a = AudioSystem::of(engine)) a->set_master_volume(volume);
}

// Covers a listener deleted without on_destroy; after on_destroy, system_ is null and nothing
// happens.
AudioListener::~AudioListener() {
    if (system_) system_->remove(*this);
}

void AudioListener::awake() {
    system_ = AudioSystem::of(engine());
    if (system_) system_->add(*this);
}

void AudioListener::on_destroy() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

}  // namespace vw
