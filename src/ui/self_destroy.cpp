/*
 * Runs a sequence from start that waits, then destroys the whole object, this component included.
 */
#include "ui/self_destroy.hpp"

#include "platform/core/engine.hpp"

namespace vw {

VW_COMPONENT(SelfDestroy) {}

void SelfDestroy::start() {
    start_sequence("DestroyLater", destroy_later());
}

Sequence SelfDestroy::destroy_later() {
    co_await wait(1.0f);
    engine().destroy(game_object());
}

}  // namespace vw
