#include "modes/ai_name_tag.hpp"

#include "platform/core/reflect.hpp"

namespace vw {

VW_COMPONENT(AINameTag) {
    t.field("cam", &AINameTag::cam);
}

void AINameTag::late_update() {
    GameObject* c = cam.get();
    if (!c) return;
    const Vec3 to = c->transform().position() - transform().position();
    if (to.length_squared() < 1e-8f) return;
    transform().set_rotation(Quat::look_rotation(to));
}

}  // namespace vw
