#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace vw {

// Collects what pointers can land on: pictures and texts that catch them, and pointer
// handlers themselves (a button needs no picture to be pressed). Invisible elements
// (alpha 0) let pointers through.
class UiSystem::HitVisitor final : public UiVisitor {
  public:
    explicit HitVisitor(UiSystem& ui) : ui_(ui) {}

    void visit(const UiNode& n) override {
        bool target = false;
        for (const auto& c : n.object->components()) {
            if (!c->alive() || !c->enabled()) continue;
            if (auto* b = exactly<Button>(*c)) {
                if (Image* img = b->target_image.get()) img->shows_state_of = b;
                target = true;
            } else if (auto* i = exactly<Image>(*c)) {
                target = target || i->raycast_target;
            } else if (auto* t = exactly<Text>(*c)) {
                target = target || t->raycast_target;
            } else {
                target = target || ui_.as_handler(*c);
            }
        }
        if (target && n.alpha > 0 && n.screen.w > 0 && n.screen.h > 0)
            ui_.hits_.push_back({n.object, n.screen});
    }

  private:
    template <class T>
    static T* exactly(Component& c) {
        return &c.type() == &type_of<T>() ? static_cast<T*>(&c) : nullptr;
    }
    UiSystem& ui_;
};

void UiSystem::begin_frame() {
    gui_.begin_frame(width_, height_);
    hits_.clear();
    HitVisitor v(*this);
    layout_.run(engine_, width_, height_, v);
    dispatch_pointers();
}

PointerHandler* UiSystem::as_handler(Component& c) const {
    // Whether a type handles pointers is the same for every one of its components.
    auto [it, fresh] = handler_types_.try_emplace(&c.type(), false);
    if (fresh) it->second = dynamic_cast<PointerHandler*>(&c) != nullptr;
    return it->second ? dynamic_cast<PointerHandler*>(&c) : nullptr;
}

Component* UiSystem::handler_at(Vec2 position) const {
    // The topmost target under the pointer decides: its own handler or the nearest one
    // above it. When it has none, the press lands on nothing (a panel blocks what is under it).
    for (std::size_t i = hits_.size(); i-- > 0;) {
        GameObject* o = hits_[i].object.get();
        if (!o || !o->active_in_hierarchy() || !contains(hits_[i].screen, position)) continue;
        for (Transform* t = &o->transform(); t; t = t->parent())
            for (const auto& c : t->game_object().components())
                if (c->alive() && c->enabled() && as_handler(*c)) return c.get();
        return nullptr;
    }
    return nullptr;
}

GameObject* UiSystem::top_at(Vec2 position) const {
    for (std::size_t i = hits_.size(); i-- > 0;) {
        GameObject* o = hits_[i].object.get();
        if (o && o->active_in_hierarchy() && contains(hits_[i].screen, position)) return o;
    }
    return nullptr;
}

void UiSystem::release(std::size_t index, Vec2 position) {
    Press press = presses_[index];
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
    Component* c = press.handler.get();
    if (!c) return;
    PointerEvent e{press.pointer, position};
    as_handler(*c)->on_pointer_up(e);
    if (press.handler && handler_at(position) == press.handler.get())
        as_handler(*c)->on_pointer_click(e);
}

void UiSystem::release_pointer(const Input::Pointer& p) {
    for (std::size_t k = presses_.size(); k-- > 0;)
        if (presses_[k].pointer == p.id) release(k, p.position);
}

void UiSystem::dispatch_pointers() {
    // By index: a handler's call may feed the input or change the UI.
    const std::vector<Input::Pointer>& pointers = input_.pointers();
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        const Input::Pointer p = pointers[i];
        // Both in one frame: a pointer that ends up down was lifted first, then pressed again.
        const bool lifted_first = p.down;
        if (p.released && lifted_first) release_pointer(p);
        if (p.pressed) {
            release_pointer(p);  // a press whose release was never seen ends first
            if (Component* c = handler_at(p.position)) {
                presses_.push_back({p.id, c});
                as_handler(*c)->on_pointer_down({p.id, p.position});
            }
        }
        if (p.released && !lifted_first) release_pointer(p);
    }
    for (const Press& press : presses_) {
        Component* c = press.handler.get();
        if (!c) continue;
        for (const Input::Pointer& p : pointers)
            if (p.id == press.pointer) as_handler(*c)->on_pointer_over(handler_at(p.position) == c);
    }
}

}  // namespace vw
