/*
 * Turns pointer events into a pressed state and a colour, and a click into calls on other
 * components. Each binding names a target object and a "Type.Operation" string, which click()
 * resolves through the type registry at the moment of the click, so a wrong name shows up only
 * then, as a logged error.
 */
#include "platform/ui/button.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/image.hpp"

namespace vw {

VW_STRUCT(ButtonBinding) {
    t.field("target", &ButtonBinding::target);
    t.field("calls", &ButtonBinding::calls);
    t.field("with_number", &ButtonBinding::with_number);
    t.field("with_text", &ButtonBinding::with_text);
    t.field("with_object", &ButtonBinding::with_object);
}

VW_COMPONENT(Button) {
    t.field("interactable", &Button::interactable);
    t.field("on_click", &Button::on_click);
    t.field("target_image", &Button::target_image);
    t.field("normal_color", &Button::normal_color);
    t.field("pressed_color", &Button::pressed_color);
    t.field("disabled_color", &Button::disabled_color);
    t.field("pressed_sprite", &Button::pressed_sprite);
}

void Button::awake() {
    // An image set in the data is kept; otherwise the button tints the one on its own object, if
    // there is one.
    if (!target_image) target_image = game_object().get_component<Image>();
}

void Button::on_disable() {
    // A press does not survive the button being hidden: shown again, it is not held.
    presses_ = 0;
    over_ = false;
}

Color Button::state_color() const {
    if (!interactable) return disabled_color;
    return pressed() ? pressed_color : normal_color;
}

void Button::on_pointer_down(const PointerEvent&) {
    if (!interactable) return;
    ++presses_;
    over_ = true;
}

void Button::on_pointer_up(const PointerEvent&) {
    // The count may already be zero, because on_disable() clears it during a press and a press on
    // a non-interactable button is not counted.
    if (presses_ > 0) --presses_;
}

void Button::on_pointer_click(const PointerEvent&) {
    if (clickable()) click();
}

static OpArg bound_argument(const ButtonBinding& b, ArgKind kind) {
    switch (kind) {
        case ArgKind::Int:
        case ArgKind::Float:
        case ArgKind::Bool:
            return OpArg::of(b.with_number);
        case ArgKind::String:
            return OpArg::of_text(b.with_text);
        case ArgKind::Object:
            return OpArg::of_object(b.with_object.get());
        case ArgKind::None:
            break;
    }
    return OpArg::none();
}

// Does not look at `interactable`; on_pointer_click() checks before calling. A binding that cannot
// be resolved makes the result false, but the ones after it still run.
bool Button::click() {
    bool ok = true;
    // A call may destroy this button, so the loop tests the reference before touching on_click
    // again.
    Ref<Button> self(this);
    for (std::size_t i = 0; i < on_click.size() && self; ++i) {
        const ButtonBinding b = on_click[i];  // a call may change the list
        std::string where = cat(game_object().path(), "/Button.on_click[", i, "]");
        // The first dot splits the name: "Door.Open" gives type "Door" and operation "Open".
        std::size_t dot = b.calls.find('.');
        GameObject* target = b.target.get();
        if (!target || dot == std::string::npos) {
            engine().log().error(cat(
                where, ": ", !target ? "no target object" : "\"calls\" must be Type.Operation"));
            ok = false;
            continue;
        }
        const TypeInfo* type = registry().find(std::string_view(b.calls).substr(0, dot));
        Component* c = type ? target->get_component(*type) : nullptr;
        const OpInfo* op = type ? type->op(std::string_view(b.calls).substr(dot + 1)) : nullptr;
        if (!c || !op) {
            engine().log().error(cat(where, ": ", target->path(), " has no ", b.calls));
            ok = false;
            continue;
        }
        // The operation's declared argument kind decides which of the binding's values is passed;
        // the others are ignored.
        op->call(type->self(c), bound_argument(b, op->arg));
    }
    return ok;
}

}  // namespace vw
