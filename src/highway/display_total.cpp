/*
 * Writes a whole number into a Text, looking the component up on its own object the first time and
 * keeping it; without one, nothing happens.
 */
#include "highway/display_total.hpp"

#include "highway/number_text.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/text.hpp"

namespace vw {

VW_COMPONENT(DisplayTotal) {
    t.field("label", &DisplayTotal::label);
    t.op("Display", &DisplayTotal::Display);
}

void DisplayTotal::Display(int totalCoins) {
    if (!label) label = Ref<Text>(game_object().get_component<Text>());
    if (Text* text = label.get()) show_number(*text, totalCoins);
}

}  // namespace vw
