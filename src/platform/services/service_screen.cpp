/*
 * Registers the four button operations of a service's screen under names, and lets the owning
 * service change texts and show or hide objects by path below the screen's root.
 */
#include "platform/services/service_screen.hpp"

#include "platform/core/reflect.hpp"
#include "platform/ui/text.hpp"

namespace vw {

VW_COMPONENT(ServiceScreen) {
    t.op("Close", &ServiceScreen::Close);
    t.op("Accept", &ServiceScreen::Accept);
    t.op("Cancel", &ServiceScreen::Cancel);
    t.op("Click", &ServiceScreen::Click);
}

bool ServiceScreen::set_text(std::string_view path, const std::string& text) {
    Transform* t = transform().find(path);
    Text* label = t ? t->game_object().get_component<Text>() : nullptr;
    if (!label) return false;
    // An unchanged text is not assigned again but still returns true.
    if (label->text != text) label->text = text;
    return true;
}

void ServiceScreen::set_child_active(std::string_view path, bool active) {
    if (Transform* t = transform().find(path)) t->game_object().set_active(active);
}

}  // namespace vw
