#pragma once
// One pass over every user interface on screen: the active top-level canvases in draw
// order (sort_order, then age), and below each its active elements, parents before
// children and siblings in order, each placed by the RectLayout rule. A canvas inside
// another canvas is an element of the outer one. Only objects under a canvas are UI.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/reflect.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/ui_space.hpp"

namespace vw {

class Canvas;
class Engine;

struct UiNode {
    GameObject* object = nullptr;
    UiRect rect;         // canvas units, bottom left, in the parent's space
    UiRect screen;       // pixels from the window's top left
    UiSpace space;       // where this element's (and its children's) canvas units land
    float alpha = 1;     // opacity from this element and everything above it
    float canvas_scale;  // the top-level canvas's pixels per canvas unit
};

class UiVisitor {
  public:
    virtual void visit(const UiNode& node) = 0;

  protected:
    ~UiVisitor() = default;
};

class UiLayout {
  public:
    // Lays out for a window of w x h pixels, storing the results in the RectLayouts and
    // Canvases, and shows every element to `visitor`.
    void run(Engine& engine, int w, int h, UiVisitor& visitor);

    // The component of exactly type T on the object, alive (and enabled if asked). By exact
    // type: cheaper than dynamic_cast, which matters on every element every frame.
    template <class T>
    static T* find(const GameObject& object, bool enabled_only) {
        const TypeInfo* type = &type_of<T>();
        for (const auto& c : object.components())
            if (&c->type() == type && c->alive() && (!enabled_only || c->enabled()))
                return static_cast<T*>(c.get());
        return nullptr;
    }

  private:
    void walk(const UiNode& parent, GameObject& object, UiVisitor& visitor);
    std::vector<Canvas*> canvases_;
};

}  // namespace vw
