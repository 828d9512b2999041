/*
 * Places every active UI element and shows it to a visitor. run() picks the outermost canvases,
 * sorts them and starts each with a root node covering the window; walk() then descends, deriving
 * each child's rect, space and opacity from its parent's node. Results are also stored in the
 * canvases and RectLayouts. Both the pointer pass and the draw pass use it, so they see the same
 * geometry.
 */
#include "platform/ui/ui_layout.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/slider.hpp"

namespace vw {

namespace {

// Starts at the parent, so a canvas does not count as being under itself. A disabled outer canvas
// is ignored, which leaves the inner one top-level.
bool under_canvas(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (UiLayout::find<Canvas>(t->game_object(), true)) return true;
    return false;
}

}  // namespace

void UiLayout::run(Engine& engine, int w, int h, UiVisitor& visitor) {
    canvases_.clear();
    const TypeInfo* canvas_type = &type_of<Canvas>();
    for (Component* c : engine.components())
        if (c && &c->type() == canvas_type && c->is_active_and_enabled() &&
            !under_canvas(c->game_object()))
            canvases_.push_back(static_cast<Canvas*>(c));
    // Insertion sort: stable, and no allocation, unlike std::stable_sort.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order;
             --j)
            std::swap(canvases_[j - 1], canvases_[j]);

    // A visitor must not call run() on the same object: that would clear the list being iterated.
    for (Canvas* canvas : canvases_) {
        float scale = canvas->scale_for(w, h);
        canvas->scale_ = scale;
        canvas->size_ = {w / scale, h / scale};
        UiNode root;
        root.object = &canvas->game_object();
        root.rect = {0, 0, canvas->size_.x, canvas->size_.y};
        // The origin is the window's bottom left because canvas y points up: y = 0 lands on h, and
        // y = h / scale on 0.
        root.space = {{0, static_cast<float>(h)}, {scale, scale}};
        root.screen = root.space.to_screen(root.rect);
        root.canvas_scale = scale;
        // The root fills the window whatever its anchors say; its RectLayout only supplies alpha
        // and receives the results.
        if (RectLayout* l = find<RectLayout>(*root.object, false)) {
            l->rect_ = root.rect;
            l->screen_rect_ = root.screen;
            root.alpha = l->alpha;
        }
        visitor.visit(root);
        for (Transform* child : root.object->transform().children())
            walk(root, child->game_object(), visitor);
    }
}

void UiLayout::walk(const UiNode& parent, GameObject& object, UiVisitor& visitor) {
    // Leaves out the whole subtree, whose stored rects keep their previous values.
    if (!object.active_in_hierarchy()) return;
    RectLayout* l = find<RectLayout>(object, false);
    const Transform& t = object.transform();
    Vec3 offset = t.local_position(), scale = t.local_scale();
    Placement p = place(l, parent.rect, {offset.x, offset.y});
    UiNode node;
    node.object = &object;
    node.rect = p.rect;
    // The scaled space is used for this element and passed on to its children, so scales multiply
    // down the tree.
    node.space = parent.space.scaled_about(p.pivot, {scale.x, scale.y});
    node.screen = node.space.to_screen(p.rect);
    // Opacities multiply too: 0.5 inside 0.5 gives 0.25.
    node.alpha = parent.alpha * (l ? l->alpha : 1);
    node.canvas_scale = parent.canvas_scale;
    if (l) {
        l->rect_ = node.rect;
        l->screen_rect_ = node.screen;
    }
    // Before the children are placed: a slider moves its fill's anchors.
    if (Slider* s = find<Slider>(object, true)) s->apply();
    visitor.visit(node);
    for (Transform* child : t.children()) walk(node, child->game_object(), visitor);
}

}  // namespace vw
