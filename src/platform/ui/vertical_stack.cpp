/*
 * Walks the children once per update with a running y, so the spacing follows children being
 * added, resized or switched off.
 */
#include "platform/ui/vertical_stack.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/rect_layout.hpp"

namespace vw {

VW_COMPONENT(VerticalStack) {
    t.field("spacing", &VerticalStack::spacing);
}

void VerticalStack::late_update() {
    float y = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->game_object();
        if (!o.active_self()) continue;
        RectLayout* l = o.get_component<RectLayout>();
        if (!l) continue;
        // With spacing 10, heights 40 and 60 land at 0 and -50, and a third child at -120.
        l->anchored_position.y = y;
        y -= l->size_delta.y + spacing;
    }
}

}  // namespace vw
